#pragma once
// The fields of the operator editor, shared by the add-operator window and the settings
// sub-page of the operators page: name, role, code, PIN, the cash boxes the operator may use and
// the save button, in this order. The two forms differ in names, prompts, help texts and in
// what the code field allows.

#include <QString>

#include "records/kkm_operator.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tellary {

class TCashBoxCheckList;

enum class TOperatorFormKind {
    Add,       // TfmAddUser: prompts, an editable code that is never sent, "Добавить"
    Settings,  // the settings sub-page: a read-only code, "Сохранить"
};

struct TOperatorForm {
    QLineEdit* edOperatorName = nullptr;
    QComboBox* cbOperatorRole = nullptr;
    QLineEdit* edOperatorCode = nullptr;  // edOperatorCode_ in the add window
    QLineEdit* edOperatorPin = nullptr;   // edOperatorPinCode on the settings sub-page
    TCashBoxCheckList* cashBoxes = nullptr;
    QPushButton* btnSaveOperator = nullptr;
};

// Adds the fields to `layout` (inside `parent`); the help buttons open their dialogs on
// `dialogOwner`, the window whose dialog layer the form uses.
TOperatorForm BuildOperatorForm(TOperatorFormKind kind, QWidget* parent, QVBoxLayout* layout,
                                QWidget* dialogOwner);

// The record the form describes: name, PIN, role (the index of the chosen role entry, 0 when
// none is chosen) and the checked cash boxes in list order. Code, owner, e-mail and free data
// are left to the caller.
TKKMOperator OperatorFromForm(const TOperatorForm& form);

}  // namespace tellary
