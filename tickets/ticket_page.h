#pragma once
// The ticket page (tiTicket): a receipt composed from positions, with its totals, sent to the
// core and shown in the document viewer, or printed at once on the automatic receipt printer. The
// page's code is split by concern: ticket_page.cpp (the controls, composing, Reset / Recalculate /
// Check), ticket_submission.cpp (TradeOperation and its reply) and ticket_scan.cpp (the scan field,
// the goods catalog and the keys of a keyboard-only sale).

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/settings.h"
#include "core/vat_rates.h"
#include "fiscal/return_ticket.h"
#include "fiscal/ticket_amounts.h"
#include "ui/page_registry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tellary {

namespace store {
struct Good;
}

class TCashBoxPicker;
class TScanField;
class TfmAddTicketPosition;
class TTicketPositionEntry;
class TTicketPositionList;
struct TRegisteredTicket;

class TTicketPage : public QObject {
    Q_OBJECT

public:
    TTicketPage(QWidget* page, const TPageServices& services);

    // The bar opens the page (nothing happens when it is already shown), or another page opens
    // it with a ticket to load (tickets::TTicketPrefill, a return from the journal). The cash
    // boxes load whenever the picker is still empty; the ticket is reset on the first visit
    // only, so a composed ticket survives a failed load. The scan field takes the cursor.
    void Opening(const TPageOpening& opening);

    // An empty ticket with the settings' operation and taxation; the cash box stays chosen.
    void Reset();
    // Totals and their labels from the positions, the ticket modifier and the taxation.
    void Recalculate();
    // Enables "Сформировать чек" exactly when the ticket can be sent.
    void Check();
    // Ages the chosen cash box's shift and offline time against the machine's clock now.
    void updateShiftWarning();
    // Fills the page with a ticket composed elsewhere (a return from the journal), replacing
    // what was on it; the cashier may change it before sending. Its cash box is chosen once the
    // page's list holds it. The operation does not become the next ticket's default.
    void LoadTicket(const tickets::TTicketPrefill& ticket);

    const tickets::TTotals& Totals() const { return FTotals; }

    // The clock that dates the document being composed (the machine's clock unless a test sets
    // another): its day decides which VAT rates the page and the position editor offer.
    void SetClock(std::function<DateTime()> clock);

    // Rendered receipts go to the program's temporary folder; tests move them elsewhere.

signals:
    // A receipt printed by itself on the automatic receipt printer has ended (tests wait).
    void receiptPrinted(bool printed);
    // "Открыть ящик" has ended: whether the drawer's printer took the kick.
    void drawerOpened(bool opened);

public:
    // The copy of the last registered ticket's reply, in the current folder (or beside the
    // settings file when the current folder cannot be written).
    static constexpr const char* kReplyCopyName = "TLY_ticket_response.json";

private:
    // What the defaults and the receipt use: the ticket as it was sent, not the page as it is
    // when the reply arrives.
    struct TSentTicket {
        std::uint32_t kkmId = 0;
        int operation = -1;
        int taxationRate = vat::kNone;
        QString buyer;
        QString advertisingText;
        bool operationIsDefault = true;
        bool cash = false;  // paid (or paid back) partly or wholly in cash: the drawer opens
        // The receipt printer that prints it by itself; none: the viewer shows it.
        std::optional<TReceiptPrinter> automatic;
    };

    // ticket_page.cpp
    void build(QWidget* page);
    QWidget* buildChoices(QWidget* card);
    void buildPositions(QWidget* card, QVBoxLayout* layout);
    void buildPayments(QWidget* card, QVBoxLayout* layout);
    void buildTotals(QWidget* card, QVBoxLayout* layout);
    void loadCashBoxes();
    void btnAddTicketPositionClick();
    void editPosition(TTicketPositionEntry* entry);
    void deletePosition(TTicketPositionEntry* entry);
    void btnClearTicketClick();
    void positionsResized();
    // The day of the document on the page and the VAT rates it offers (a return also those of
    // earlier days).
    // Marks the buyer's IIN/BIN with the reason it cannot be sent; `sending` also marks a
    // number still being typed. True when the number may be sent: empty, or a valid number.
    bool buyerRule(bool sending);
    vat::Day documentDay() const;
    bool isReturn() const;
    std::vector<int> vatChoices() const;
    // Lists the rates the document offers on the taxation choice, keeping the chosen rate where
    // it is still offered (otherwise the standard rate of the day takes its place).
    void refreshVatChoices();

