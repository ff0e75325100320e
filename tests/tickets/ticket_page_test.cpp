// The ticket page in the window: its first opening, positions added, changed and removed
// through the editor, the totals it shows, when "Сформировать чек" is enabled, and Reset.

#include "tickets/ticket_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QTest>

#include "ticket_test_support.h"
#include "tickets/add_ticket_position.h"
#include "tickets/position_list.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

using test::PositionInput;
using test::TicketPageTest;

class TicketPage : public TicketPageTest {
protected:
    TTicketPositionList* List() const { return W<TTicketPositionList>("lbxTicketsList"); }
    int AddButtonGap() const {
        return W<QWidget>("layAddTicketPosition")->layout()->contentsMargins().top();
    }
    bool CanSend() const { return W<QPushButton>("btnBuildTicket")->isEnabled(); }
    const TTicketPositionEntry::TShown& Entry(int index) const {
        return List()->Entries().at(index)->Shown();
    }
};

TEST_F(TicketPage, firstOpeningLoadsTheCashBoxesAndTakesTheDefaults) {
    auto* boxes = W<QComboBox>("cbTicketCashBoxList");
    EXPECT_EQ(boxes->count(), 3);
    EXPECT_EQ(boxes->currentIndex(), 2) << "the cash box of the last ticket";
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentText(), QStringLiteral("Продажа"));
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentText(), QStringLiteral("Без НДС"));
    EXPECT_EQ(W<QComboBox>("cbModifier")->currentText(), QStringLiteral("Скидка в тенге"));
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
    QTest::qWait(50);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(List()->Count(), 1);
}

struct TotalsCase {
    const char* name;
    PositionInput position;
    int modifier;
    const char* modifierText;
    int taxation;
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
    W<QComboBox>("cbTaxationType")->setCurrentIndex(c.taxation);
    EXPECT_EQ(LabelText("lbTicketDiscount"), QString::fromUtf8(c.discount));
    EXPECT_EQ(LabelText("lbTicketMarkup"), QString::fromUtf8(c.markup));
    EXPECT_EQ(LabelText("lbTicketTotal"), QString::fromUtf8(c.total));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QString::fromUtf8(c.vatTitle));
    EXPECT_EQ(LabelText("lbTicketVAT"), QString::fromUtf8(c.vat));
    EXPECT_EQ(LabelText("lbTicketChange"), QStringLiteral("0.00 ₸"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TicketTotals,
    ::testing::Values(
        TotalsCase{
            "vat12", {}, 0, "", 2, "0.00 ₸", "0.00 ₸", "300.00 ₸", "НДС на позицию 12%", "32.14 ₸"},
        TotalsCase{"positionDiscountTicketMarkup",
                   {.modifier = 0, .modifierText = QStringLiteral("50")},
                   1,
                   "10",
                   0,
                   "0.00 ₸",
                   "10.00 ₸",
                   "260.00 ₸",
                   "Без НДС",
                   "0.00 ₸"},
        TotalsCase{"ticketDiscountAboveTotal",
                   {},
                   0,
                   "1000",
                   1,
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
                   0,
                   "0.00 ₸",
                   "0.00 ₸",
                   "1.14 ₸",
                   "Без НДС",
                   "0.00 ₸"},
        TotalsCase{"tieDown",
                   {.price = QStringLiteral("1.125"), .quantity = 1},
                   0,
                   "",
                   0,
                   "0.00 ₸",
                   "0.00 ₸",
                   "1.12 ₸",
                   "Без НДС",
                   "0.00 ₸"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TicketPage, entryShowsItsRecordAndFollowsAChange) {
    ASSERT_TRUE(AddPosition(PositionInput{
        .unit = 1, .section = 4, .tax = 2, .modifier = 1, .modifierText = QStringLiteral("5")}));
    EXPECT_EQ(settings->DefaultTicketFieldsValue.SectionCode, "Секция 5");
    EXPECT_EQ(Entry(0).name, QStringLiteral("Хлеб"));
    EXPECT_EQ(Entry(0).unit, QStringLiteral("кг"));
    EXPECT_EQ(Entry(0).quantityPrice, QStringLiteral("2.00 x 150.00 ₸"));
    EXPECT_EQ(Entry(0).amount, QStringLiteral("300.00 ₸"));
    EXPECT_EQ(Entry(0).markup, QStringLiteral("5.00 ₸"));
    EXPECT_EQ(Entry(0).vatTitle, QStringLiteral("НДС на позицию 12%"));
    EXPECT_EQ(Entry(0).vat, QStringLiteral("32.14 ₸"));
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("305.00 ₸"));

    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnEditPosition"));
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() != nullptr; }, 2000));
    TfmAddTicketPosition* editor = OpenEditor();
    EXPECT_EQ(test::Named<QComboBox>(editor, "cbPositionSection")->currentText(),
              QStringLiteral("Секция 5"));
    test::Named<QComboBox>(editor, "cbPositionTax")->setCurrentIndex(0);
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

