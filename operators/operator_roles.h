#pragma once
// The operator roles as the operator pages show them: the list's detail line, the info sub-page
// and the role drop-down of the editor, whose entry index is the role's ordinal.

#include <QString>

#include "core/reference_tables.h"
#include "ui/tr_text.h"

namespace tellary {

// The role's name in the interface language; empty for lrUnknown and for numbers outside 0..3.
QString OperatorRoleName(int role);
inline QString OperatorRoleName(TKKMOperatorRole role) {
    return OperatorRoleName(static_cast<int>(role));
}

// The entries of the role drop-down: an empty entry (role 0), then the three named roles.
TTexts OperatorRoleEntries();

}  // namespace tellary
