// The position editor on its own: its opening state, the amounts as they are typed, the confirm
// rule, the prefill of a changed position and the help texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "core/settings.h"
#include "core/vat_rates.h"
#include "ticket_test_support.h"
#include "tickets/add_ticket_position.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

using test::Named;
using test::PositionInput;

// Each test gets a new editor, built on settings in a temporary folder and offered the VAT choices
// of SaleOf2026.
class PositionEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the editor is made, because the editor reads the default section when it is
        // built; the opening test expects "Секция 3" chosen.
        settings.DefaultTicketFieldsValue.SectionCode = "Секция 3";
        editor = std::make_unique<TfmAddTicketPosition>(settings, SaleOf2026());
    }

    // What a sale of 2026 offers: no VAT, 0 % and the rates in force, highest first.
    static std::vector<int> SaleOf2026() { return vat::Choices({2026, 3, 2}, false); }

    // Finds the editor's child widget of type T by its object name, as the form names it.
    template <typename T>
    T* W(const char* name) const {
        return Named<T>(editor.get(), name);
    }
    QString Label(const char* name) const { return W<QLabel>(name)->text(); }
    bool CanConfirm() const { return W<QPushButton>("btnPositionConfirm")->isEnabled(); }
    // The field is cleared first, so that it ends up holding `text` and not old text with `text`
    // added.
    void Type(const char* name, const QString& text) {
        W<QLineEdit>(name)->clear();
        test::TypeText(W<QLineEdit>(name), text);
    }

    // Declared before settings, and so made first, because settings is built on this folder's
    // path.
    test::TempSettings files;
    TSettings settings{files.path()};
    std::unique_ptr<TfmAddTicketPosition> editor;
};

TEST_F(PositionEditor, opensEmptyWithTheDefaultSectionAndCannotConfirm) {
    EXPECT_EQ(editor->size(), QSize(480, 568));
    EXPECT_EQ(W<QComboBox>("cbPositionUnit")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("cbPositionUnit")->count(), 33);
    EXPECT_EQ(W<QComboBox>("cbPositionSection")->count(), 32);
    EXPECT_EQ(W<QComboBox>("cbPositionSection")->currentText(), QStringLiteral("Секция 3"));
    EXPECT_EQ(W<QDoubleSpinBox>("sbPositionQuantity")->value(), 0);
    EXPECT_EQ(W<QDoubleSpinBox>("sbPositionQuantity")->text(), QStringLiteral("0.0"));
    EXPECT_EQ(W<QComboBox>("cbPositionTax")->currentText(), QStringLiteral("Без НДС"));
    EXPECT_EQ(W<QComboBox>("cbPositionModifier")->currentText(), QStringLiteral("Скидка в тенге"));
    EXPECT_EQ(Label("lbPositionVATTitle"), QStringLiteral("Без НДС"));
    EXPECT_EQ(W<QPushButton>("btnPositionConfirm")->text(), QStringLiteral("Добавить позицию"));
    EXPECT_EQ(W<QLineEdit>("edPositionName")->accessibleName(),
              QStringLiteral("Наименование позиции"));
    EXPECT_EQ(W<QDoubleSpinBox>("sbPositionQuantity")->accessibleName(),
              QStringLiteral("Количество"));
    EXPECT_FALSE(CanConfirm());
}

// The default PositionInput gives 2 × 150 = 300 ₸. PositionAmount counts ten-thousandths, so 300 ₸
// is 3000000.
TEST_F(PositionEditor, amountFollowsPriceAndQuantityAndEnablesConfirm) {
    test::FillEditor(editor.get(), PositionInput{});
    EXPECT_EQ(Label("lbPositionAmount"), QStringLiteral("300.00 ₸"));
    EXPECT_EQ(Label("lbPositionQuantityPrice"), QStringLiteral("2.00 x 150.00 ₸"));
    EXPECT_EQ(editor->PositionAmount(), 300 * 10000);
    EXPECT_TRUE(CanConfirm());

    // With no quantity there is no position, so confirm turns off and the amount drops to 0.
    W<QDoubleSpinBox>("sbPositionQuantity")->setValue(0);
    EXPECT_FALSE(CanConfirm());
    EXPECT_EQ(Label("lbPositionAmount"), QStringLiteral("0.00 ₸"));
}

