/*
 * Raises the SimError answered as error 2 when an amount is beyond range.
 */
#include "sim/units.h"

#include "sim/sim_error.h"

namespace tellary::sim {

void ThrowMoneyOverflow() {
    throw SimError(code::kInvalidFields, 200, "an amount is beyond the core's range");
}

}  // namespace tellary::sim
