/*
 * Builds the ticket page's form on the given page widget and keeps it consistent while the cashier
 * composes a ticket. build creates the widgets and wires them: payment fields feed Check, while
 * the modifier and VAT choices feed Recalculate. Recalculate sums each position entry's stored
 * amounts into FTotals, shows them and ends in Check, which gates the send button. Opening,
 * loadCashBoxes, LoadTicket and Reset set the starting state, and FStarted keeps the first visit's
 * Reset from overwriting a loaded ticket. VAT choices follow the document day from FClock and
 * whether the operation is a return. Edits, deletions and clearing go through dialogs whose
 * callbacks check QPointer guards before touching the page.
 */
#include "tickets/ticket_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "cashboxes/cash_box_picker.h"
#include "core/iin_bin.h"
#include "core/money.h"
#include "core/settings.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "tickets/ticket_widgets.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/shift_health_text.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/vat_choice.h"

namespace tellary {

using namespace tickets;

namespace {

constexpr int kListGapWithSeveral = 24;  // above "Добавить позицию" once two entries stand

// A right-aligned amount label that starts at zero tenge; Recalculate replaces its text.
QLabel* ValueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(TengeText(0), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetStyleName(label, QStringLiteral("ValueStyle"));
    return label;
}

}  // namespace

// Parented to the page, so it is deleted with it; every widget is built here, in the constructor.
TTicketPage::TTicketPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    build(page);
}

