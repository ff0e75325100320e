#pragma once
// Who may do what on the simulated core.

#include <cstdint>
#include <string_view>

#include "records/kkm_operator.h"

namespace tellary::sim {

// Compares the Authorization header with "Bearer <token>" in time independent of where the
// two first differ, so the token cannot be guessed byte by byte from response times.
bool BearerMatches(std::string_view header, std::string_view token);

enum class Permission {
    ListOwn,     // own operator record and bound cash boxes
    Fiscal,      // tickets and money placements
    Reports,     // X, Z, sections and operators reports
    Administer,  // cash boxes, operators, OFDs
};

// Throws SimError 71 when the role does not allow it.
void RequirePermission(const TKKMOperator& actor, Permission permission);
// Throws SimError 72 when a non-administrator uses a cash box outside its bindings.
void RequireBinding(const TKKMOperator& actor, std::int64_t kkmId);

bool IsAdministrator(const TKKMOperator& op);
bool IsBound(const TKKMOperator& op, std::int64_t kkmId);

}  // namespace tellary::sim
