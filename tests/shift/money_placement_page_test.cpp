// The money placement page against a scripted core: the sum as the request carries it, when
// "Подтвердить" may be pressed, the slip of the operation that was asked for, the help text and a
// cash operation that is never sent twice.

#include "shift/money_placement_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "documents/dm_report.h"
#include "fiscal/extended_response.h"
#include "shift_page_fixture.h"
#include "ui/style_book.h"
#include "ui/wait_layout.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using proto::report::TMoneyPlacementRequest;
using test::DialogOf;

// Every test here starts on the money placement page with its cash-box list loaded. A deposit
// reply is already scripted for /MoneyPlacement, so any confirm gets an answer unless a test
// scripts another reply afterwards.
class MoneyPlacementPageTest : public test::ShiftPageTest {
protected:
    void SetUp() override {
        ShiftPageTest::SetUp();
        server.Script("/MoneyPlacement",
                      {200, test::FixtureText("money_placement_deposit_reply.json")});
        // OpenPage waits for one finished call, the cash-box list load, so the combo box is filled
        // before any test picks index 0.
        OpenPage(TNavEntryId::MoneyPlacement);
    }
    QLineEdit* Sum() { return Find<QLineEdit>("edMoneyPlacementSum"); }
    bool ConfirmEnabled() { return Find<QPushButton>("btnMoneyPlacement")->isEnabled(); }
    // Fill picks the first cash box and checks the given operation. It clears the field and types
    // the sum key by key, so the field's input filter and change handlers run as they would for a
    // user. Clearing first lets a loop retype over the previous case.
    void Fill(const char* operation, const QString& sum) {
        ChooseCashBox("cbMoneyPlacementCashBoxList", 0);
        Find<QRadioButton>(operation)->setChecked(true);
        Sum()->clear();
        QTest::keyClicks(Sum(), sum);
    }
};

