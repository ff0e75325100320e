#pragma once
// Money of the simulated core: the program's one checked amount type (core/money.h). Each
// amount on the wire is capped, but sums of them are not: enough lines, deposits or tickets
// would pass the 64-bit range. A sum, difference or multiple that would leave it throws
// money::Overflow inside the command's transaction, which the service answers as error 2 (the
// amount is beyond what the core accounts in), so the command is refused and nothing written.

#include "core/money.h"

namespace tellary::sim {

using money::Units;

// Refuses an amount the core does not account in: SimError 2, as an overflow is answered.
[[noreturn]] void ThrowMoneyOverflow();

}  // namespace tellary::sim