// Widgets are built top to bottom in the card, with the scan field last and on the page itself.
// The starting choices are set before any signal is connected, so they reach no slot. One
// Recalculate at the end then shows the first totals.
void TTicketPage::build(QWidget* page) {
    QWidget* content = MakeScrollingContent(page, QStringLiteral("TicketScrollBox"),
                                            QStringLiteral("TicketContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(16);
    auto* title = new QLabel(content);
    SetText(title, TText::translate("TTicketPage", "Пробить чек"));
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);

    auto* card = new QFrame(content);
    card->setObjectName(QStringLiteral("TicketCard"));
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(640);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(24, 20, 24, 24);
    form->setSpacing(6);
    form->addWidget(buildChoices(card));
    buildPositions(card, form);
    buildPayments(card, form);
    buildTotals(card, form);

    // The validator and the length cap keep the buyer's number to at most 12 digits from 0 to 9.
    // Whether those digits form a valid IIN or BIN is left to buyerRule.
    FedTicketBuyerIIN =
        TextField(card, QStringLiteral("edTicketBuyerIIN"), QStringLiteral("000000000000"));
    FedTicketBuyerIIN->setMaxLength(12);
    FedTicketBuyerIIN->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,12}")), FedTicketBuyerIIN));
    FedTicketBuyerIIN->setInputMethodHints(Qt::ImhDigitsOnly);
    form->addWidget(CaptionRow(TText::translate("TTicketPage", "ИИН/БИН покупателя"),
                               FedTicketBuyerIIN, false, card));
    form->addWidget(FedTicketBuyerIIN);
    FlbTicketBuyerIINError = new QLabel(card);
    FlbTicketBuyerIINError->setObjectName(QStringLiteral("lbTicketBuyerIINError"));
    FlbTicketBuyerIINError->setTextFormat(Qt::PlainText);
    FlbTicketBuyerIINError->setWordWrap(true);
    SetStyleName(FlbTicketBuyerIINError, QStringLiteral("FieldErrorTextStyle"));
    FlbTicketBuyerIINError->hide();
    form->addWidget(FlbTicketBuyerIINError);
    form->addSpacing(16);

    // Disabled from the start; only Check enables it.
    FbtnBuildTicket = new QPushButton(card);
    FbtnBuildTicket->setObjectName(QStringLiteral("btnBuildTicket"));
    SetText(FbtnBuildTicket, TText::translate("TTicketPage", "Сформировать чек"));
    FbtnBuildTicket->setMinimumHeight(40);
    FbtnBuildTicket->setEnabled(false);
    SetStyleName(FbtnBuildTicket, QStringLiteral("ButtonstylePrimary"));
    form->addWidget(FbtnBuildTicket);

    layout->addWidget(card);
    layout->addStretch(1);
    buildScan(page);

    // The starting state of the window: no positions, no operation, the first modifier and
    // "Без НДС".
    FcbOperationType->setCurrentIndex(-1);
    FcbModifier->setCurrentIndex(0);
    SetVatChoices(FcbTaxationType, vatChoices(), vat::kNone);

    // A change of cash box both re-checks the ticket and shows the new box's shift warning.
    connect(FcbTicketCashBoxList, &QComboBox::currentIndexChanged, this, &TTicketPage::Check);
    connect(FcbTicketCashBoxList, &QComboBox::currentIndexChanged, this,
            &TTicketPage::updateShiftWarning);
    // The ages grow while the page stays open; the words follow them each minute.
    auto* ageing = new QTimer(this);
    // 60 000 ms: the shift warning is recomputed once a minute.
    ageing->setInterval(60 * 1000);
    connect(ageing, &QTimer::timeout, this, &TTicketPage::updateShiftWarning);
    ageing->start();
    connect(FcbOperationType, &QComboBox::currentIndexChanged, this, &TTicketPage::Check);
    // A return offers also the rates of earlier days (the rate of the sale it returns).
    connect(FcbOperationType, &QComboBox::currentIndexChanged, this,
            &TTicketPage::refreshVatChoices);
    // Payments do not change the totals, so they only re-check. The modifier amount does change
    // them, so it goes through Recalculate, which checks at its end.
    for (QLineEdit* payment : {FedTicketCash, FedTicketCard, FedTicketMobile})
        connect(payment, &QLineEdit::textChanged, this, &TTicketPage::Check);
    connect(FedTicketModifier, &QLineEdit::textChanged, this, &TTicketPage::Recalculate);
    connect(FedTicketBuyerIIN, &QLineEdit::textChanged, this, [this] { buyerRule(false); });
    // A number left half-typed is marked once the cashier moves on.
    connect(FedTicketBuyerIIN, &QLineEdit::editingFinished, this, [this] { buyerRule(true); });
    connect(FcbModifier, &QComboBox::currentIndexChanged, this, &TTicketPage::Recalculate);
    connect(FcbTaxationType, &QComboBox::currentIndexChanged, this, &TTicketPage::Recalculate);
    connect(FbtnClearTicket, &QPushButton::clicked, this, &TTicketPage::btnClearTicketClick);
    connect(FbtnOpenDrawer, &QPushButton::clicked, this, &TTicketPage::btnOpenDrawerClick);
    updateDrawerButton();
    connect(FbtnAddTicketPosition, &QPushButton::clicked, this,
            &TTicketPage::btnAddTicketPositionClick);
    connect(FlbxTicketsList, &TTicketPositionList::editRequested, this, &TTicketPage::editPosition);
    connect(FlbxTicketsList, &TTicketPositionList::deleteRequested, this,
            &TTicketPage::deletePosition);
    connect(FbtnBuildTicket, &QPushButton::clicked, this, &TTicketPage::btnBuildTicketClick);
    Recalculate();
}