TEST_F(TicketPage, cancelledEditorChangesNothing) {
    TfmAddTicketPosition* editor = ClickAddPosition();
    ASSERT_NE(editor, nullptr);
    test::FillEditor(editor, {});
    editor->reject();
    ASSERT_TRUE(test::WaitUntil([&] { return OpenEditor() == nullptr; }, 2000));
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_EQ(settings->DefaultTicketFieldsValue.SectionCode, "");
}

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
    Type("edTicketMobile", QStringLiteral("5"));
    EXPECT_TRUE(CanSend());
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(-1);
    EXPECT_FALSE(CanSend());
}

// An amount of more whole-tenge digits than the page can hold is marked and keeps the ticket
// from being sent: it must never travel as 0. Other unreadable text is left out as before.
TEST_F(TicketPage, anAmountBeyondRangeIsMarkedAndKeepsTheTicketBack) {
    ComposeReadyTicket();
    for (const char* field : {"edTicketCard", "edTicketModifier"}) {
        SCOPED_TRACE(field);
        Type(field, QStringLiteral("100000000000000"));
        EXPECT_FALSE(CanSend());
        EXPECT_EQ(StyleNameOf(W<QLineEdit>(field)), QStringLiteral("FieldErrorStyle"));
        Type(field, QStringLiteral("1.2.3"));
        EXPECT_TRUE(CanSend());
        EXPECT_TRUE(StyleNameOf(W<QLineEdit>(field)).isEmpty());
        W<QLineEdit>(field)->clear();
    }
}

TEST_F(TicketPage, removingPositionsShrinksTheListAndItsGap) {
    W<QComboBox>("cbTicketCashBoxList")->setCurrentIndex(0);
    Type("edTicketCash", QStringLiteral("500"));
    ASSERT_TRUE(AddPosition(PositionInput{.name = QStringLiteral("Первый")}));
    EXPECT_EQ(List()->height(), 200);
    EXPECT_EQ(AddButtonGap(), 0);
    EXPECT_FALSE(List()->Entries().at(0)->HasSeparator());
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
    test::PressDialogButton(window.get(), 1);
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(Entry(0).name, QStringLiteral("Второй"));
    EXPECT_EQ(AddButtonGap(), 0);
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("300.00 ₸"));
    EXPECT_TRUE(CanSend());

    test::Click(test::Named<QPushButton>(List()->Entries().at(0), "btnDeletePosition"));
    test::PressDialogButton(window.get(), 1);
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_EQ(List()->height(), 0);
    EXPECT_EQ(AddButtonGap(), 0);
    EXPECT_FALSE(CanSend());
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("0.00 ₸"));
}

TEST_F(TicketPage, clearingAsksFirstAndResetsToTheDefaults) {
    ComposeReadyTicket();
    W<QComboBox>("cbOperationType")->setCurrentIndex(0);
    W<QComboBox>("cbTaxationType")->setCurrentIndex(2);
    W<QComboBox>("cbModifier")->setCurrentIndex(1);
    Type("edTicketModifier", QStringLiteral("10"));
    Type("edTicketBuyerIIN", QStringLiteral("8501013001234"));
    EXPECT_EQ(W<QLineEdit>("edTicketBuyerIIN")->text(), QStringLiteral("850101300123"));
    ASSERT_TRUE(CanSend());

    test::Click(W<QPushButton>("btnClearTicket"));
    const auto shown = test::DialogOf(window.get());
    EXPECT_EQ(shown.title, QStringLiteral("Очистка чека"));
    EXPECT_EQ(shown.text, QStringLiteral("Вы действительно хотите очистить чек?"));
    EXPECT_EQ(shown.captions, (QStringList{QStringLiteral("Отмена"), QStringLiteral("Очистить")}));
    test::PressDialogButton(window.get(), 0);
    EXPECT_EQ(List()->Count(), 1);
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("310.00 ₸"));
    EXPECT_TRUE(CanSend());

    test::Click(W<QPushButton>("btnClearTicket"));
    test::PressDialogButton(window.get(), 1);
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_EQ(W<QComboBox>("cbTicketCashBoxList")->currentIndex(), 0) << "the cash box stays";
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentIndex(), 2);
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentIndex(), 0);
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
    void PrepareSettings(TSettings& file) override {
        file.DefaultTicketFieldsValue.OperationType = 7;
        file.DefaultTicketFieldsValue.TaxationType = -1;
    }
};

TEST_F(TicketPageWithoutDefaults, resetLeavesAnUnknownOperationUnchosenAndTaxesAsBezNds) {
    EXPECT_EQ(W<QComboBox>("cbTicketCashBoxList")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("cbOperationType")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("cbTaxationType")->currentIndex(), 0);
    ASSERT_TRUE(AddPosition(PositionInput{.price = QStringLiteral("112"), .quantity = 1}));
    EXPECT_EQ(LabelText("lbTicketVATTitle"), QStringLiteral("Без НДС"));
    EXPECT_EQ(LabelText("lbTicketVAT"), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(LabelText("lbTicketTotal"), QStringLiteral("112.00 ₸"));
}

}  // namespace
}  // namespace tellary
