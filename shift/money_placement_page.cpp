#include "shift/money_placement_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "cashboxes/cash_box_picker.h"
#include "core/money.h"
#include "core/settings.h"
#include "documents/document_render.h"
#include "fiscal/extended_response.h"
#include "records/kkm_operator.h"
#include "shift/page_parts.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"
#include "viewer/receipt_printer_jobs.h"

namespace tellary {

double MoneyPlacementSum(std::string_view text) {
    return money::TengeFromUnits(money::ParseUnits(text).value_or(0));
}

TMoneyPlacementPage::TMoneyPlacementPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    build(page);
}

void TMoneyPlacementPage::Opening() {
    RefreshKKMList(FServices.caller, FcbMoneyPlacementCashBoxList, 0);
}

void TMoneyPlacementPage::build(QWidget* page) {
    QVBoxLayout* layout =
        MakePageFrame(page, TText::translate("TMoneyPlacementPage", "Внесение/Изъятие"),
                      QStringLiteral("lbMoneyPlacementTitle"));
    QFrame* card = MakeCard(page, QStringLiteral("MoneyPlacementCard"));
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(24, 20, 24, 24);
    fields->setSpacing(6);

    fields->addLayout(MakeCaptionRow(card, QStringLiteral("lbMoneyPlacementCashBoxList"),
                                     TText::translate("TMoneyPlacementPage", "Касса"),
                                     /*required=*/true));
    FcbMoneyPlacementCashBoxList = new TCashBoxPicker(card);
    FcbMoneyPlacementCashBoxList->setObjectName(QStringLiteral("cbMoneyPlacementCashBoxList"));
    FcbMoneyPlacementCashBoxList->setMaximumWidth(400);
    fields->addWidget(FcbMoneyPlacementCashBoxList);
    fields->addSpacing(14);

    fields->addLayout(MakeCaptionRow(card, QStringLiteral("lbMoneyPlacementType"),
                                     TText::translate("TMoneyPlacementPage", "Тип операции"),
                                     /*required=*/true));
    FOperations = new QButtonGroup(card);
    FrbMoneyPlacementDeposit = new QRadioButton(card);
    FrbMoneyPlacementDeposit->setObjectName(QStringLiteral("rbMoneyPlacementDeposit"));
    SetText(FrbMoneyPlacementDeposit, TText::translate("TMoneyPlacementPage", "Внесение наличных"));
    FrbMoneyPlacementWithDrawal = new QRadioButton(card);
    FrbMoneyPlacementWithDrawal->setObjectName(QStringLiteral("rbMoneyPlacementWithDrawal"));
    SetText(FrbMoneyPlacementWithDrawal,
            TText::translate("TMoneyPlacementPage", "Изъятие наличных"));
    FOperations->addButton(FrbMoneyPlacementDeposit,
                           static_cast<int>(TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT));
    FOperations->addButton(FrbMoneyPlacementWithDrawal,
                           static_cast<int>(TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL));
    fields->addWidget(FrbMoneyPlacementDeposit);
    fields->addWidget(FrbMoneyPlacementWithDrawal);
    fields->addSpacing(14);

    QWidget* help = MakeHelpButton(
        card, &FServices.window, QStringLiteral("btnHelpMoneyPlacementSum"),
        TText::translate("TMoneyPlacementPage", "Сумма"),
        TText::translate("TMoneyPlacementPage",
                         "Укажите сумму операции или позиции. Введите точное значение"));
    fields->addLayout(MakeCaptionRow(card, QStringLiteral("lbMoneyPlacementSum"),
                                     TText::translate("TMoneyPlacementPage", "Сумма"),
                                     /*required=*/true, help));
    FedMoneyPlacementSum = new QLineEdit(card);
    FedMoneyPlacementSum->setObjectName(QStringLiteral("edMoneyPlacementSum"));
    FedMoneyPlacementSum->setPlaceholderText(QStringLiteral("0"));
    FedMoneyPlacementSum->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]*")), FedMoneyPlacementSum));
    FedMoneyPlacementSum->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    FedMoneyPlacementSum->setMaximumWidth(400);
    AddClearButton(FedMoneyPlacementSum, QStringLiteral("btnMoneyPlacementSumClear"));
    fields->addWidget(FedMoneyPlacementSum);
    fields->addSpacing(18);

    FbtnMoneyPlacement = new QPushButton(card);
    FbtnMoneyPlacement->setObjectName(QStringLiteral("btnMoneyPlacement"));
    SetText(FbtnMoneyPlacement, TText::translate("TMoneyPlacementPage", "Подтвердить"));
    SetStyleName(FbtnMoneyPlacement, QStringLiteral("ButtonstylePrimary"));
    FbtnMoneyPlacement->setMinimumWidth(200);
    FbtnMoneyPlacement->setEnabled(false);
    fields->addWidget(FbtnMoneyPlacement, 0, Qt::AlignLeft);

    layout->addWidget(card);
    layout->addStretch(1);

    connect(FcbMoneyPlacementCashBoxList, &QComboBox::currentIndexChanged, this,
            &TMoneyPlacementPage::entriesChanged);
    connect(FOperations, &QButtonGroup::buttonToggled, this, &TMoneyPlacementPage::entriesChanged);
    connect(FedMoneyPlacementSum, &QLineEdit::textChanged, this,
            &TMoneyPlacementPage::entriesChanged);
    connect(FbtnMoneyPlacement, &QPushButton::clicked, this,
            &TMoneyPlacementPage::btnMoneyPlacementClick);
}

