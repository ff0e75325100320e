#pragma once
// The money placement page (tiMoneyPlacement): a cash deposit into, or a withdrawal from, the
// drawer of a chosen cash box, with its slip shown in the document viewer.

#include <QObject>
#include <QString>
#include <string_view>

#include "fiscal/simple_requests.h"
#include "ui/page_registry.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tellary {

class TCashBoxPicker;

// The typed sum as the request carries it: read with "." to four decimals (half to even), and 0
// for text that is not a number, such as a lone ".". The page leaves judging the sum to the core.
double MoneyPlacementSum(std::string_view text);

class TMoneyPlacementPage : public QObject {
    Q_OBJECT

public:
    TMoneyPlacementPage(QWidget* page, const TPageServices& services);

    // The bar opens the page: its cash-box picker is filled again.
    void Opening();

    // One cash operation at a time, whichever way the user clicks.
    static inline const QString kCallKey = QStringLiteral("MoneyPlacement");

signals:
    // A slip printed by itself on the automatic receipt printer has ended (tests wait).
    void slipPrinted(bool printed);

private:
    void build(QWidget* page);
    void UpdateConfirmButton();
    void entriesChanged();
    // Keeps "Подтвердить" disabled while held, whatever the entries.
    void HoldConfirm(bool held);
    void btnMoneyPlacementClick();

    const TPageServices FServices;
    TCashBoxPicker* FcbMoneyPlacementCashBoxList = nullptr;
    QButtonGroup* FOperations = nullptr;
    QRadioButton* FrbMoneyPlacementDeposit = nullptr;
    QRadioButton* FrbMoneyPlacementWithDrawal = nullptr;
    QLineEdit* FedMoneyPlacementSum = nullptr;
    QPushButton* FbtnMoneyPlacement = nullptr;
    // Set after a lost reply that may have moved the cash; released by reading the message or
    // by changing an entry.
    bool FConfirmHeld = false;
    // The last sending of these entries lost its reply without a verdict of "registered": the
    // next one asks first.
    bool FResendNeedsConfirm = false;
};

}  // namespace tellary
