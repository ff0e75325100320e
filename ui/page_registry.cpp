#include "ui/page_registry.h"

#include "records/kkm_operator.h"

namespace tellary {

bool TRoles::Admit(int operatorId, TKKMOperatorRole role) const {
    if (operatorId == 0) return (FBits & Nobody().FBits) != 0;
    TRoles as = Administrator();
    if (role == TKKMOperatorRole::lrSeniorCashier) as = SeniorCashier();
    if (role == TKKMOperatorRole::lrCashier) as = Cashier();
    return (FBits & as.FBits) != 0;
}

}  // namespace tellary