QWidget* TTicketPage::buildChoices(QWidget* card) {
    auto* box = new QWidget(card);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    FcbTicketCashBoxList = new TCashBoxPicker(box);
    FcbTicketCashBoxList->setObjectName(QStringLiteral("cbTicketCashBoxList"));
    InstallComboWheelGuard();
    grid->addWidget(
        CaptionRow(TText::translate("TTicketPage", "Касса"), FcbTicketCashBoxList, true, box), 0, 0,
        1, 2);
    grid->addWidget(FcbTicketCashBoxList, 1, 0, 1, 2);

    // The order of these items is read as TOperationTypeEnum values. isReturn and LoadTicket
    // convert between the index and the enum, so the list must follow the enum's order.
    FcbOperationType = Choice(box, QStringLiteral("cbOperationType"),
                              {TText::translate("TTicketPage", "Покупка"),
                               TText::translate("TTicketPage", "Возврат покупки"),
                               TText::translate("TTicketPage", "Продажа"),
                               TText::translate("TTicketPage", "Возврат продажи")});
    SetPlaceholderText(FcbOperationType, TText::translate("TTicketPage", "Выберите тип операции"));
    grid->addWidget(
        CaptionRow(TText::translate("TTicketPage", "Тип операции"), FcbOperationType, true, box), 2,
        0, 1, 2);
    grid->addWidget(FcbOperationType, 3, 0, 1, 2);

    // This index is likewise read as TModifierChoice, by Recalculate and by Reset.
    FcbModifier = Choice(box, QStringLiteral("cbModifier"),
                         {TText::translate("TTicketPage", "Скидка в тенге"),
                          TText::translate("TTicketPage", "Наценка в тенге")});
    FedTicketModifier = AmountField(box, QStringLiteral("edTicketModifier"));
    grid->addWidget(CaptionRow(TText::translate("TTicketPage", "Скидка/Наценка на чек"),
                               FcbModifier, false, box),
                    4, 0);
    grid->addWidget(
        CaptionRow(TText::translate("TTicketPage", "Скидка"), FedTicketModifier, false, box), 4, 1);
    grid->addWidget(FcbModifier, 5, 0);
    grid->addWidget(FedTicketModifier, 5, 1);

    // Filled by rate with the document's choices (refreshVatChoices).
    FcbTaxationType = Choice(box, QStringLiteral("cbTaxationType"), {});
    grid->addWidget(
        CaptionRow(TText::translate("TTicketPage", "НДС на чек"), FcbTaxationType, false, box), 6,
        0, 1, 2);
    grid->addWidget(FcbTaxationType, 7, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

// The header row gives the caption the stretch, which pushes the drawer and clear buttons to the
// right.
void TTicketPage::buildPositions(QWidget* card, QVBoxLayout* layout) {
    FbtnClearTicket = new QPushButton(card);
    FbtnClearTicket->setObjectName(QStringLiteral("btnClearTicket"));
    SetText(FbtnClearTicket, TText::translate("TTicketPage", "Очистить чек"));
    SetStyleName(FbtnClearTicket, QStringLiteral("ButtonstyleSecondary"));
    FbtnOpenDrawer = new QPushButton(card);
    FbtnOpenDrawer->setObjectName(QStringLiteral("btnOpenDrawer"));
    SetText(FbtnOpenDrawer, TText::translate("TTicketPage", "Открыть ящик"));
    SetToolTip(FbtnOpenDrawer, TText::translate("TTicketPage",
                                                "Открыть денежный ящик без чека. Каждое "
                                                "открытие записывается с именем кассира"));
    SetStyleName(FbtnOpenDrawer, QStringLiteral("ButtonstyleSecondary"));
    FbtnOpenDrawer->setAutoDefault(false);
    auto* header = new QHBoxLayout;
    header->addWidget(
        CaptionRow(TText::translate("TTicketPage", "Позиции в чеке"), nullptr, true, card), 1);
    header->addWidget(FbtnOpenDrawer);
    header->addWidget(FbtnClearTicket);
    layout->addSpacing(8);
    layout->addLayout(header);

    FlbxTicketsList = new TTicketPositionList(card);
    SetAccessibleName(FlbxTicketsList, TText::translate("TTicketPage", "Позиции в чеке"));
    layout->addWidget(FlbxTicketsList);

    // The add button sits in its own widget so positionsResized can set the top margin of its
    // layout, which is the gap under the list.
    FlayAddTicketPosition = new QWidget(card);
    FlayAddTicketPosition->setObjectName(QStringLiteral("layAddTicketPosition"));
    auto* addRow = new QHBoxLayout(FlayAddTicketPosition);
    addRow->setContentsMargins(0, 0, 0, 0);
    FbtnAddTicketPosition = new QPushButton(FlayAddTicketPosition);
    FbtnAddTicketPosition->setObjectName(QStringLiteral("btnAddTicketPosition"));
    SetText(FbtnAddTicketPosition, TText::translate("TTicketPage", "Добавить позицию"));
    FbtnAddTicketPosition->setMinimumHeight(36);
    addRow->addWidget(FbtnAddTicketPosition);
    layout->addWidget(FlayAddTicketPosition);
    layout->addSpacing(12);
}

// Three equal columns, each with a caption above its amount field.
void TTicketPage::buildPayments(QWidget* card, QVBoxLayout* layout) {
    layout->addWidget(
        CaptionRow(TText::translate("TTicketPage", "Способ оплаты"), nullptr, true, card));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    FedTicketCash = AmountField(card, QStringLiteral("edTicketCash"));
    FedTicketCard = AmountField(card, QStringLiteral("edTicketCard"));
    FedTicketMobile = AmountField(card, QStringLiteral("edTicketMobile"));
    const std::pair<TText, QLineEdit*> fields[] = {
        {TText::translate("TTicketPage", "Наличными"), FedTicketCash},
        {TText::translate("TTicketPage", "Картой"), FedTicketCard},
        {TText::translate("TTicketPage", "Мобильный (QR)"), FedTicketMobile}};
    int column = 0;
    for (const auto& [caption, field] : fields) {
        grid->addWidget(CaptionRow(caption, field, false, card), 0, column);
        grid->addWidget(field, 1, column);
        grid->setColumnStretch(column++, 1);
    }
    layout->addLayout(grid);
    layout->addSpacing(12);
}

void TTicketPage::buildTotals(QWidget* card, QVBoxLayout* layout) {
    // Hidden until updateShiftWarning has a warning to show.
    FlbTicketShiftWarning = new QLabel(card);
    FlbTicketShiftWarning->setObjectName(QStringLiteral("lbTicketShiftWarning"));
    FlbTicketShiftWarning->setTextFormat(Qt::PlainText);
    FlbTicketShiftWarning->setWordWrap(true);
    SetStyleName(FlbTicketShiftWarning, QStringLiteral("FieldErrorTextStyle"));
    FlbTicketShiftWarning->hide();
    layout->addWidget(FlbTicketShiftWarning);
    layout->addWidget(Heading(TText::translate("TTicketPage", "Итого"), card));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    FlbTicketDiscount = ValueLabel(card, "lbTicketDiscount");
    FlbTicketMarkup = ValueLabel(card, "lbTicketMarkup");
    FlbTicketTotal = ValueLabel(card, "lbTicketTotal");
    SetStyleName(FlbTicketTotal, QStringLiteral("GroupLabelStyle"));
    // Starts as the title without VAT; Recalculate rewrites it for the chosen rate.
    FlbTicketVATTitle = MakeCaption(VatTitle(false, 0), card);
    FlbTicketVATTitle->setObjectName(QStringLiteral("lbTicketVATTitle"));
    FlbTicketVAT = ValueLabel(card, "lbTicketVAT");
    FlbTicketChange = ValueLabel(card, "lbTicketChange");
    grid->addWidget(MakeCaption(TText::translate("TTicketPage", "Скидка"), card), 0, 0);
    grid->addWidget(FlbTicketDiscount, 0, 1);
    grid->addWidget(MakeCaption(TText::translate("TTicketPage", "Наценка"), card), 1, 0);
    grid->addWidget(FlbTicketMarkup, 1, 1);
    grid->addWidget(MakeCaption(TText::translate("TTicketPage", "Итого к оплате"), card), 2, 0);
    grid->addWidget(FlbTicketTotal, 2, 1);
    grid->addWidget(FlbTicketVATTitle, 3, 0);
    grid->addWidget(FlbTicketVAT, 3, 1);
    grid->addWidget(MakeCaption(TText::translate("TTicketPage", "Сдача"), card), 4, 0);
    grid->addWidget(FlbTicketChange, 4, 1);
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    layout->addSpacing(12);
}

// A prefilled ticket is loaded on any visit. A repeated visit without one returns at once, keeping
// the composed ticket and the cursor as they are. A first visit, or a visit with a ticket, goes on
// to load the cash boxes.
void TTicketPage::Opening(const TPageOpening& opening) {
    // The printers page may have given the drawer to a printer, or taken it away.
    updateDrawerButton();
    if (const auto* ticket = std::any_cast<TTicketPrefill>(&opening.argument))
        LoadTicket(*ticket);
    else if (opening.again)
        return;
    loadCashBoxes();
    // The page opens on the scan field, whatever had the cursor before; it shows after this.
    QMetaObject::invokeMethod(this, &TTicketPage::focusScan, Qt::QueuedConnection);
}

// The cash boxes load whenever the picker is still empty (a first load may have failed); the
// ticket is reset only on the first visit, so a composed ticket survives a failed load.
void TTicketPage::loadCashBoxes() {
    // A page left open overnight offers the rates of the day it is used on.
    if (FStarted) refreshVatChoices();
    // A filled picker is kept. Otherwise the box is chosen by FWantedKkm, which is set when a
    // ticket was loaded before the boxes were, or else by the settings' default. The callback then
    // clears FWantedKkm.
    if (FcbTicketCashBoxList->count() > 0) return;
    RefreshKKMList(FServices.caller, FcbTicketCashBoxList,
                   FWantedKkm != 0 ? FWantedKkm : FServices.settings.DefaultTicketFieldsValue.KKMId,
                   [this] { FWantedKkm = 0; });
    // Only the first call resets the ticket. LoadTicket sets FStarted itself, so a loaded ticket
    // is never reset here.
    if (FStarted) return;
    FStarted = true;
    Reset();
}

void TTicketPage::updateShiftWarning() {
    // With no selected box, or a box without shift facts, the text is empty, which also hides the
    // label.
    const std::optional<TShiftFacts> facts = FcbTicketCashBoxList->SelectedShiftFacts();
    const TText warning = facts ? ShiftWarningText(AssessShiftHealth(*facts, Now())) : TText();
    SetText(FlbTicketShiftWarning, warning);
    FlbTicketShiftWarning->setVisible(!warning.isEmpty());
}

void TTicketPage::btnAddTicketPositionClick() { openAddEditor({}); }

bool TTicketPage::buyerRule(bool sending) {
    const std::string number = FedTicketBuyerIIN->text().toStdString();
    // An empty number is accepted, as the buyer is optional.
    const IinBinProblem problem = number.empty() ? IinBinProblem::None : CheckIinBin(number);
    // While the number is typed, only a complete one is judged.
    const bool shown =
        problem != IinBinProblem::None && (sending || problem != IinBinProblem::Length);
    // Example: 11 digits typed show nothing, but the same 11 digits show the 12-digit message once
    // editingFinished arrives. A wrong check digit shows as soon as all 12 digits are typed.
    MarkInvalid(FedTicketBuyerIIN, shown);
    if (shown)
        SetText(FlbTicketBuyerIINError,
                problem == IinBinProblem::CheckDigit
                    ? TText::translate("TTicketPage",
                                       "Неверный ИИН/БИН: контрольная цифра не совпадает. "
                                       "Проверьте номер.")
                    : TText::translate("TTicketPage", "ИИН/БИН состоит из 12 цифр."));
    FlbTicketBuyerIINError->setVisible(shown);
    // The result judges the number itself, whether or not its message is shown.
    return problem == IinBinProblem::None;
}

// The VAT choices depend on the clock's day, so they are refreshed once the taxation choice
// exists.
void TTicketPage::SetClock(std::function<DateTime()> clock) {
    FClock = std::move(clock);
    if (FcbTaxationType != nullptr) refreshVatChoices();
}

vat::Day TTicketPage::documentDay() const { return vat::DayOf(FClock()); }

// With no operation chosen (index -1), the ticket is not a return.
bool TTicketPage::isReturn() const {
    const int operation = FcbOperationType->currentIndex();
    return operation == static_cast<int>(TOperationTypeEnum::OPERATION_SELL_RETURN) ||
           operation == static_cast<int>(TOperationTypeEnum::OPERATION_BUY_RETURN);
}

std::vector<int> TTicketPage::vatChoices() const { return vat::Choices(documentDay(), isReturn()); }

// The chosen rate stays if it is still accepted for this day and operation; otherwise it moves to
// the rate that stands for it on that day. If the offered list and the rate are already as they
// would be, nothing is reset and no recalculation runs.
void TTicketPage::refreshVatChoices() {
    const vat::Day day = documentDay();
    const bool forReturn = isReturn();
    int rate = ChosenVatRate(FcbTaxationType);
    if (!vat::Accepted(rate, day, forReturn)) rate = vat::RateOnDay(rate, day);
    const std::vector<int> choices = vat::Choices(day, forReturn);
    if (OfferedVatRates(FcbTaxationType) == choices && ChosenVatRate(FcbTaxationType) == rate)
        return;
    SetVatChoices(FcbTaxationType, choices, rate);
    Recalculate();
}

// open() shows the editor window-modal without blocking, and the result arrives in finished. By
// then the page or the entry may be gone, hence the QPointer guards. The edited position replaces
// the entry's stored text, and Recalculate rereads the amounts from it.
void TTicketPage::editPosition(TTicketPositionEntry* entry) {
    auto* editor = new TfmAddTicketPosition(FServices.settings, vatChoices(), &FServices.window);
    editor->LoadPosition(entry->Position());
    const QPointer<TTicketPage> self(this);
    const QPointer<TTicketPositionEntry> target(entry);
    connect(editor, &QDialog::finished, editor, [self, target, editor](int result) {
        editor->deleteLater();
        if (!self || !target || result != QDialog::Accepted) return;
        target->SetPosition(BuildPosition(editor->Result()));
        self->Recalculate();
    });
    editor->open();
}

void TTicketPage::deletePosition(TTicketPositionEntry* entry) {
    const QPointer<TTicketPage> self(this);
    const QPointer<TTicketPositionEntry> target(entry);
    ShowMessageDialog(
        &FServices.window, TText::translate("TTicketPage", "Удалить позицию"),
        TText::translate("TTicketPage", "Вы действительно хотите удалить данную позицию из чека?"),
        [self, target](int button) {
            // Button 1 confirms. Any other answer, or a page or entry already deleted, leaves the
            // ticket as it is.
            if (button != 1 || !self || !target) return;
            self->FlbxTicketsList->Remove(target);
            self->positionsResized();
            self->Recalculate();
            self->Check();
        },
        TDialogKind::dkCancelDelete);
}

void TTicketPage::btnClearTicketClick() {
    const QPointer<TTicketPage> self(this);
    ShowMessageDialog(
        &FServices.window, TText::translate("TTicketPage", "Очистка чека"),
        TText::translate("TTicketPage", "Вы действительно хотите очистить чек?"),
        [self](int button) {
            // A confirmed clearing resets the whole ticket to the settings' defaults, not just the
            // positions.
            if (button == 1 && self) self->Reset();
        },
        TDialogKind::dkCancelClear);
}

void TTicketPage::positionsResized() {
    // With one entry or none there is no gap; from two entries on, the add row sits 24 px below
    // the list.
    const int gap = FlbxTicketsList->Count() >= 2 ? kListGapWithSeveral : 0;
    FlayAddTicketPosition->layout()->setContentsMargins(0, gap, 0, 0);
}

// FStarted is set here so loadCashBoxes will not reset the loaded ticket. The cash box is selected
// now if the boxes are loaded, or else remembered in FWantedKkm for loadCashBoxes. Setting each
// field fires its own Check or Recalculate, and the explicit calls at the end settle the final
// state.
void TTicketPage::LoadTicket(const TTicketPrefill& ticket) {
    // A first visit must not reset what is loaded here.
    FStarted = true;
    FLoadedReturn = true;
    FReturnOf = ticket.returnOf;
    FResendNeedsConfirm = false;
    if (FcbTicketCashBoxList->count() > 0)
        FcbTicketCashBoxList->SelectTag(ticket.kkmOfdId);
    else
        FWantedKkm = ticket.kkmOfdId;
    FcbOperationType->setCurrentIndex(static_cast<int>(ticket.operation));
    // The return keeps its sale's rate, also one no longer in force.
    SetVatChoices(FcbTaxationType, vatChoices(), ticket.taxationRate);
    FcbModifier->setCurrentIndex(static_cast<int>(ticket.modifier));
    FedTicketModifier->setText(QString::fromStdString(ticket.modifierText));
    FlbxTicketsList->Clear();
    for (const TSimpleItem& item : ticket.positions) FlbxTicketsList->Append(item);
    positionsResized();
    FedTicketCash->setText(QString::fromStdString(ticket.cash));
    FedTicketCard->setText(QString::fromStdString(ticket.card));
    FedTicketMobile->setText(QString::fromStdString(ticket.mobile));
    FedTicketBuyerIIN->setText(QString::fromStdString(ticket.buyer));
    Recalculate();
    Check();
    // The cashier checks the return from its top: the cash box and the operation.
    for (QWidget* w = FcbTicketCashBoxList; w != nullptr; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // The first scroll area found above the picker is the one scrolled to its top.
            area->verticalScrollBar()->setValue(0);
            break;
        }
}

// Clears the return state and sets every choice and field from the settings' defaults. The
// operation index is changed before the VAT choices are set, so isReturn reads the new operation
// when the rates are chosen.
void TTicketPage::Reset() {
    FLoadedReturn = false;
    FReturnOf = 0;
    FResendNeedsConfirm = false;
    const TTicketFields& defaults = FServices.settings.DefaultTicketFieldsValue;
    // An index the choice does not have (a damaged settings file) leaves nothing chosen.
    const auto index = [](const QComboBox* box, int wanted) {
        // For example, a stored default of 5 for a choice of 4 items gives -1, so no operation is
        // chosen.
        return wanted >= 0 && wanted < box->count() ? wanted : -1;
    };
    FcbOperationType->setCurrentIndex(index(FcbOperationType, defaults.OperationType));
    // A new document: the rates of today. The taxation choice has no prompt; a fresh settings
    // file shows "Без НДС", an older file's "НДС 12%" the standard rate of the day.
    const vat::Day day = documentDay();
    SetVatChoices(FcbTaxationType, vat::Choices(day, isReturn()), TaxationRateOn(defaults, day));
    Check();
    FcbModifier->setCurrentIndex(static_cast<int>(TModifierChoice::Discount));
    FedTicketModifier->clear();
    FlbxTicketsList->Clear();
    positionsResized();
    for (QLineEdit* field : {FedTicketCash, FedTicketCard, FedTicketMobile, FedTicketBuyerIIN})
        field->clear();
    FlbTicketScanNote->hide();
    // Clears any error mark left from the previous buyer's number, since the field is now empty.
    buyerRule(false);
    Check();
    Recalculate();
    // The next customer's goods go to the scan field.
    focusScan();
}

void TTicketPage::Recalculate() {
    // Totals come only from the amounts each entry read from its stored text, the modifier choice
    // and text, and the chosen rate.
    std::vector<TPositionAmounts> amounts;
    amounts.reserve(FlbxTicketsList->Entries().size());
    for (const TTicketPositionEntry* entry : FlbxTicketsList->Entries())
        amounts.push_back(entry->Amounts());
    const int rate = ChosenVatRate(FcbTaxationType);
    FTotals =
        tickets::Recalculate(amounts, static_cast<TModifierChoice>(FcbModifier->currentIndex()),
                             FedTicketModifier->text().toStdString(), rate);
    FlbTicketDiscount->setText(TengeText(FTotals.shownDiscount));
    FlbTicketMarkup->setText(TengeText(FTotals.shownMarkup));
    FlbTicketTotal->setText(TengeText(FTotals.total));
    // The change is shown as zero here, whatever was paid.
    FlbTicketChange->setText(TengeText(0));
    // Without VAT the line reads as the "Без НДС" choice does.
    SetText(FlbTicketVATTitle, VatTitle(rate != vat::kNone, rate));
    FlbTicketVAT->setText(TengeText(FTotals.vat));
    // A total beyond what the page can compute cannot be sent either.
    Check();
}

void TTicketPage::Check() {
    // A payment field counts as soon as it holds any text, "0" included.
    const bool anyPayment = !FedTicketCash->text().isEmpty() || !FedTicketCard->text().isEmpty() ||
                            !FedTicketMobile->text().isEmpty();
    // An amount the page cannot represent (15 or more whole-tenge digits) is marked and keeps the
    // ticket from being sent; it must never travel as 0.
    bool amountsValid = true;
    for (QLineEdit* field : {FedTicketCash, FedTicketCard, FedTicketMobile, FedTicketModifier}) {
        const bool tooLarge = money::TooLargeAmountText(field->text().toStdString());
        MarkInvalid(field, tooLarge);
        amountsValid = amountsValid && !tooLarge;
    }
    // Sending needs all of these: a selected cash box, a chosen operation, at least one position,
    // some payment, every amount representable, and totals that did not overflow.
    FbtnBuildTicket->setEnabled(
        FcbTicketCashBoxList->HasSelection() && FcbOperationType->currentIndex() >= 0 &&
        FlbxTicketsList->Count() > 0 && anyPayment && amountsValid && !FTotals.overflow);
}

}  // namespace tellary
