// The ticket page in the window: its first opening, positions added, changed and removed
// through the editor, the totals it shows, when "Сформировать чек" is enabled, and Reset.

#include "tickets/ticket_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QTest>

#include "core/vat_rates.h"
#include "fiscal/return_ticket.h"
#include "ticket_test_support.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

using test::PositionInput;
using test::TicketPageTest;

// Fixture on TicketPageTest; its helpers find widgets of the ticket page by object name.
class TicketPage : public TicketPageTest {
protected:
    TTicketPositionList* List() const { return W<TTicketPositionList>("lbxTicketsList"); }
    // The add button's top margin: 0 with one position or none, and 24 once a second position is
    // listed.
    int AddButtonGap() const {
        return W<QWidget>("layAddTicketPosition")->layout()->contentsMargins().top();
    }
    bool CanSend() const { return W<QPushButton>("btnBuildTicket")->isEnabled(); }
    // Texts an entry shows; at() throws for an index past the list.
    const TTicketPositionEntry::TShown& Entry(int index) const {
        return List()->Entries().at(index)->Shown();
    }
};

// The fixture offers three cash boxes and the page selects index 2. Operation, taxation and
// modifier come from the defaults, and with nothing added the total is 0.00 and sending is
// disabled.
TEST_F(TicketPage, firstOpeningLoadsTheCashBoxesAndTakesTheDefaults) {
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    EXPECT_EQ(boxes->count(), 3);
    EXPECT_EQ(boxes->currentIndex(), 2) << "the cash box of the last ticket";
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentText(), QStringLiteral("Продажа"));
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("Без НДС"));
    EXPECT_EQ(W<QComboBox>("cbModifier")->currentText(), QStringLiteral("Скидка в тенге"));
    // An empty list takes no height; each entry adds 200, as the removal test shows.
    EXPECT_EQ(List()->height(), 0);
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QStringLiteral("Без НДС"));
    EXPECT_FALSE(CanSend());
    EXPECT_EQ(W<QLineEdit>("edTicketCash")->accessibleName(), QStringLiteral("Наличными"));
    EXPECT_EQ(W<QLineEdit>("edTicketBuyerIIN")->accessibleName(),
              QStringLiteral("ИИН/БИН покупателя"));

    // A second visit neither reloads nor resets.
    ASSERT_TRUE(AddPosition());
    window->NavEntryClick(TNavEntryId::Connection);
    window->NavEntryClick(TNavEntryId::Ticket);
    // Gives queued events 50 ms, so a reload would have reached the server fixture before the
    // count is read.
    QTest::qWait(50);
    // One request in all: the one made at the first opening.
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(List()->Count(), 1);
}

// One row of the page's totals: the position typed into the editor, the cbModifier index (0
// discount, 1 markup), the modifier text, the rate, and the five labels expected.
struct TotalsCase {
    const char* name;
    PositionInput position;
    int modifier;
    const char* modifierText;
    int taxationRate;
    const char* discount;
    const char* markup;
    const char* total;
    const char* vatTitle;
    const char* vat;
};

class TicketTotals : public TicketPage, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(TicketTotals, showsTheTotalsOfItsPositions) {
    const TotalsCase& c = GetParam();
    ASSERT_TRUE(AddPosition(c.position));
    W<QComboBox>("cbModifier")->setCurrentIndex(c.modifier);
    Type("edTicketModifier", QString::fromLatin1(c.modifierText));
    test::ChooseRate(W<QComboBox>("cbTaxationType"), c.taxationRate);
    EXPECT_EQ(LabelText("lbTicketDiscount"), QString::fromUtf8(c.discount));
    EXPECT_EQ(LabelText("lbTicketMarkup"), QString::fromUtf8(c.markup));
    EXPECT_EQ(LabelText("lbTicketTotal"), QString::fromUtf8(c.total));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QString::fromUtf8(c.vatTitle));
    EXPECT_EQ(LabelText("lbTicketVAT"), QString::fromUtf8(c.vat));
    // No payment is typed, so the change label stays 0.00.
    EXPECT_EQ(LabelText("lbTicketChange"), QStringLiteral("0.00 ₸"));
}