void TMoneyPlacementPage::UpdateConfirmButton() {
    // A sum the program cannot represent (15 or more whole-tenge digits) is marked and never
    // sent as 0.
    const QString text = FedMoneyPlacementSum->text();
    const bool readable = !money::TooLargeAmountText(text.toStdString());
    MarkInvalid(FedMoneyPlacementSum, !readable);
    FbtnMoneyPlacement->setEnabled(!FConfirmHeld && FcbMoneyPlacementCashBoxList->HasSelection() &&
                                   FOperations->checkedButton() != nullptr && !text.isEmpty() &&
                                   readable);
}

void TMoneyPlacementPage::entriesChanged() {
    // Changed entries describe another operation: nothing to guard any more.
    FConfirmHeld = false;
    FResendNeedsConfirm = false;
    UpdateConfirmButton();
}

void TMoneyPlacementPage::HoldConfirm(bool held) {
    FConfirmHeld = held;
    UpdateConfirmButton();
}

void TMoneyPlacementPage::btnMoneyPlacementClick() {
    if (!FbtnMoneyPlacement->isEnabled() || FOperations->checkedButton() == nullptr) return;
    // The last try of these entries lost its reply and the core did not show it (or could not
    // tell): sending again is the cashier's decision, made after a look at an X report.
    if (FResendNeedsConfirm) {
        ShowDialog(&FServices.window,
                   TText::translate("TMoneyPlacementPage", "Отправить повторно?"),
                   TText::translate("TMoneyPlacementPage",
                                    "Ответ на прошлую отправку этой операции не получен. "
                                    "Отправляйте ее снова, только если в X-отчете ее нет."),
                   [self = QPointer<TMoneyPlacementPage>(this)](int button) {
                       if (!self || button != 1) return;
                       self->FResendNeedsConfirm = false;
                       self->btnMoneyPlacementClick();
                   },
                   {QStringLiteral("ButtonstyleSecondary"), QStringLiteral("ButtonstylePrimary")},
                   {TText::translate("TMoneyPlacementPage", "Отмена"),
                    TText::translate("TMoneyPlacementPage", "Отправить повторно")});
        return;
    }
    TSimpleMoneyPlacementRequest placement;
    placement.kkm_ofd_id = FcbMoneyPlacementCashBoxList->SelectedTag();
    placement.pin = FServices.settings.PinCode;
    placement.operation = static_cast<TMoneyPlacementEnum>(FOperations->checkedId());
    placement.sum = MoneyPlacementSum(FedMoneyPlacementSum->text().toStdString());

    TCommandCaller& caller = FServices.caller;
    TCommandRequest request = caller.Request("MoneyPlacement");
    request.body = placement.AsJSON();
    TCallOptions options;
    // A double click, or a click after the overlay was dismissed, must not move the cash twice.
    options.exclusive = kCallKey;
    // Nor may a lost reply: the caller asks the cash box whether the drawer moved.
    const std::int64_t units = money::UnitsFromTenge(placement.sum);
    // The slip is drawn on the worker; it names the operation that was asked for.
    const documents::TDocumentKind slip =
        placement.operation == TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT
            ? documents::TDocumentKind::Deposit
            : documents::TDocumentKind::Withdrawal;
    TLostReplyCheck check{
        .kkmOfdId = placement.kkm_ofd_id,
        .document = TFiscalDocument::CashOperation,
        .effect = CashOperationEffect(
            placement.operation == TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT ? units : -units)};
    // Written ahead into the journal; the worker keeps the reply there before the slip shows.
    check.journal = FServices.localData.recorder();
    check.kept = TJournalDocument{JournalKindOf(slip),
                                  FcbMoneyPlacementCashBoxList->SelectedId(),
                                  placement.kkm_ofd_id,
                                  FcbMoneyPlacementCashBoxList->currentText().toStdString(),
                                  request.body,
                                  {},
                                  {},
                                  FServices.host.SignedInOperator().name,
                                  0};
    options.lostReplyCheck = std::move(check);
    // A receipt printer that prints by itself takes the slip instead of the viewer, and opens
    // the drawer: cash goes in or out either way. It draws the slip for its own roll.
    std::optional<TReceiptPrinter> automatic;
    if (const TReceiptPrinter* p = AutoPrintPrinter(FServices.settings)) automatic = *p;
    options.Read(
        [slip, folder = DocumentFolder(), drawn = !automatic](const TCommandReply& reply) {
            documents::TRenderedDocument out;
            out.source = {slip, reply.http.Response_Body, {}, {}};
            if (drawn) out = documents::RenderDocumentFile(out.source, folder);
            return out;
        },
        [this, automatic](documents::TRenderedDocument& drawn) {
            if (automatic) {
                PrintRegistered(
                    this, &FServices.window, *automatic, drawn.source, true,
                    [this](const TReceiptJobResult& r) { emit slipPrinted(r.Printed()); });
                return;
            }
            KickDrawerForCash(this, &FServices.window, FServices.settings);
            ShowDocument(&FServices.window, FServices.settings, QString(), drawn);
        });
    // After a registered (or undecidable) operation whose reply was lost the entries stay, but
    // confirming takes a fresh click once the message has been read: clicks that piled up while
    // the core was asked must not send the same operation again. One that was not found, or
    // could not be decided, asks before it is sent again.
    options.onFailure = [this](TReplyKind kind) {
        if (kind == TReplyKind::RegisteredWithoutReply || kind == TReplyKind::RegistrationUnknown ||
            kind == TReplyKind::RegisteredUnreadable || kind == TReplyKind::NotFound)
            HoldConfirm(true);
        if (kind == TReplyKind::NotFound || kind == TReplyKind::RegistrationUnknown)
            FResendNeedsConfirm = true;
    };
    // The message belongs to the window, which outlives this page only while it closes.
    options.onLostReplyRead = [self = QPointer<TMoneyPlacementPage>(this)] {
        if (self) self->HoldConfirm(false);
    };
    caller.Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
