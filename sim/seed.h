#pragma once
// First contents of a new database: the administrator and the OFDs always, a demo cash box
// with two cashiers when asked for.

#include <string>
#include <vector>

#include "records/kkm_operator.h"
#include "sim/options.h"
#include "sim/store.h"

namespace tellary::sim {

inline constexpr const char* kSoftwareVpnOfdUid = "76A41602F148468EA85FA0ECBA8B4BBB";

// Seeds a database without operators, in one transaction; does nothing to a used one. Returns
// true when it seeded.
bool SeedDatabase(Store& store, Seed seed, const std::string& adminPin);

// The cashiers of the demo seed (to print their PINs at start).
std::vector<TKKMOperator> DemoCashiers(Store& store);

}  // namespace tellary::sim