// Worked rows: the default position sums 300, so 12 % shows 300 × 12 / 112 = 32.14. A position
// discount of 50 with a ticket markup of 10 gives 260 with only the markup labelled. A discount of
// 1000 leaves 0.00 while its label shows 1000.00. Prices 1.135 and 1.125 round to 1.14 and 1.12.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketTotals,
    ::testing::Values(TotalsCase{"vat12",
                                 {},
                                 0,
                                 "",
                                 12,
                                 "0.00 ₸",
                                 "0.00 ₸",
                                 "300.00 ₸",
                                 "НДС на позицию 12%",
                                 "32.14 ₸"},
                      TotalsCase{"positionDiscountTicketMarkup",
                                 {.modifier = 0, .modifierText = QStringLiteral("50")},
                                 1,
                                 "10",
                                 vat::kNone,
                                 "0.00 ₸",
                                 "10.00 ₸",
                                 "260.00 ₸",
                                 "Без НДС",
                                 "0.00 ₸"},
                      TotalsCase{"ticketDiscountAboveTotal",
                                 {},
                                 0,
                                 "1000",
                                 0,
                                 "1000.00 ₸",
                                 "0.00 ₸",
                                 "0.00 ₸",
                                 "НДС на позицию 0%",
                                 "0.00 ₸"},
                      // 1.135 and 1.125 tenge: the hundredths go to the even neighbour.
                      TotalsCase{"tieUp",
                                 {.price = QStringLiteral("1.135"), .quantity = 1},
                                 0,
                                 "",
                                 vat::kNone,
                                 "0.00 ₸",
                                 "0.00 ₸",
                                 "1.14 ₸",
                                 "Без НДС",
                                 "0.00 ₸"},
                      TotalsCase{"tieDown",
                                 {.price = QStringLiteral("1.125"), .quantity = 1},
                                 0,
                                 "",
                                 vat::kNone,
                                 "0.00 ₸",
                                 "0.00 ₸",
                                 "1.12 ₸",
                                 "Без НДС",
                                 "0.00 ₸"}),
    [](const auto& info) { return info.param.name; });

// The chosen cash box's shift and connection, aged by the machine's clock, over the totals: the
// fixture has a shift open since 2024, a closed one online, and a cash box offline since 2024.
TEST_F(TicketPage, warnsOverTheTotalsWhenTheCoreWouldRefuseTheChosenCashBox) {
    // Each cash box of the fixture is chosen in turn: the warning shows for boxes 0 and 2 and is
    // hidden for 1.
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    auto* warning = W<QLabel>("lbTicketShiftWarning");
    // Plain text, so whatever the warning carries is not read as markup.
    EXPECT_EQ(warning->textFormat(), Qt::PlainText);
    const struct {
        int box;
        const char* starts;  // nullptr: no warning
    } cases[] = {
        {0, "Смена открыта больше 24 ч"},
        {1, nullptr},
        {2, "Без связи с ОФД больше 72 ч"},
    };
    for (const auto& c : cases) {
        boxes->setCurrentIndex(c.box);
        EXPECT_EQ(warning->isHidden(), c.starts == nullptr) << c.box;
        if (c.starts != nullptr) {
            // Only the start is compared; the age that follows is not checked.
            EXPECT_TRUE(warning->text().startsWith(QString::fromUtf8(c.starts)))
                << c.box << ": " << warning->text().toStdString();
        }
    }
}

