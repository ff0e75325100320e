#include "sim/units.h"

#include <ostream>

#include "sim/sim_error.h"

namespace tellary::sim {

void ThrowMoneyOverflow() {
    throw SimError(code::kInvalidFields, 200, "an amount is beyond the core's range");
}

std::ostream& operator<<(std::ostream& out, Units u) { return out << u.value() << " units"; }

}  // namespace tellary::sim