// The clicks +, +, − give 0 + 1 + 1 − 1 = 1.
TEST_F(PositionEditor, quantityStepsByOneAndIgnoresTheWheelUnlessFocused) {
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    auto* quantity = W<QDoubleSpinBox>("sbPositionQuantity");
    test::Click(W<QPushButton>("btnPositionQuantityPlus"));
    test::Click(W<QPushButton>("btnPositionQuantityPlus"));
    test::Click(W<QPushButton>("btnPositionQuantityMinus"));
    EXPECT_EQ(quantity->value(), 1);
    EXPECT_EQ(quantity->text(), QStringLiteral("1.0"));
    // Focus is moved away first. The wheel event below is one notch (120) upward, sent to the
    // quantity while it is not focused.
    W<QLineEdit>("edPositionName")->setFocus();
    const QPoint centre = quantity->rect().center();
    QWheelEvent wheel(centre, quantity->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(quantity, &wheel);
    EXPECT_EQ(quantity->value(), 1) << "scrolling the window leaves the quantity alone";
}

TEST_F(PositionEditor, enterConfirmsACompletePositionOnly) {
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    QSignalSpy finished(editor.get(), &QDialog::finished);
    W<QLineEdit>("edPositionName")->setFocus();
    // Enter on an empty form must neither accept the dialog nor open a help box.
    QTest::keyClick(W<QLineEdit>("edPositionName"), Qt::Key_Return);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(test::DialogOf(editor.get()).visible) << "no help opens on Enter";
    test::FillEditor(editor.get(), PositionInput{});
    QTest::keyClick(W<QLineEdit>("edPositionPrice"), Qt::Key_Return);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
}

// A price of 0 still allows confirm, unlike a quantity of 0.
TEST_F(PositionEditor, zeroPriceIsAPrice) {
    test::FillEditor(editor.get(), PositionInput{.price = QStringLiteral("0")});
    EXPECT_TRUE(CanConfirm());
    EXPECT_EQ(Label("lbPositionAmount"), QStringLiteral("0.00 ₸"));
}

TEST_F(PositionEditor, offersTheRatesOfTheDocumentByRate) {
    auto* tax = W<QComboBox>("cbPositionTax");
    EXPECT_EQ(
        test::EntryTexts(tax),
        (QStringList{QStringLiteral("Без НДС"), QStringLiteral("НДС 0%"), QStringLiteral("НДС 16%"),
                     QStringLiteral("НДС 10%"), QStringLiteral("НДС 5%")}));
    // The rates are chosen in an order different from the list's, so each one is found by its rate
    // and not by its place. vat::kNone stands for "Без НДС".
    for (const int rate : {5, 16, 0, 10, vat::kNone}) {
        test::ChooseRate(tax, rate);
        EXPECT_EQ(editor->Result().vatRate, rate);
    }
}

// The VAT is the part already inside the price: 116 × 16 / 116 = 16.00, and 232 gives 32.00.
TEST_F(PositionEditor, vatLineFollowsTheTaxChoiceAndTheAmount) {
    test::FillEditor(editor.get(),
                     PositionInput{.price = QStringLiteral("116"), .quantity = 1, .vat = 16});
    EXPECT_EQ(Label("lbPositionVATTitle"), QStringLiteral("НДС на позицию 16%"));
    EXPECT_EQ(Label("lbPositionVAT"), QStringLiteral("16.00 ₸"));
    // The tax choice stays; a new price moves the VAT with it.
    Type("edPositionPrice", QStringLiteral("232"));
    EXPECT_EQ(Label("lbPositionVAT"), QStringLiteral("32.00 ₸"));
    test::ChooseRate(W<QComboBox>("cbPositionTax"), 5);
    EXPECT_EQ(Label("lbPositionVATTitle"), QStringLiteral("НДС на позицию 5%"));
    // 232 × 5 / 105 = 11.047…, shown rounded to 11.05.
    EXPECT_EQ(Label("lbPositionVAT"), QStringLiteral("11.05 ₸"));  // 232 x 5 / 105
    test::ChooseRate(W<QComboBox>("cbPositionTax"), 0);
    EXPECT_EQ(Label("lbPositionVATTitle"), QStringLiteral("НДС на позицию 0%"));
    EXPECT_EQ(Label("lbPositionVAT"), QStringLiteral("0.00 ₸"));
}

// The same typed 10 moves from discount to markup when the choice changes to index 1.
TEST_F(PositionEditor, modifierChoiceSwapsDiscountAndMarkupWithoutRetyping) {
    Type("edPositionModifier", QStringLiteral("10"));
    EXPECT_EQ(Label("lbPositionDiscount"), QStringLiteral("10.00 ₸"));
    EXPECT_EQ(Label("lbPositionMarkup"), QStringLiteral("0.00 ₸"));
    W<QComboBox>("cbPositionModifier")->setCurrentIndex(1);
    EXPECT_EQ(Label("lbPositionDiscount"), QStringLiteral("0.00 ₸"));
    EXPECT_EQ(Label("lbPositionMarkup"), QStringLiteral("10.00 ₸"));
}

// The first two texts pass the field's filter but are not numbers, and the third is too large to
// accept. Each case starts from a full form, and typing "15" must lift both the block and the
// error style.
TEST_F(PositionEditor, textsThatAreNoNumberKeepConfirmDisabledAndAreMarked) {
    struct Case {
        const char* field;
        const char* text;
    };
    for (const Case c : {Case{"edPositionPrice", "1.2.3"}, Case{"edPositionModifier", "5..0"},
                         Case{"edPositionPrice", "99999999999999999"}}) {
        SCOPED_TRACE(c.field);
        test::FillEditor(editor.get(), PositionInput{});
        ASSERT_TRUE(CanConfirm());
        Type(c.field, QString::fromLatin1(c.text));
        EXPECT_FALSE(CanConfirm());
        EXPECT_EQ(StyleNameOf(W<QLineEdit>(c.field)), QStringLiteral("FieldErrorStyle"));
        Type(c.field, QStringLiteral("15"));
        EXPECT_TRUE(CanConfirm());
        EXPECT_EQ(StyleNameOf(W<QLineEdit>(c.field)), QString());
    }
}

TEST_F(PositionEditor, filterAdmitsDigitsAndPointOnly) {
    // Letters, the comma and the minus are dropped, so "1a2,5.-5" keeps 1, 2, 5, ".", 5 and
    // becomes "125.5".
    Type("edPositionPrice", QStringLiteral("1a2,5.-5"));
    EXPECT_EQ(W<QLineEdit>("edPositionPrice")->text(), QStringLiteral("125.5"));
}

TEST_F(PositionEditor, changedPositionIsPrefilledFromItsRecord) {
    struct Case {
        double price;
        const char* priceText;
    };
    // A whole price is shown without decimals ("1500") and a fractional one as typed ("12.5"). A
    // new editor is made for each case, so no earlier load carries over.
    for (const Case c : {Case{1500, "1500"}, Case{12.5, "12.5"}}) {
        SCOPED_TRACE(c.priceText);
        editor = std::make_unique<TfmAddTicketPosition>(settings, SaleOf2026());
        TSimpleItem item;
        item.commodity.name = "Сахар";
        item.commodity.section_code = "Секция 7";
        item.commodity.price = c.price;
        item.commodity.quantity = 2;
        // Price × quantity would be 3000 or 25, but the editor shows the stored 2999.50, which is
        // 29995000 in ten-thousandths.
        item.commodity.sum = 2999.5;  // the position's own amount, not price x quantity
        // The test expects unit code "116" to show as "Килограмм".
        item.commodity.measure_unit_code = "116";
        item.commodity.excise_stamp = "MARK-1";
        item.commodity.physical_label = "STAMP-1";
        item.commodity.taxes.push_back({101, 12, 321.3839, true});
        item.discount.sum = 5;
        item.markup.sum = 7.25;
        editor->LoadPosition(item);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Изменить позицию"));
        EXPECT_EQ(W<QLabel>("lbPositionTitle")->text(), QStringLiteral("Изменить позицию"));
        EXPECT_EQ(W<QPushButton>("btnPositionConfirm")->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(W<QLineEdit>("edPositionPrice")->text(), QString::fromLatin1(c.priceText));
        EXPECT_EQ(W<QLineEdit>("edPositionMarking")->text(), QStringLiteral("MARK-1"));
        EXPECT_EQ(W<QLineEdit>("edPositionExciseStamp")->text(), QStringLiteral("STAMP-1"));
        EXPECT_EQ(W<QComboBox>("cbPositionSection")->currentText(), QStringLiteral("Секция 7"));
        EXPECT_EQ(W<QComboBox>("cbPositionUnit")->currentText(), QStringLiteral("Килограмм"));
        // 12 % is no longer offered, but it is this position's rate (a sale of 2025 returned).
        EXPECT_EQ(W<QComboBox>("cbPositionTax")->currentText(), QStringLiteral("НДС 12%"));
        EXPECT_EQ(Label("lbPositionVATTitle"), QStringLiteral("НДС на позицию 12%"));
        EXPECT_EQ(editor->Result().vatRate, 12);
        // A position with both modifiers keeps the markup.
        EXPECT_EQ(W<QComboBox>("cbPositionModifier")->currentIndex(), 1);
        EXPECT_EQ(W<QLineEdit>("edPositionModifier")->text(), QStringLiteral("7.25"));
        EXPECT_EQ(Label("lbPositionAmount"), QStringLiteral("2999.50 ₸"));
        EXPECT_EQ(editor->PositionAmount(), 29995000);
        EXPECT_TRUE(CanConfirm());
    }
}

// A stored section that is not among the 32 offered leaves the section unchosen, so confirm stays
// off until one is picked. Index 0 is "Секция 1".
TEST_F(PositionEditor, storedSectionOutsideTheListOpensUnchosen) {
    TSimpleItem item;
    item.commodity.name = "Хлеб";
    item.commodity.section_code = "Секция 40";
    item.commodity.price = 150;
    item.commodity.quantity = 2;
    item.commodity.sum = 300;
    item.commodity.measure_unit_code = "796";
    editor->LoadPosition(item);
    EXPECT_EQ(W<QComboBox>("cbPositionSection")->currentIndex(), -1);
    EXPECT_FALSE(CanConfirm());
    W<QComboBox>("cbPositionSection")->setCurrentIndex(0);
    EXPECT_TRUE(CanConfirm());
    EXPECT_EQ(editor->Result().sectionCode, "Секция 1");
}

// A help button opens its dialog with the field's title and explanation, which Enter never does.
TEST_F(PositionEditor, helpButtonsExplainTheirFields) {
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    test::Click(W<QPushButton>("btnHelpPositionBarcode"));
    const auto shown = test::DialogOf(editor.get());
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.title, QStringLiteral("Баракод"));
    EXPECT_EQ(
        shown.text,
        QStringLiteral("Введите или отсканируйте баркод товара для его идентификации в системе"));
}

}  // namespace
}  // namespace tellary