// Unit index 1 shows кг. Section index 4 is "Секция 5" and becomes the default section. A position
// markup of 5 takes the total from 300 to 305.
TEST_F(TicketPage, entryShowsItsRecordAndFollowsAChange) {
    ASSERT_TRUE(AddPosition(PositionInput{
        .unit = 1, .section = 4, .vat = 12, .modifier = 1, .modifierText = QStringLiteral("5")}));
    EXPECT_EQ(settings->DefaultTicketFieldsValue.SectionCode, "Секция 5");
    EXPECT_EQ(Entry(0).name, QStringLiteral("Хлеб"));
    EXPECT_EQ(Entry(0).unit, QStringLiteral("кг"));
    EXPECT_EQ(Entry(0).quantityPrice, QStringLiteral("2.00 x 150.00 ₸"));
    EXPECT_EQ(Entry(0).amount, QStringLiteral("300.00 ₸"));
    EXPECT_EQ(Entry(0).markup, QStringLiteral("5.00 ₸"));
    EXPECT_EQ(Entry(0).vatTitle, QStringLiteral("НДС на позицию 12%"));
    EXPECT_EQ(Entry(0).vat, QStringLiteral("32.14 ₸"));
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("305.00 ₸"));

    // The editor opens asynchronously, so the test waits up to 2000 ms for it.
    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnEditPosition"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    EXPECT_EQ(test::Named<QComboBox>(editor, "cbPositionSection")->currentText(),
              QStringLiteral("Секция 5"));
    // The change sets no VAT, section index 9 ("Секция 10") and quantity 3. That gives 3 × 150 =
    // 450, and with the markup of 5 the total becomes 455.
    test::ChooseRate(test::Named<QComboBox>(editor, "cbPositionTax"), vat::kNone);
    test::Named<QComboBox>(editor, "cbPositionSection")->setCurrentIndex(9);
    test::Named<QDoubleSpinBox>(editor, "sbPositionQuantity")->setValue(3);
    test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));

    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Entry(0).vatTitle, QStringLiteral("Без НДС"));
    EXPECT_EQ(Entry(0).vat, QStringLiteral("0.00 ₸"));
    EXPECT_EQ(Entry(0).amount, QStringLiteral("450.00 ₸"));
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("455.00 ₸"));
    EXPECT_EQ(List()->Entries().at(0)->Position().commodity.section_code, "Секция 10");
    EXPECT_EQ(settings->DefaultTicketFieldsValue.SectionCode, "Секция 5")
        << "a change does not move the default section";
}

// Filling the editor and rejecting it adds no position and leaves the default section empty.
TEST_F(TicketPage, cancelledEditorChangesNothing) {
    TfmAddTicketPosition* editor = ClickAddPosition();
    ASSERT_NE(editor, nullptr);
    test::FillEditor(editor, {});
    editor->reject();
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_EQ(settings->DefaultTicketFieldsValue.SectionCode, "");
}

// Sending needs a cash box, an operation, at least one position and some payment text; each is
// taken away in turn.
TEST_F(TicketPage, sendButtonNeedsCashBoxOperationPositionAndAPayment) {
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(0);
    ASSERT_TRUE(AddPosition());
    EXPECT_FALSE(CanSend());
    Type("edTicketCash", QStringLiteral("0"));
    EXPECT_TRUE(CanSend()) << "a payment text that is not empty counts";
    W<QComboBox>("cbOperationType")->setCurrentIndex(-1);
    EXPECT_FALSE(CanSend());
    W<QComboBox>("cbOperationType")->setCurrentIndex(0);
    W<QLineEdit>("edTicketCash")->clear();
    // A mobile payment alone is enough once cash is cleared.
    Type("edTicketMobile", QStringLiteral("5"));
    EXPECT_TRUE(CanSend());
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(-1);
    EXPECT_FALSE(CanSend());
}

// An amount of more whole-tenge digits than the page can hold is marked and keeps the ticket
// from being sent: it must never travel as 0. Other unreadable text is left out as before.
TEST_F(TicketPage, anAmountBeyondRangeIsMarkedAndKeepsTheTicketBack) {
    // Card and modifier texts are checked alike, and each is cleared before the next.
    ComposeReadyTicket();
    for (const char* field : {"edTicketCard", "edTicketModifier"}) {
        SCOPED_TRACE(field);
        // Fifteen whole-tenge digits are out of range: the field takes the error style and sending
        // stops.
        Type(field, QStringLiteral("100000000000000"));
        EXPECT_FALSE(CanSend());
        EXPECT_EQ(StyleNameOf(W<QLineEdit>(field)), QStringLiteral("FieldErrorStyle"));
        // Unreadable but not too long, this counts as 0, the style is cleared and sending is
        // allowed again.
        Type(field, QStringLiteral("1.2.3"));
        EXPECT_TRUE(CanSend());
        EXPECT_TRUE(StyleNameOf(W<QLineEdit>(field)).isEmpty());
        W<QLineEdit>(field)->clear();
    }
}