// The table pins down how typed text becomes the sum. "12.34565" gives 12.3456 and "0.00005" gives
// 0, so digits past the fourth decimal are dropped, not rounded up. Text that reads as no number
// at all, such as ".", "" or "1.2.3", gives 0.
TEST(MoneyPlacementSum, readsTheTypedTextToFourDecimals) {
    struct Case {
        const char* text;
        double sum;
    };
    const Case cases[] = {
        {"1500.5", 1500.5}, {"1500", 1500},        {".", 0},     {"", 0},
        {"0.5", 0.5},       {"12.34565", 12.3456}, {"1.2.3", 0}, {"0.00005", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyPlacementSum(c.text), c.sum) << c.text;
}

// Each case is confirmed as a withdrawal (operation 1). The body must hold exactly four keys: the
// id of the cash box at index 0, the PIN from the settings, the operation, and the sum as a JSON
// number rather than a string. For example, "." goes out as 0.
TEST_F(MoneyPlacementPageTest, theTypedSumTravelsAsANumber) {
    struct Case {
        const char* typed;
        double sent;
    };
    for (const Case& c : {Case{"1500.5", 1500.5}, Case{"1500", 1500}, Case{".", 0}}) {
        SCOPED_TRACE(c.typed);
        Fill("rbMoneyPlacementWithDrawal", QString::fromUtf8(c.typed));
        Click("btnMoneyPlacement");
        ASSERT_TRUE(WaitCalls(1));
        const json::Json body = LastBody("/MoneyPlacement");
        EXPECT_EQ(body.at("kkm_ofd_id"), 48213);
        EXPECT_EQ(body.at("pin"), "1234");
        EXPECT_EQ(body.at("operation"), 1);
        ASSERT_TRUE(body.at("sum").is_number());
        EXPECT_EQ(body.at("sum").get<double>(), c.sent);
        EXPECT_EQ(body.size(), 4u);
        // Param looks at the query string; an empty result there means the PIN was not duplicated
        // outside the body.
        EXPECT_FALSE(server.LastRequest().Param("pin")) << "the PIN travels in the body";
        // Closing the slip before the next case leaves at most one viewer under the window, so
        // Viewer() finds this case's slip and no earlier one.
        CloseViewer();
        EXPECT_EQ(Sum()->text(), QString::fromUtf8(c.typed)) << "the entries stay";
    }
}

// The confirm button follows three conditions: a chosen cash box, a checked operation and
// non-empty sum text. The clear action inside the field shows only while there is text.
TEST_F(MoneyPlacementPageTest, confirmNeedsACashBoxAnOperationAndASum) {
    auto* clear = Sum()->findChild<QAction*>(QStringLiteral("btnMoneyPlacementSumClear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(Sum()->placeholderText(), QStringLiteral("0"));
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(ConfirmEnabled());
    ChooseCashBox("cbMoneyPlacementCashBoxList", 0);
    Find<QRadioButton>("rbMoneyPlacementDeposit")->setChecked(true);
    EXPECT_FALSE(ConfirmEnabled()) << "an empty sum";
    QTest::keyClicks(Sum(), QStringLiteral("7"));
    EXPECT_TRUE(ConfirmEnabled());
    EXPECT_TRUE(clear->isVisible());
    // Only digits and the point reach the field.
    QTest::keyClicks(Sum(), QStringLiteral("a,-5.0 "));
    // After "7", the letter, comma, minus and space are dropped and "5.0" is kept, which gives
    // "75.0".
    EXPECT_EQ(Sum()->text(), QStringLiteral("75.0"));
    clear->trigger();
    EXPECT_TRUE(Sum()->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(ConfirmEnabled());
    QTest::keyClicks(Sum(), QStringLiteral("."));
    // "." alone enables the button even though MoneyPlacementSum reads it as 0; the earlier test
    // expects it to be sent as 0.
    EXPECT_TRUE(ConfirmEnabled()) << "the page leaves judging the sum to the core";
    OpenPage(TNavEntryId::MoneyPlacement);
    EXPECT_FALSE(ConfirmEnabled()) << "reopening the page chooses no cash box";
}

// A sum of more whole-tenge digits than the program can hold is marked and refused, never
// sent as 0; one digit fewer is a sum like any other.
TEST_F(MoneyPlacementPageTest, aSumBeyondRangeIsMarkedAndNotSent) {
    // Fifteen digits, a 1 and fourteen zeros, are refused: the button is off and the field carries
    // FieldErrorStyle. One Backspace leaves fourteen digits, which enable the button and clear the
    // style name.
    Fill("rbMoneyPlacementDeposit", QStringLiteral("100000000000000"));
    EXPECT_FALSE(ConfirmEnabled());
    EXPECT_EQ(StyleNameOf(Sum()), QStringLiteral("FieldErrorStyle"));
    QTest::keyClick(Sum(), Qt::Key_Backspace);
    EXPECT_TRUE(ConfirmEnabled());
    EXPECT_TRUE(StyleNameOf(Sum()).isEmpty());
}

// The request asks for a deposit (operation 0) while the reply fixture names a withdrawal. The
// slip is a money slip, so its viewer has no caption, unlike the report viewers.
TEST_F(MoneyPlacementPageTest, theSlipNamesTheRequestedOperationWhateverTheReplySays) {
    // The core answers a deposit with a body that names a withdrawal.
    const std::string replyText = test::FixtureText("money_placement_withdrawal_reply.json");
    server.Script("/MoneyPlacement", {200, replyText});
    Fill("rbMoneyPlacementDeposit", QStringLiteral("100"));
    Click("btnMoneyPlacement");
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(LastBody("/MoneyPlacement").at("operation"), 0);
    ASSERT_NE(Viewer(), nullptr) << DialogOf(window.get()).text.toStdString();
    EXPECT_TRUE(Viewer()->windowTitle().isEmpty());

    // The same reply rendered as a deposit ("Қолма-қол енгізу/Внесение") and as a withdrawal.
    const auto reply =
        TExtendedResponse::FromJSON(test::FixtureData("money_placement_withdrawal_reply.json"));
    // The same reply is rendered once for each operation. Each rendering goes to its own
    // slip-<n>.png in the documents folder, so the second does not overwrite the first. Both
    // images are converted to RGB32 so that comparing them looks at pixels and not at the stored
    // format.
    auto render = [&](TMoneyPlacementEnum operation) {
        TdmReport dm(documents.path().toStdString());
        dm.SetOutputPath(
            documents.filePath(QStringLiteral("slip-%1.png").arg(static_cast<int>(operation)))
                .toStdString());
        return QImage(QString::fromStdString(dm.BuildMoneyPlacementReport(
                          reply.BodyAs<TMoneyPlacementRequest>(), reply.reg_info, operation)))
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = Viewer()->document().convertToFormat(QImage::Format_RGB32);
    const QImage deposit = render(TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT);
    const QImage withdrawal = render(TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL);
    ASSERT_FALSE(deposit.isNull());
    // If the two renderings were equal, matching the shown slip against the deposit rendering
    // would prove nothing about which operation it names.
    EXPECT_NE(deposit, withdrawal);
    EXPECT_EQ(shown, deposit);
    CloseViewer();
}

TEST_F(MoneyPlacementPageTest, helpExplainsTheSum) {
    Click("btnHelpMoneyPlacementSum");
    const test::ShownDialog help = DialogOf(window.get());
    EXPECT_EQ(help.title, QStringLiteral("Сумма"));
    EXPECT_EQ(help.text,
              QStringLiteral("Укажите сумму операции или позиции. Введите точное значение"));
    EXPECT_EQ(help.captions, QStringList{QStringLiteral("ОК")});
    // Button 0 is the only caption, "ОК", which closes the help before the page changes.
    test::PressDialogButton(window.get(), 0);
    // The PIN comes from the settings: neither shift page has a PIN field or help for one.
    OpenPage(TNavEntryId::Reports);
    // Find searches the whole window, so neither help button exists anywhere in it.
    EXPECT_EQ(Find("btnHelpMoneyPlacementPin"), nullptr);
    EXPECT_EQ(Find("btnHelpReportPin"), nullptr);
}

// The reply is held back for 1500 ms, so the request is still on its way while the button is
// clicked twice more. Afterwards only one request may have reached the server, and the viewer from
// that one call opens.
TEST_F(MoneyPlacementPageTest, aCashOperationOnItsWayIsNeverSentTwice) {
    server.Script("/MoneyPlacement", {200, test::FixtureText("money_placement_deposit_reply.json"),
                                      "application/json", std::chrono::milliseconds(1500)});
    Fill("rbMoneyPlacementDeposit", QStringLiteral("250"));
    Click("btnMoneyPlacement");
    // This waits on the server's record, not on the caller, so the clicks below land after the
    // request has arrived but before its reply.
    ASSERT_TRUE(test::WaitUntil([&] { return RequestsTo("/MoneyPlacement") == 1; }));
    // Hiding the wait overlay lets the clicks reach the button, so the page itself must hold back
    // the second send.
    window->waitLayout()->Hide();
    Click("btnMoneyPlacement");
    Click("btnMoneyPlacement");
    ASSERT_TRUE(WaitCalls(1));
    // The 200 ms pause gives any extra request time to arrive before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(RequestsTo("/MoneyPlacement"), 1u);
    EXPECT_NE(Viewer(), nullptr);
}

}  // namespace
}  // namespace tellary
