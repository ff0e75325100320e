#pragma once
// The settings sub-page of one cash box (tiCashBoxSettings): its OFD token and the local
// settings, saved with SaveKKM as a changed copy of the listed record.

#include <QObject>
#include <functional>

#include "cashboxes/cash_box_fields.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace tellary {

class TCommandCaller;
class TKKMObject;

class TCashBoxSettingsPage : public QObject {
    Q_OBJECT

public:
    // Fills `page`; `selected` gives the record of the selected list entry (nullptr for none)
    // at the moment of saving. Commands and dialogs go through `caller` and its window.
    TCashBoxSettingsPage(QWidget* page, TCommandCaller& caller,
                         std::function<const TKKMObject*()> selected);

    // Fills the fields from `box` (btnCashBoxSettingsClick; the owner switches the sub-page).
    void Fill(const TKKMObject& box);

    // btnSaveCashBoxSettingsClick.
    void Save();

signals:
    // "ОК" of the "Сохранено" dialog: the owner reloads the list.
    void savedAndConfirmed();

private:
    TCommandCaller& FCaller;
    std::function<const TKKMObject*()> FSelected;
    QLineEdit* FedKKMToken;
    TCashBoxFields FFields;
    QPushButton* FbtnSave;
};

}  // namespace tellary