// Cash 500 and a cash box are set first, so only the positions decide whether sending is possible.
TEST_F(TicketPage, removingPositionsShrinksTheListAndItsGap) {
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(0);
    Type("edTicketCash", QStringLiteral("500"));
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Первый")}));
    // Each entry is 200 high; with one entry there is no separator and the gap stays 0.
    EXPECT_EQ(List()->height(), 200);
    EXPECT_EQ(AddButtonGap(), 0);
    EXPECT_FALSE(List()->Entries().at(0)->HasSeparator());
    // A second entry doubles the height, brings the gap to 24 and gets a separator. Two default
    // positions make 600.
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Второй")}));
    EXPECT_EQ(List()->height(), 400);
    EXPECT_EQ(AddButtonGap(), 24);
    EXPECT_TRUE(List()->Entries().at(1)->HasSeparator());
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("600.00 ₸"));

    // "Отмена" keeps the position.
    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnDeletePosition"));
    auto shown = test::DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Удалить позицию"));
    EXPECT_EQ(shown.text,
              QStringLiteral("Вы действительно хотите удалить данную позицию из чека?"));
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(List()->Count(), 2);

    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnDeletePosition"));
    // Button 1 confirms: the first entry goes and Второй moves up. The gap returns to 0, and the
    // cash of 500 still allows sending.
    test::PressDialogButton(window.get(), 1);
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Entry(0).name, QStringLiteral("Второй"));
    EXPECT_EQ(AddButtonGap(), 0);
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("300.00 ₸"));
    EXPECT_TRUE(CanSend());

    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnDeletePosition"));
    test::PressDialogButton(window.get(), 1);
    // The last removal empties the list to height 0 and disables sending again.
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_EQ(List()->height(), 0);
    EXPECT_EQ(AddButtonGap(), 0);
    EXPECT_FALSE(CanSend());
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("0.00 ₸"));
}

TEST_F(TicketPage, clearingAsksFirstAndResetsToTheDefaults) {
    // The ready ticket is given an operation, 12 %, a markup of 10 and a buyer, so Reset has
    // something to undo in each field.
    ComposeReadyTicket();
    W<QComboBox>("cbOperationType")->setCurrentIndex(0);
    test::ChooseRate(W<QComboBox>("cbTaxationType"), 12);
    W<QComboBox>("cbModifier")->setCurrentIndex(1);
    Type("edTicketModifier", QStringLiteral("10"));
    Type("edTicketBuyerIIN", QStringLiteral("8501013001234"));
    // The buyer field keeps 12 of the 13 digits typed.
    EXPECT_EQ(W<QLineEdit>("edTicketBuyerIIN")->text(), QStringLiteral("850101300123"));
    ASSERT_TRUE(CanSend());

    test::Click(W<QPushButton>("btnClearTicket"));
    const auto shown = test::DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Очистка чека"));
    EXPECT_EQ(shown.text, QStringLiteral("Вы действительно хотите очистить чек?"));
    EXPECT_EQ(shown.captions, (QStringList{QStringLiteral("Отмена"), QStringLiteral("Очистить")}));
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(List()->Count(), 1);
    // Cancelled: the position remains, and the total is still its 300 plus the markup of 10.
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("310.00 ₸"));
    EXPECT_TRUE(CanSend());

    test::Click(W<QPushButton>("btnClearTicket"));
    test::PressDialogButton(window.get(), 1);
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_EQ(W<QComboBox>("cbTicketCashBoxList")->currentIndex(), 0) << "the cash box stays";
    // The operation returns to index 2, the Продажа of a first opening, and the modifier returns
    // to index 0.
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentIndex(), 2);
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("Без НДС"));
    EXPECT_EQ(W<QComboBox>("cbModifier")->currentIndex(), 0);
    for (const char* field :
         {"edTicketModifier", "edTicketCash", "edTicketCard", "edTicketMobile", "edTicketBuyerIIN"})
        EXPECT_TRUE(W<QLineEdit>(field)->text().isEmpty()) << field;
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(LabelText("lbTicketMarkup"), QStringLiteral("0.00 ₸"));
    EXPECT_FALSE(CanSend());
}