    // ticket_scan.cpp
    // How a new position's editor starts: empty (F2), or from a scan.
    struct TNewPosition {
        const store::Good* good = nullptr;  // a marked good: everything but its code filled
        QString barcode = {};               // a barcode the catalog does not know
        QString name = {};                  // a name the catalog does not know
    };
    void buildScan(QWidget* page);
    void openAddEditor(const TNewPosition& start);
    void positionAdded(TfmAddTicketPosition* editor);
    void scanGood(const store::Good& good);
    void positionKey(int key);
    void stepSelectedQuantity(std::int64_t tenths);
    void saveToGoods(const store::Good& good);
    // Says under the scan field that a scanned good is sold at another rate than its catalog's.
    void noteVatRate(const store::Good& good, int rate);
    // Puts the cursor into the scan field with it and the selected position in view.
    void focusScan();

    // ticket_submission.cpp
    void btnBuildTicketClick();
    tickets::TTicketDraft Draft() const;
    void ticketRegistered(const TRegisteredTicket& ticket, const TSentTicket& sent);
    // The page's choices of a registered ticket become the defaults (settings file written).
    void StoreDefaults(const TSentTicket& sent);
    bool WriteReplyCopy(const std::string& text) const;

    // ticket_drawer.cpp
    // Shown while a printer holds the drawer; disabled while it opens.
    void updateDrawerButton();
    void btnOpenDrawerClick();

    const TPageServices FServices;
    bool FStarted = false;
    bool FLoadedReturn = false;  // the ticket on the page came from LoadTicket
    std::int64_t FReturnOf = 0;  // the journal's receipt a loaded return returns, 0 if none
    // The ticket's last sending lost its reply without a verdict of "registered": the next
    // sending asks first.
    bool FResendNeedsConfirm = false;
    std::uint32_t FWantedKkm = 0;  // the cash box LoadTicket asked for, until the list holds it
    tickets::TTotals FTotals;
    bool FDrawerOpening = false;
    std::function<DateTime()> FClock = Now;

    TCashBoxPicker* FcbTicketCashBoxList = nullptr;
    QComboBox* FcbOperationType = nullptr;
    QComboBox* FcbModifier = nullptr;
    QLineEdit* FedTicketModifier = nullptr;
    QComboBox* FcbTaxationType = nullptr;
    QPushButton* FbtnClearTicket = nullptr;
    QPushButton* FbtnOpenDrawer = nullptr;
    TTicketPositionList* FlbxTicketsList = nullptr;
    QWidget* FlayAddTicketPosition = nullptr;
    QPushButton* FbtnAddTicketPosition = nullptr;
    QLineEdit* FedTicketCash = nullptr;
    QLineEdit* FedTicketCard = nullptr;
    QLineEdit* FedTicketMobile = nullptr;
    QLabel* FlbTicketDiscount = nullptr;
    QLabel* FlbTicketMarkup = nullptr;
    QLabel* FlbTicketTotal = nullptr;
    QLabel* FlbTicketVATTitle = nullptr;
    QLabel* FlbTicketVAT = nullptr;
    QLabel* FlbTicketChange = nullptr;
    // Over the totals: the chosen cash box's shift is old or it has long been offline.
    QLabel* FlbTicketShiftWarning = nullptr;
    QLineEdit* FedTicketBuyerIIN = nullptr;
    QLabel* FlbTicketBuyerIINError = nullptr;
    QPushButton* FbtnBuildTicket = nullptr;
    QScrollArea* FScroll = nullptr;
    TScanField* FedTicketScan = nullptr;
    QLabel* FlbTicketScanNote = nullptr;
};

}  // namespace tellary
