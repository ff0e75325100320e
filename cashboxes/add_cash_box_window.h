#pragma once
// "Добавить существующую кассу": a cash box already registered at its OFD is entered with its
// OFD, ID, token and local settings and saved in the core. The window closes with Accepted
// once the core has saved it; a failure keeps it open with what the user typed.

#include <string>

#include "cashboxes/cash_box_fields.h"
#include "cashboxes/command_window.h"
#include "core/json.h"

class QLineEdit;
class QPushButton;

namespace tellary {

class TOfdList;

class TfmAddCashBox : public TCommandWindow {
    Q_OBJECT

public:
    TfmAddCashBox(QWidget* owner, TSettings& settings);

    // The record the window would send now, as its JSON object (throws what preparing throws).
    json::Json PrepareRecord() const;

protected:
    void FormShow() override;

private:
    void cbOfdListChange();
    void UpdateSaveButton();
    void btnSaveKKMClick();

    TOfdList* FcbOfdList;
    QLineEdit* FedKKMId;
    QLineEdit* FedKKMToken;
    TCashBoxFields FFields;
    QPushButton* FbtnSaveKKM;
};

}  // namespace tellary
