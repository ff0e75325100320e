/*
 * Maps role numbers 0 to 3 to their texts, singly or as the drop-down's ordered entries.
 */
#include "operators/operator_roles.h"

#include "ui/core_texts.h"

namespace tellary {

QString OperatorRoleName(int role) { return OperatorRoleText(role).toString(); }

TTexts OperatorRoleEntries() {
    TTexts entries;
    for (int role = 0; role <= 3; ++role) entries << OperatorRoleText(role);
    return entries;
}

}  // namespace tellary
