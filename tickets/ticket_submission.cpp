// Sending the composed ticket (TradeOperation) and what follows a registered ticket: the page's
// choices become the defaults, a copy of the reply is kept, the receipt is rendered and shown,
// and the page is reset once the viewer closes. With a receipt printer that prints by itself the
// receipt goes straight to it instead and the page is ready for the next customer at once.
// Every failure keeps the ticket on the page; a printer's failure never does, for the receipt
// is registered and in the journal by then.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>
#include <filesystem>

#include "cashboxes/cash_box_picker.h"
#include "core/folders.h"
#include "core/settings.h"
#include "documents/document_render.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"
#include "tickets/log.h"
#include "tickets/position_list.h"
#include "tickets/ticket_page.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/tr_text.h"
#include "ui/vat_choice.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"
#include "viewer/receipt_printer_jobs.h"

namespace tellary {

using namespace tickets;

namespace {

// One receipt at a time: a second click, even after the overlay was dismissed, sends nothing.
const QString kTradeOperationKey = QStringLiteral("TradeOperation");

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

// What the worker makes of a registered ticket's reply.
struct TRegisteredTicket {
    std::string envelopeText;  // the whole reply, indented, for the reply copy
    tickets::Units change = 0;
    documents::TRenderedDocument receipt;  // a null image when it could not be drawn
    // What the automatic receipt printer draws the receipt from; the viewer's drawing above is
    // not made then.
    documents::TDocumentSource source;
};

TTicketDraft TTicketPage::Draft() const {
    TTicketDraft d;
    d.kkmOfdId = FcbTicketCashBoxList->SelectedTag();
    d.pin = FServices.settings.PinCode;
    d.operation = FcbOperationType->currentIndex();
    d.taxationRate = ChosenVatRate(FcbTaxationType);
    for (const TTicketPositionEntry* entry : FlbxTicketsList->Entries())
        d.positions.push_back(entry->PositionText());
    d.total = FTotals.total;
    d.modifier = static_cast<TModifierChoice>(FcbModifier->currentIndex());
    d.modifierText = Text(FedTicketModifier);
    d.cash = Text(FedTicketCash);
    d.card = Text(FedTicketCard);
    d.mobile = Text(FedTicketMobile);
    d.buyer = Text(FedTicketBuyerIIN);
    return d;
}

void TTicketPage::btnBuildTicketClick() {
    Recalculate();
    if (!FbtnBuildTicket->isEnabled()) return;
    // A wrong buyer's number would be printed on a fiscal receipt: it is mended first.
    if (!buyerRule(true)) {
        FedTicketBuyerIIN->setFocus(Qt::OtherFocusReason);
        return;
    }
    TCommandCaller& caller = FServices.caller;
    if (caller.IsRunning(kTradeOperationKey)) return;
    // The last try of this ticket lost its reply and the core did not show it (or could not
    // tell): sending it again is the cashier's decision, made after a look at an X report.
    if (FResendNeedsConfirm) {
        ShowDialog(&FServices.window, TText::translate("TTicketPage", "Отправить чек повторно?"),
                   TText::translate("TTicketPage",
                                    "Ответ на прошлую отправку этого чека не получен. Отправляйте "
                                    "его снова, только если в X-отчете этого чека нет."),
                   [this](int button) {
                       if (button != 1) return;
                       FResendNeedsConfirm = false;
                       btnBuildTicketClick();
                   },
                   {QStringLiteral("ButtonstyleSecondary"), QStringLiteral("ButtonstylePrimary")},
                   {TText::translate("TTicketPage", "Отмена"),
                    TText::translate("TTicketPage", "Отправить повторно")});
        return;
    }

    TSentTicket sent;
    sent.kkmId = FcbTicketCashBoxList->SelectedTag();
    sent.operation = FcbOperationType->currentIndex();
    sent.taxationRate = ChosenVatRate(FcbTaxationType);
    sent.buyer = FedTicketBuyerIIN->text();
    sent.advertisingText = FcbTicketCashBoxList->SelectedTagString();
    // A return loaded from the journal is a one-off: the next ticket keeps the usual operation.
    sent.operationIsDefault = !FLoadedReturn;

    const TTicketDraft draft = Draft();
    sent.cash = ReadAmountText(draft.cash).units.value() > 0;
    if (const TReceiptPrinter* automatic = AutoPrintPrinter(FServices.settings))
        sent.automatic = *automatic;
    TCommandRequest request = caller.Request("TradeOperation");
    request.body = BuildTicketRequest(draft).AsJSON();
    for (std::string_view member : TSimpleTicketRequest::DateTimeMembers())
        request.dateTimeMembers.emplace_back(member);

    TCallOptions options;
    options.policy = TReplyPolicy::AnyStatusIsError;
    options.exclusive = kTradeOperationKey;
    // A lost reply may hide a registered ticket: the caller asks the cash box before the page
    // is told, and a ticket found registered is never left on the page to be sent again. The
    // ticket is written ahead into the journal, with the request as sent; the worker keeps the
    // reply there before the receipt shows.
    TLostReplyCheck check{.kkmOfdId = sent.kkmId,
                          .document = TFiscalDocument::Ticket,
                          .effect = ExpectedEffect(draft)};
    check.journal = FServices.localData.recorder();
    check.kept = TJournalDocument{store::DocumentKind::Receipt,
                                  FcbTicketCashBoxList->SelectedId(),
                                  sent.kkmId,
                                  FcbTicketCashBoxList->currentText().toStdString(),
                                  request.body,
                                  sent.buyer.trimmed().toStdString(),
                                  sent.advertisingText.toStdString(),
                                  FServices.host.SignedInOperator().name,
                                  FLoadedReturn ? FReturnOf : 0};
    options.lostReplyCheck = std::move(check);
    // The receipt is drawn on the worker too: a long one would hold the window up.
    documents::TDocumentSource receipt;
    receipt.kind = documents::TDocumentKind::Receipt;
    receipt.clientId = sent.buyer.trimmed().toStdString();
    receipt.advertisingText = sent.advertisingText.toStdString();
    options.Read(
        [receipt, folder = DocumentFolder(),
         automatic = sent.automatic.has_value()](const TCommandReply& reply) mutable {
            TRegisteredTicket registered;
            registered.envelopeText = json::Write(reply.envelope, /*indent=*/true);
            // A reply that does not fit its records throws here: the ticket is registered all
            // the same, and the caller says so without a document.
            const auto response = TExtendedTicketResponse::FromJSON(reply.data);
            registered.change =
                UnitsOf(proto::common::MoneyToAmount(response.Ticket().amounts.change));
            receipt.reply = reply.http.Response_Body;
            // The printer draws it for its own roll: drawing the page as well would only
            // keep the customer waiting.
            if (automatic) {
                registered.source = std::move(receipt);
                return registered;
            }
            try {
                registered.receipt = documents::RenderDocumentFile(std::move(receipt), folder);
            } catch (const std::exception& error) {
                qCWarning(lcTickets) << "drawing the receipt failed:" << error.what();
            }
            return registered;
        },
        [this, sent](TRegisteredTicket& registered) { ticketRegistered(registered, sent); });
    options.onFailure = [this, sent](TReplyKind kind) {
        if (kind == TReplyKind::RegisteredWithoutReply ||
            kind == TReplyKind::RegisteredUnreadable) {
            StoreDefaults(sent);
            Reset();
        }
        if (kind == TReplyKind::NotFound || kind == TReplyKind::RegistrationUnknown)
            FResendNeedsConfirm = true;
    };
    caller.Start(this, std::move(request), std::move(options));
}

void TTicketPage::StoreDefaults(const TSentTicket& sent) {
    TSettings& settings = FServices.settings;
    TTicketFields& defaults = settings.DefaultTicketFieldsValue;
    defaults.KKMId = sent.kkmId;
    if (sent.operationIsDefault) defaults.OperationType = sent.operation;
    SetTaxationRate(defaults, sent.taxationRate);
    settings.SaveSettings();
}

void TTicketPage::ticketRegistered(const TRegisteredTicket& ticket, const TSentTicket& sent) {
    StoreDefaults(sent);
    WriteReplyCopy(ticket.envelopeText);
    FlbTicketChange->setText(QString::fromStdString(FormatUnits2(ticket.change)));

    if (sent.automatic) {
        PrintRegistered(this, &FServices.window, *sent.automatic, ticket.source, sent.cash,
                        [this](const TReceiptJobResult& r) { emit receiptPrinted(r.Printed()); });
        Reset();
        // The change stays in sight while the cashier counts it out, until the next position.
        FlbTicketChange->setText(QString::fromStdString(FormatUnits2(ticket.change)));
        return;
    }
    if (sent.cash) KickDrawerForCash(this, &FServices.window, FServices.settings);
    const bool drawn = !ticket.receipt.image.isNull() && !ticket.receipt.path.empty();
    if (drawn)
        ShowDocument(&FServices.window, FServices.settings, TText::translate("TTicketPage", "Чек"),
                     ticket.receipt, [this] { Reset(); });
    else
        ShowMessageDialog(
            &FServices.window, TText::translate("TTicketPage", "Ошибка"),
            TText::translate("TTicketPage",
                             "Чек зарегистрирован, но его изображение не удалось построить. "
                             "Не отправляйте этот чек повторно."),
            nullptr, TDialogKind::dkOk);
}

// Written atomically, so an interrupted write never leaves half a reply behind; a folder that
// cannot be written never stands between the user and the receipt.
bool TTicketPage::WriteReplyCopy(const std::string& text) const {
    const std::string here =
        QDir::current().filePath(QString::fromLatin1(kReplyCopyName)).toStdString();
    if (WriteFileAtomically(here, text)) return true;
    const std::filesystem::path settingsFolder =
        std::filesystem::path(FServices.settings.FileName()).parent_path();
    return WriteFileAtomically((settingsFolder / kReplyCopyName).string(), text);
}

}  // namespace tellary