// Defaults that a damaged or fresh settings file gives: no operation chosen, the taxation shows
// what the ticket is computed with, and nothing fails.
class TicketPageWithoutDefaults : public TicketPage {
protected:
    // An operation index of 7 and a taxation index of -1, which no entry matches.
    void PrepareSettings(TSettings& file) override {
        file.DefaultTicketFieldsValue.OperationType = 7;
        file.DefaultTicketFieldsValue.TaxationType = -1;
    }
};

TEST_F(TicketPageWithoutDefaults, resetLeavesAnUnknownOperationUnchosenAndTaxesAsBezNds) {
    // No cash box is chosen and the operation stays unchosen, while taxation falls back to index
    // 0, Без НДС.
    EXPECT_EQ(W<QComboBox>("cbTicketCashBoxList")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentIndex(), 0);
    // A 112 position is then computed without VAT, as the title says.
    ASSERT_TRUE(AddPosition(PositionInput{.price = QStringLiteral("112"), .quantity = 1}));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QStringLiteral("Без НДС"));
    EXPECT_EQ(LabelText("lbTicketVAT"), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("112.00 ₸"));
}

// The VAT rates the page offers follow the day of the document and its operation: a return
// also offers the rates of earlier days, which the sale it returns may carry.
class TicketPageRates : public TicketPage {
protected:
    // Replaces the page's clock with a fixed moment, so the offered rates follow that moment.
    void ShowDay(DateTime moment) {
        page->SetClock([moment] { return moment; });
    }
    QStringList Offered() const { return test::EntryTexts(W<QComboBox>("cbTaxationType")); }
};

// Index 2 is a sale and 3 its return. In the first case both lists match. Later, the return list
// is the sale list followed by the rates the sale no longer offers: 12, and then 5 as well.
TEST_F(TicketPageRates, offeredByTheDayAndTheOperation) {
    const QString none = QStringLiteral("Без НДС"), zero = QStringLiteral("НДС 0%"),
                  r16 = QStringLiteral("НДС 16%"), r12 = QStringLiteral("НДС 12%"),
                  r10 = QStringLiteral("НДС 10%"), r5 = QStringLiteral("НДС 5%");
    const struct {
        DateTime moment;
        QStringList sale;
        QStringList saleReturn;
    } cases[] = {
        {MakeDateTime(2025, 12, 31, 23, 59), {none, zero, r12}, {none, zero, r12}},
        {MakeDateTime(2026, 1, 1, 0, 0),
         {none, zero, r16, r10, r5},
         {none, zero, r16, r10, r5, r12}},
        {MakeDateTime(2027, 1, 5, 10, 0), {none, zero, r16, r10}, {none, zero, r16, r10, r12, r5}},
    };
    auto* operation = W<QComboBox>("cbOperationType");
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatLocal(c.moment));
        ShowDay(c.moment);
        operation->setCurrentIndex(2);
        EXPECT_EQ(Offered(), c.sale);
        operation->setCurrentIndex(3);
        EXPECT_EQ(Offered(), c.saleReturn);
        // The position editor offers what the page offers.
        TfmAddTicketPosition* editor = ClickAddPosition();
        ASSERT_NE(editor, nullptr);
        // The return is still selected when the editor opens, so its list is the return's.
        EXPECT_EQ(test::EntryTexts(test::Named<QComboBox>(editor, "cbPositionTax")), c.saleReturn);
        // Each editor is closed and awaited before the next moment.
        editor->reject();
        ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    }
}

