/*
 * Checks the bearer token of a request, then an operator's role and cash box bindings, for the
 * simulated core. BearerMatches hashes both strings with SHA-256 and compares the digests with
 * CRYPTO_memcmp. RequirePermission maps each role to the permissions it grants and throws SimError
 * when the role does not grant it. RequireBinding lets administrators through and otherwise
 * requires the cash box id to be among the operator's bindings.
 */
#include "sim/auth.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>

#include "sim/sim_error.h"

namespace tellary::sim {

bool BearerMatches(std::string_view header, std::string_view token) {
    // Hashing both sides first makes the comparison length-independent as well.
    const std::string expected = "Bearer " + std::string(token);
    unsigned char a[SHA256_DIGEST_LENGTH];
    unsigned char b[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(header.data()), header.size(), a);
    SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), b);
    return CRYPTO_memcmp(a, b, sizeof a) == 0;
}

bool IsAdministrator(const TKKMOperator& op) {
    return op.role == TKKMOperatorRole::lrAdministrator;
}

bool IsBound(const TKKMOperator& op, std::int64_t kkmId) {
    return std::find(op.bindings.begin(), op.bindings.end(), kkmId) != op.bindings.end();
}

void RequirePermission(const TKKMOperator& actor, Permission permission) {
    bool allowed = false;
    switch (actor.role) {
        case TKKMOperatorRole::lrAdministrator:
            allowed = true;
            break;
        case TKKMOperatorRole::lrSeniorCashier:
            // A senior cashier gets ListOwn, Fiscal and Reports, everything except Administer.
            allowed = permission != Permission::Administer;
            break;
        case TKKMOperatorRole::lrCashier:
            allowed = permission == Permission::ListOwn || permission == Permission::Fiscal;
            break;
        // lrUnknown, and any role value that no case matches, leave allowed false, so the call
        // throws.
        case TKKMOperatorRole::lrUnknown:
            break;
    }
    if (!allowed) throw SimError(code::kAccessDenied);
}

void RequireBinding(const TKKMOperator& actor, std::int64_t kkmId) {
    if (!IsAdministrator(actor) && !IsBound(actor, kkmId)) throw SimError(code::kInvalidBindings);
}

}  // namespace tellary::sim
