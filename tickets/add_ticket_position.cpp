/*
 * A fixed-size dialog for entering or editing one ticket position: name, section, codes, price,
 * quantity, unit, a discount or markup and a VAT rate, with the resulting totals shown below them.
 * The constructor builds the fields, sets the opening choices and then wires each input to one of
 * four rules: positionAmountRule works out the amount from price and quantity, modifierRule reads
 * the discount or markup, taxRule shows the VAT included in the amount, and confirmRule enables
 * the confirm button only for a complete position. The rules share FPrice, FModifier, FAmount and
 * FAmountInRange, so the first two must have run before confirmRule reads those fields; the
 * constructor calls them once at its end for that reason. Callers fill the form from an item
 * (LoadPosition, Prefill) or from a scan (StartScanned), and read it back with Result.
 */
#include "tickets/add_ticket_position.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/reference_tables.h"
#include "core/settings.h"
#include "store/goods.h"
#include "tickets/ticket_widgets.h"
#include "ui/core_texts.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/vat_choice.h"

namespace tellary {

using namespace tickets;

namespace {

// Item data roles: both the section and unit boxes keep their code under kCodeRole; only unit
// entries also carry a short name under kDetailRole.
constexpr int kCodeRole = Qt::UserRole;        // section code / measure-unit code
constexpr int kDetailRole = Qt::UserRole + 1;  // measure unit's short name

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

// Quantities travel as whole tenths, rounded to the nearest: 2.5 gives 25 and 0.04 gives 0. This
// matches the spin box's single decimal.
std::int64_t Tenths(double quantity) { return std::llround(quantity * 10); }

}  // namespace

TfmAddTicketPosition::TfmAddTicketPosition(const TSettings& settings,
                                           const std::vector<int>& vatRates, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmAddTicketPosition"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    SetWindowTitle(this, TText::translate("TfmAddTicketPosition", "Добавить позицию"));
    setFixedSize(kWidth, kHeight);

    // The fields go into scrolling content because the window size is fixed and the form can be
    // taller than it.
    QWidget* content = MakeScrollingContent(this, QStringLiteral("PositionScrollBox"),
                                            QStringLiteral("PositionContent"));
    // buildAmounts must run second: it appends to the QVBoxLayout that buildFields installed on
    // content.
    buildFields(content);
    buildAmounts(content);

    // Opening: units listed and none chosen, "Без НДС", "Скидка в тенге", the default section.
    FcbUnit->setCurrentIndex(-1);
    SetVatChoices(FcbTax, vatRates, vat::kNone);
    FcbModifier->setCurrentIndex(static_cast<int>(TModifierChoice::Discount));
    // If the default section code is not among the entries, findData returns -1 and no section is
    // chosen.
    FcbSection->setCurrentIndex(FcbSection->findData(
        QString::fromStdString(settings.DefaultTicketFieldsValue.SectionCode), kCodeRole));

    // The rules are connected only after the opening choices are set, so setting those choices
    // runs no rule. The two calls at the end bring the shared state up to date instead.
    connect(FedName, &QLineEdit::textChanged, this, &TfmAddTicketPosition::confirmRule);
    connect(FcbSection, &QComboBox::currentIndexChanged, this, &TfmAddTicketPosition::confirmRule);
    connect(FcbUnit, &QComboBox::currentIndexChanged, this, &TfmAddTicketPosition::confirmRule);
    connect(FedPrice, &QLineEdit::textChanged, this, &TfmAddTicketPosition::positionAmountRule);
    connect(FsbQuantity, &QDoubleSpinBox::valueChanged, this,
            &TfmAddTicketPosition::positionAmountRule);
    connect(FedModifier, &QLineEdit::textChanged, this, &TfmAddTicketPosition::modifierRule);
    connect(FcbModifier, &QComboBox::currentIndexChanged, this,
            &TfmAddTicketPosition::modifierRule);
    connect(FcbTax, &QComboBox::currentIndexChanged, this, &TfmAddTicketPosition::taxRule);
    // Accepting depends on the enabled state, which confirmRule sets, at the moment of the click.
    connect(FbtnConfirm, &QPushButton::clicked, this, [this] {
        if (FbtnConfirm->isEnabled()) accept();
    });

    // positionAmountRule reads the empty price and fills FPrice and FAmount, then runs taxRule and
    // confirmRule. modifierRule fills FModifier and the discount and markup lines.
    positionAmountRule();
    modifierRule();
}

void TfmAddTicketPosition::buildFields(QWidget* content) {
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(6);

    FlbTitle = new QLabel(content);
    FlbTitle->setObjectName(QStringLiteral("lbPositionTitle"));
    SetText(FlbTitle, TText::translate("TfmAddTicketPosition", "Добавить позицию"));
    SetStyleName(FlbTitle, QStringLiteral("PageTitleStyle"));
    layout->addWidget(FlbTitle);
    layout->addSpacing(8);

    // Help buttons are not auto-default, so Enter keeps going to the confirm button, which is the
    // default.
    const auto help = [this, content](const char* name, const TText& title, const TText& text) {
        QPushButton* button = MakeHelpButton(content, this, QString::fromLatin1(name), title, text);
        button->setAutoDefault(false);
        return button;
    };
    // Each field becomes a caption row (marked when required, with an optional help button), the
    // input itself and a gap.
    const auto field = [layout, content](const TText& caption, QWidget* input, bool required,
                                         QPushButton* helpButton = nullptr) {
        layout->addWidget(CaptionRow(caption, input, required, content, helpButton));
        layout->addWidget(input);
        layout->addSpacing(6);
    };

    FedName = TextField(content, QStringLiteral("edPositionName"),
                        TText::translate("TfmAddTicketPosition", "Введите наименование товара"));
    field(TText::translate("TfmAddTicketPosition", "Наименование позиции"), FedName, true);

    // The entries name the sections in the interface language; what is sent is the code.
    FcbSection = Choice(content, QStringLiteral("cbPositionSection"), {});
    TTexts sections;
    // Sections are numbered from 1 to kSectionCount. Each entry's data is SectionCode(i), and its
    // text is filled in afterwards through SetItemTexts.
    for (int i = 1; i <= kSectionCount; ++i) {
        FcbSection->addItem(QString(), QString::fromStdString(SectionCode(i)));
        sections << TText::translate("TfmAddTicketPosition", "Секция %1").arg(i);
    }
    SetItemTexts(FcbSection, sections);
    SetPlaceholderText(FcbSection, TText::translate("TfmAddTicketPosition", "Выберите секцию"));
    field(TText::translate("TfmAddTicketPosition", "Секция"), FcbSection, true);

    FedBarcode =
        TextField(content, QStringLiteral("edPositionBarcode"), QStringLiteral("0000000000000"));
    field(TText::translate("TfmAddTicketPosition", "Баркод"), FedBarcode, false,
          help("btnHelpPositionBarcode", TText::translate("TfmAddTicketPosition", "Баракод"),
               TText::translate(
                   "TfmAddTicketPosition",
                   "Введите или отсканируйте баркод товара для его идентификации в системе")));
    FedMarking = TextField(content, QStringLiteral("edPositionMarking"),
                           TText::translate("TfmAddTicketPosition", "Код маркировки товара"));
    field(TText::translate("TfmAddTicketPosition", "Маркировка"), FedMarking, false,
          help("btnHelpPositionMarking", TText::translate("TfmAddTicketPosition", "Маркировка"),
               TText::translate(
                   "TfmAddTicketPosition",
                   "Укажите код маркировки товара, если это требуется для учета маркированной "
                   "продукции")));
    FedExciseStamp =
        TextField(content, QStringLiteral("edPositionExciseStamp"), QStringLiteral("0"));
    field(TText::translate("TfmAddTicketPosition", "Акцизная марка"), FedExciseStamp, false,
          help("btnHelpPositionExciseStamp",
               TText::translate("TfmAddTicketPosition", "Акцизная марка"),
               TText::translate("TfmAddTicketPosition",
                                "Введите номер акцизной марки, если товар подлежит акцизному "
                                "налогообложению")));
    FedProductId = TextField(content, QStringLiteral("edPositionProductId"), QStringLiteral("0"));
    field(TText::translate("TfmAddTicketPosition", "ID продукта"), FedProductId, false,
          help("btnHelpPositionProductId", TText::translate("TfmAddTicketPosition", "ID продукта"),
               TText::translate("TfmAddTicketPosition",
                                "Укажите уникальный идентификатор товара в системе")));

    FedPrice = AmountField(content, QStringLiteral("edPositionPrice"));
    field(TText::translate("TfmAddTicketPosition", "Цена за единицу"), FedPrice, true);

    FsbQuantity = new QDoubleSpinBox(content);
    FsbQuantity->setObjectName(QStringLiteral("sbPositionQuantity"));
    // Quantities read and show with "." whatever the system locale, like every amount.
    FsbQuantity->setLocale(QLocale::c());
    FsbQuantity->setDecimals(1);
    // The range starts at 0, so the minus button stops there. With one decimal, the largest
    // quantity is 9999999990 tenths.
    FsbQuantity->setRange(0, 999999999);
    FsbQuantity->setSingleStep(1);
    FsbQuantity->setValue(0);
    // The built-in arrows are hidden because the separate minus and plus buttons below replace
    // them.
    FsbQuantity->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Scrolling the window over the field must not change the quantity unnoticed.
    FsbQuantity->setFocusPolicy(Qt::StrongFocus);
    // The filter receives the field's wheel events; see eventFilter.
    FsbQuantity->installEventFilter(this);
    auto* minus = new QPushButton(QStringLiteral("−"), content);
    minus->setObjectName(QStringLiteral("btnPositionQuantityMinus"));
    SetAccessibleName(minus, TText::translate("TfmAddTicketPosition", "Уменьшить количество"));
    auto* plus = new QPushButton(QStringLiteral("+"), content);
    plus->setObjectName(QStringLiteral("btnPositionQuantityPlus"));
    SetAccessibleName(plus, TText::translate("TfmAddTicketPosition", "Увеличить количество"));
    for (QPushButton* step : {minus, plus}) {
        step->setFixedWidth(44);
        // TabFocus keeps a mouse click on a step button from taking focus away from the field
        // being edited.
        step->setFocusPolicy(Qt::TabFocus);
        step->setAutoDefault(false);
    }
    // Each press steps by the single step of 1 and is clamped to the range.
    connect(minus, &QPushButton::clicked, FsbQuantity, &QDoubleSpinBox::stepDown);
    connect(plus, &QPushButton::clicked, FsbQuantity, &QDoubleSpinBox::stepUp);
    layout->addWidget(CaptionRow(TText::translate("TfmAddTicketPosition", "Количество"),
                                 FsbQuantity, true, content));
    auto* quantityRow = new QHBoxLayout;
    quantityRow->setSpacing(8);
    quantityRow->addWidget(minus);
    quantityRow->addWidget(FsbQuantity, 1);
    quantityRow->addWidget(plus);
    layout->addLayout(quantityRow);
    layout->addSpacing(6);

    // Units are named from the table itself, which has their Kazakh names too.
    FcbUnit = Choice(content, QStringLiteral("cbPositionUnit"), {});
    TTexts units;
    // Each unit entry keeps its code as data and its short name under kDetailRole. Its visible
    // text comes from MeasureUnitText for that code.
    for (const TMeasureUnit& unit : MeasureUnits()) {
        FcbUnit->addItem(QString(),
                         QString::fromUtf8(unit.code.data(), static_cast<int>(unit.code.size())));
        FcbUnit->setItemData(
            FcbUnit->count() - 1,
            QString::fromUtf8(unit.short_name.data(), static_cast<int>(unit.short_name.size())),
            kDetailRole);
        units << MeasureUnitText(unit.code);
    }
    SetItemTexts(FcbUnit, units);
    field(TText::translate("TfmAddTicketPosition", "Единица измерения"), FcbUnit, true);

    layout->addSpacing(6);
    layout->addWidget(Heading(TText::translate("TfmAddTicketPosition", "Скидка/наценка"), content));
    // The order of these entries matters: their indices are cast to and from TModifierChoice in
    // the constructor, fillFrom, modifierRule and Result.
    FcbModifier = Choice(content, QStringLiteral("cbPositionModifier"),
                         {TText::translate("TfmAddTicketPosition", "Скидка в тенге"),
                          TText::translate("TfmAddTicketPosition", "Наценка в тенге")});
    SetAccessibleName(FcbModifier, TText::translate("TfmAddTicketPosition", "Скидка/наценка"));
    FedModifier = AmountField(content, QStringLiteral("edPositionModifier"));
    layout->addWidget(CaptionRow(TText::translate("TfmAddTicketPosition", "Скидка"), FedModifier,
                                 false, content));
    auto* modifierRow = new QHBoxLayout;
    modifierRow->setSpacing(8);
    modifierRow->addWidget(FcbModifier, 1);
    modifierRow->addWidget(FedModifier, 1);
    layout->addLayout(modifierRow);
    layout->addSpacing(12);

    layout->addWidget(Heading(TText::translate("TfmAddTicketPosition", "НДС на позицию"), content));
    // Filled by rate with the document's choices once the window is built.
    FcbTax = Choice(content, QStringLiteral("cbPositionTax"), {});
    SetAccessibleName(FcbTax, TText::translate("TfmAddTicketPosition", "НДС на позицию"));
    layout->addWidget(FcbTax);
    layout->addSpacing(12);
}

void TfmAddTicketPosition::buildAmounts(QWidget* content) {
    // This is the QVBoxLayout created by buildFields; the totals, checkbox and button follow the
    // fields in the same column.
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    layout->addWidget(Heading(TText::translate("TfmAddTicketPosition", "Итого"), content));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const auto value = [content](const char* name) {
        auto* label = new QLabel(content);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetStyleName(label, QStringLiteral("ValueStyle"));
        return label;
    };
    FlbDiscount = value("lbPositionDiscount");
    FlbMarkup = value("lbPositionMarkup");
    FlbAmount = value("lbPositionAmount");
    FlbVAT = value("lbPositionVAT");
    // These captions start empty: showAmountLine fills the quantity-and-price caption, and taxRule
    // fills the VAT title.
    FlbQuantityPrice = MakeCaption(TText(), content);
    FlbQuantityPrice->setObjectName(QStringLiteral("lbPositionQuantityPrice"));
    FlbVATTitle = MakeCaption(TText(), content);
    FlbVATTitle->setObjectName(QStringLiteral("lbPositionVATTitle"));
    grid->addWidget(MakeCaption(TText::translate("TfmAddTicketPosition", "Скидка"), content), 0, 0);
    grid->addWidget(FlbDiscount, 0, 1);
    grid->addWidget(MakeCaption(TText::translate("TfmAddTicketPosition", "Наценка"), content), 1,
                    0);
    grid->addWidget(FlbMarkup, 1, 1);
    grid->addWidget(FlbQuantityPrice, 2, 0);
    grid->addWidget(FlbAmount, 2, 1);
    grid->addWidget(FlbVATTitle, 3, 0);
    grid->addWidget(FlbVAT, 3, 1);
    // Only the caption column stretches, which pushes the right-aligned values to the window's
    // right edge.
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    layout->addSpacing(16);

    // Offered when the scan field did not know the good; checked, so the next scan finds it.
    FchkSaveToGoods = new QCheckBox(content);
    FchkSaveToGoods->setObjectName(QStringLiteral("chkSaveToGoods"));
    SetText(FchkSaveToGoods, TText::translate("TfmAddTicketPosition", "Сохранить в товары"));
    // The checkbox stays hidden until OfferSaveToGoods; SaveToGoods ignores it while it is hidden.
    FchkSaveToGoods->hide();
    layout->addWidget(FchkSaveToGoods);

    FbtnConfirm = new QPushButton(content);
    FbtnConfirm->setObjectName(QStringLiteral("btnPositionConfirm"));
    SetText(FbtnConfirm, TText::translate("TfmAddTicketPosition", "Добавить позицию"));
    FbtnConfirm->setMinimumHeight(40);
    // The button stays disabled until confirmRule finds the position complete.
    FbtnConfirm->setEnabled(false);
    // Enter confirms (once the position is complete) wherever the cursor is.
    FbtnConfirm->setDefault(true);
    SetStyleName(FbtnConfirm, QStringLiteral("ButtonstylePrimary"));
    layout->addWidget(FbtnConfirm);
    // The stretch keeps the form packed at the top when the content is shorter than the scroll
    // box.
    layout->addStretch(1);
}

bool TfmAddTicketPosition::eventFilter(QObject* watched, QEvent* event) {
    // A wheel turn over the quantity changes it only while the field has focus, that is, after the
    // user clicked into it.
    if (watched == FsbQuantity && event->type() == QEvent::Wheel && !FsbQuantity->hasFocus()) {
        // Handed on to the scroll box, which scrolls the window instead.
        event->ignore();
        // Returning true keeps the spin box from handling the wheel itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmAddTicketPosition::LoadPosition(const TSimpleItem& item) {
    // Edit mode changes only the titles and the button text; filling the fields is the same as in
    // Prefill.
    SetWindowTitle(this, TText::translate("TfmAddTicketPosition", "Изменить позицию"));
    SetText(FlbTitle, TText::translate("TfmAddTicketPosition", "Изменить позицию"));
    SetText(FbtnConfirm, TText::translate("TfmAddTicketPosition", "Сохранить"));
    fillFrom(item);
}

// Fills the fields but keeps the "add" titles, so the result is added as a new position.
void TfmAddTicketPosition::Prefill(const TSimpleItem& item) { fillFrom(item); }

void TfmAddTicketPosition::StartScanned(const QString& barcode, const QString& name) {
    FedBarcode->setText(barcode);
    FedName->setText(name);
    // A scan starts at quantity 1 in the default unit. The price stays empty, so confirming waits
    // until one is typed.
    FsbQuantity->setValue(1);
    FcbUnit->setCurrentIndex(
        FcbUnit->findData(QString::fromLatin1(store::kDefaultUnitCode.data(),
                                              static_cast<int>(store::kDefaultUnitCode.size())),
                          kCodeRole));
}

void TfmAddTicketPosition::OfferSaveToGoods() {
    FchkSaveToGoods->setChecked(true);
    FchkSaveToGoods->show();
}

bool TfmAddTicketPosition::SaveToGoods() const {
    // A checked box is not enough on its own: the answer is yes only after OfferSaveToGoods has
    // shown it.
    return !FchkSaveToGoods->isHidden() && FchkSaveToGoods->isChecked();
}

void TfmAddTicketPosition::FocusMarking() { FedMarking->setFocus(); }

void TfmAddTicketPosition::FocusFirstEmpty() {
    // The name comes first, then the price. When both are filled, focus stays where it was.
    if (FedName->text().isEmpty())
        FedName->setFocus();
    else if (FedPrice->text().isEmpty())
        FedPrice->setFocus();
}

void TfmAddTicketPosition::fillFrom(const TSimpleItem& item) {
    const TSimpleCommodity& c = item.commodity;
    FedName->setText(QString::fromStdString(c.name));
    FedBarcode->setText(QString::fromStdString(c.barcode));
    FedMarking->setText(QString::fromStdString(c.excise_stamp));
    FedExciseStamp->setText(QString::fromStdString(c.physical_label));
    FedProductId->setText(QString::fromStdString(c.product_id));
    FcbSection->setCurrentIndex(
        FcbSection->findData(QString::fromStdString(c.section_code), kCodeRole));
    // Setting the price and the quantity emits their change signals, so positionAmountRule
    // recomputes FAmount from them here.
    FedPrice->setText(QString::fromStdString(PlainDecimal(c.price)));
    FsbQuantity->setValue(c.quantity);
    // The position keeps its own amount until the price or the quantity is changed.
    FAmount = UnitsOf(c.sum);
    // A stored sum above kMaxUnits keeps confirmRule from enabling the button until price or
    // quantity is changed.
    FAmountInRange = FAmount <= kMaxUnits;
    // By the code: the entries' names change with the interface language.
    FcbUnit->setCurrentIndex(
        FcbUnit->findData(QString::fromStdString(c.measure_unit_code), kCodeRole));
    // By the rate, as the position was registered or composed.
    ChooseVatRate(FcbTax, RateOf(c.taxes));
    // If an item has both a discount and a markup, the markup is set last and is the one left in
    // the fields. Each setter runs modifierRule through its signal.
    if (item.discount.sum > 0) {
        FcbModifier->setCurrentIndex(static_cast<int>(TModifierChoice::Discount));
        FedModifier->setText(QString::fromStdString(PlainDecimal(item.discount.sum)));
    }
    if (item.markup.sum > 0) {
        FcbModifier->setCurrentIndex(static_cast<int>(TModifierChoice::Markup));
        FedModifier->setText(QString::fromStdString(PlainDecimal(item.markup.sum)));
    }
    // These run explicitly because FAmount was changed directly, without any signal.
    showAmountLine();
    taxRule();
    confirmRule();
}

TPositionInput TfmAddTicketPosition::Result() const {
    TPositionInput in;
    in.name = Text(FedName);
    // An empty string when no section is chosen; confirmRule prevents confirming in that state.
    in.sectionCode = FcbSection->currentData(kCodeRole).toString().toStdString();
    in.barcode = Text(FedBarcode);
    in.marking = Text(FedMarking);
    in.exciseStamp = Text(FedExciseStamp);
    in.productId = Text(FedProductId);
    in.priceText = Text(FedPrice);
    in.quantityTenths = Tenths(FsbQuantity->value());
    // The amount is FAmount as it stands, so a loaded position keeps its stored sum unless price
    // or quantity was edited.
    in.amount = FAmount;
    in.measureCode = FcbUnit->currentData(kCodeRole).toString().toStdString();
    in.vatRate = ChosenVatRate(FcbTax);
    // An index of -1 is clamped to 0, which is read as a discount.
    in.modifier = static_cast<TModifierChoice>(std::max(0, FcbModifier->currentIndex()));
    in.modifierText = Text(FedModifier);
    return in;
}

// Runs when the price text or the quantity changes.
void TfmAddTicketPosition::positionAmountRule() {
    FPrice = ReadAmountText(Text(FedPrice));
    // An empty result marks the amount as out of range. FAmount then becomes 0, and the price
    // field is marked invalid.
    const auto amount = tickets::PositionAmount(Tenths(FsbQuantity->value()), FPrice.units);
    FAmountInRange = amount.has_value();
    FAmount = amount.value_or(0);
    MarkInvalid(FedPrice, !FPrice.valid || !FAmountInRange);
    showAmountLine();
    // The VAT line follows the amount it is taken from, not only the tax choice.
    taxRule();
    confirmRule();
}

void TfmAddTicketPosition::showAmountLine() {
    FlbQuantityPrice->setText(QStringLiteral("%1 x %2").arg(
        QString::fromStdString(FormatUnits2(Tenths(FsbQuantity->value()) * 1000)),
        TengeText(FPrice.units)));
    FlbAmount->setText(TengeText(FAmount));
}

// Runs when the modifier text or choice changes; the position amount stays as it is.
void TfmAddTicketPosition::modifierRule() {
    FModifier = ReadAmountText(Text(FedModifier));
    MarkInvalid(FedModifier, !FModifier.valid);
    const bool discount =
        FcbModifier->currentIndex() == static_cast<int>(TModifierChoice::Discount);
    const bool markup = FcbModifier->currentIndex() == static_cast<int>(TModifierChoice::Markup);
    // Only the chosen kind shows the typed amount; the other line shows zero.
    FlbDiscount->setText(TengeText(discount ? FModifier.units : 0));
    FlbMarkup->setText(TengeText(markup ? FModifier.units : 0));
    confirmRule();
}

void TfmAddTicketPosition::taxRule() {
    const int rate = ChosenVatRate(FcbTax);
    // Without VAT the title reads as the "Без НДС" choice does.
    SetText(FlbVATTitle, VatTitle(rate != vat::kNone, rate));
    // The VAT shown is the part included in FAmount at the chosen rate, so this line follows every
    // change of the amount as well as the rate.
    FlbVAT->setText(TengeText(IncludedVat(FAmount, rate)));
}

// A text the filter admitted but that is no number keeps the button disabled: a half-made
// position never reaches the ticket.
void TfmAddTicketPosition::confirmRule() {
    // Every condition must hold. A quantity such as 0.04 rounds to 0 tenths and counts as no
    // quantity.
    const bool ready = !FedName->text().isEmpty() && !FedPrice->text().isEmpty() && FPrice.valid &&
                       FAmountInRange && FModifier.valid && FcbUnit->currentIndex() >= 0 &&
                       Tenths(FsbQuantity->value()) != 0 && FcbSection->currentIndex() >= 0;
    FbtnConfirm->setEnabled(ready);
}

}  // namespace tellary