TEST_F(TicketPageRates, aRateNoLongerOfferedGivesWayToTheStandardRate) {
    ShowDay(test::Day2026());
    auto* taxation = W<QComboBox>("cbTaxationType");
    W<QComboBox>("cbOperationType")->setCurrentIndex(3);
    test::ChooseRate(taxation, 12);
    ASSERT_TRUE(AddPosition(PositionInput{.price = QStringLiteral("112"), .quantity = 1}));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QStringLiteral("НДС на позицию 12%"));
    // At 12 %, a VAT-inclusive 112 carries 112 × 12 / 112 = 12.00.
    EXPECT_EQ(LabelText("lbTicketVAT"), QStringLiteral("12.00 ₸"));
    W<QComboBox>("cbOperationType")->setCurrentIndex(2);  // a sale of 2026 cannot carry 12 %
    // The fallback is the 16 % standard rate, not the first entry, and the VAT is recomputed with
    // it.
    EXPECT_EQ(taxation->currentText(), QStringLiteral("НДС 16%"));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QStringLiteral("НДС на позицию 16%"));
    EXPECT_EQ(LabelText("lbTicketVAT"), QStringLiteral("15.45 ₸"));  // 112 x 16 / 116
    test::ChooseRate(taxation, 5);
    W<QComboBox>("cbOperationType")->setCurrentIndex(3);
    EXPECT_EQ(taxation->currentText(), QStringLiteral("НДС 5%")) << "still offered: kept";
}

// A return of a sale of 2025 loaded in 2026 keeps 12 % on the ticket and on every position; the
// editor shows it as the position's rate.
TEST_F(TicketPageRates, aReturnKeepsTheRateOfItsSale) {
    // The prefill is a return at 12 %, loaded on a day whose sales no longer offer 12 %.
    ShowDay(test::Day2026());
    tickets::TTicketPrefill prefill;
    prefill.kkmOfdId = 48213;
    prefill.operation = TOperationTypeEnum::OPERATION_SELL_RETURN;
    prefill.taxationRate = 12;
    TSimpleItem milk;
    milk.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
    milk.commodity.name = "Сүт / Молоко";
    milk.commodity.section_code = "Секция 1";
    milk.commodity.quantity = 1;
    milk.commodity.price = 448;
    milk.commodity.sum = 448;
    milk.commodity.measure_unit_code = "796";
    // The position's tax entry is 448 × 12 / 112 = 48, which the page then shows.
    milk.commodity.taxes = {TSimpleTax{tickets::kVatTaxationType, 12, 48, true}};
    prefill.positions = {milk};
    prefill.cash = "448";
    page->LoadTicket(prefill);

    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("НДС 12%"));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QStringLiteral("НДС на позицию 12%"));
    EXPECT_EQ(LabelText("lbTicketVAT"), QStringLiteral("48.00 ₸"));
    EXPECT_EQ(Entry(0).vatTitle, QStringLiteral("НДС на позицию 12%"));
    EXPECT_EQ(Entry(0).vat, QStringLiteral("48.00 ₸"));

    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnEditPosition"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    EXPECT_EQ(test::Named<QComboBox>(editor, "cbPositionTax")->currentText(),
              QStringLiteral("НДС 12%"));
    // Confirming the editor unchanged keeps 12 % in the position's tax entry.
    test::Click(test::Named<QPushButton>(editor, "btnPositionConfirm"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(tickets::RateOf(List()->Entries().at(0)->Position().commodity.taxes), 12);
}

// A settings file of an older version remembers "НДС 12%" by its index: in 2026 that is the
// standard rate, 16 %.
class TicketPageOlderSettings : public TicketPage {
protected:
    // Base settings first, then taxation index 2. On Day2026, index 2 of the offered list is 16 %,
    // so a VAT-inclusive 116 carries 16.00.
    void PrepareSettings(TSettings& file) override {
        TicketPage::PrepareSettings(file);
        file.DefaultTicketFieldsValue.TaxationType = 2;
    }
    DateTime Today() const override { return test::Day2026(); }
};

TEST_F(TicketPageOlderSettings, theirTwelvePercentIsTheStandardRateOfTheDay) {
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("НДС 16%"));
    ASSERT_TRUE(AddPosition(PositionInput{.price = QStringLiteral("116"), .quantity = 1}));
    EXPECT_EQ(LabelText("lbTicketVAT"), QStringLiteral("16.00 ₸"));
}

}  // namespace
}  // namespace tellary
