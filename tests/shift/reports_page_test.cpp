// The reports page against a scripted core: when "Сформировать отчет" may be pressed, what each
// report type sends, the shift-closing question, the viewer's caption, errors, and that a report
// on its way is never requested twice.

#include "shift/reports_page.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "core/reference_tables.h"
#include "shift_page_fixture.h"
#include "ui/command_call.h"
#include "ui/wait_layout.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::DialogOf;

// SetUp opens the reports page but scripts no /ZXReport reply, so each test that builds a report
// scripts its own.
class ReportsPageTest : public test::ShiftPageTest {
protected:
    void SetUp() override {
        ShiftPageTest::SetUp();
        OpenPage(TNavEntryId::Reports);
    }
    bool BuildEnabled() { return Find<QPushButton>("btnBuildReport")->isEnabled(); }
};

// The list fixture yields three cash boxes. After loading, none is chosen and the placeholder
// shows, so the button needs both a type and a box.
TEST_F(ReportsPageTest, buildNeedsACashBoxAndAReportType) {
    EXPECT_EQ(window->CurrentPage(), TNavEntryId::Reports);
    auto* boxes = Find<QComboBox>("cbReportCashBoxList");
    EXPECT_EQ(boxes->count(), 3);
    EXPECT_EQ(boxes->currentIndex(), -1) << "opening the page chooses no cash box";
    EXPECT_EQ(boxes->placeholderText(), QStringLiteral("Выберите кассу"));
    EXPECT_FALSE(BuildEnabled());

    Find<QRadioButton>("rbReportTypeSections")->setChecked(true);
    EXPECT_FALSE(BuildEnabled()) << "a type without a cash box";
    ChooseCashBox("cbReportCashBoxList", 1);
    EXPECT_TRUE(BuildEnabled());

    // Opening the page again empties the choice of cash box: the button follows.
    OpenPage(TNavEntryId::Reports);
    EXPECT_EQ(boxes->currentIndex(), -1);
    EXPECT_FALSE(BuildEnabled()) << "a type without a cash box";
    ChooseCashBox("cbReportCashBoxList", 0);
    EXPECT_TRUE(BuildEnabled());
}

// The radio buttons map to report_type values: operators 3, sections 2, X 1 and Z 0. The viewer is
// captioned with the button's text. Only Z asks the closing question first, and button 1,
// "Закрыть", goes on with the request.
TEST_F(ReportsPageTest, eachTypeSendsItsRequestAndOpensTheReportUnderItsButtonsText) {
    struct Case {
        const char* button;
        int reportType;
        const char* fixture;
        const char* caption;
    };
    const Case cases[] = {
        {"rbReportTypeOperators", 3, "zx_report_operators_reply.json", "Отчет по кассирам"},
        {"rbReportTypeSections", 2, "zx_report_sections_reply.json", "Отчет по секциям"},
        {"rbReportTypeX", 1, "zx_report_x_reply.json", "X-отчет (промежуточный отчет)"},
        {"rbReportTypeZ", 0, "zx_report_z_reply.json", "Z-отчет (закрытие смены)"},
    };
    // Index 2 is chosen once. Its id, 48377, is expected in every body, and after each report the
    // test checks that the choice was kept.
    ChooseCashBox("cbReportCashBoxList", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case is scripted afresh so each type is answered by its own reply fixture.
        server.Script("/ZXReport", {200, test::FixtureText(c.fixture)});
        Find<QRadioButton>(c.button)->setChecked(true);
        Click("btnBuildReport");
        if (c.reportType == 0) {
            const test::ShownDialog question = DialogOf(window.get());
            EXPECT_EQ(question.title, QStringLiteral("Закрыть смену"));
            EXPECT_EQ(question.text, QStringLiteral("Вы действительно хотите закрыть смену?"));
            EXPECT_EQ(question.captions,
                      (QStringList{QStringLiteral("Отмена"), QStringLiteral("Закрыть")}));
            test::PressDialogButton(window.get(), 1);
        }
        ASSERT_TRUE(WaitCalls(1));
        // The body must equal exactly these five keys; any extra or missing key fails the
        // comparison.
        const json::Json expected = {{"kkm_ofd_id", 48377},
                                     {"pin", "1234"},
                                     {"is_printable", true},
                                     {"image_width", 0},
                                     {"report_type", c.reportType}};
        EXPECT_EQ(LastBody("/ZXReport"), expected);
        EXPECT_EQ(server.LastRequest().Header("Authorization"), "Bearer kiwa");
        EXPECT_FALSE(server.LastRequest().Param("pin")) << "the PIN travels in the body";

        ASSERT_NE(Viewer(), nullptr) << DialogOf(window.get()).text.toStdString();
        EXPECT_EQ(Viewer()->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(Viewer()->document().isNull());
        CloseViewer();
        EXPECT_TRUE(Find<QRadioButton>(c.button)->isChecked()) << "the choices stay";
        EXPECT_EQ(Find<QComboBox>("cbReportCashBoxList")->currentIndex(), 2);
    }
    // The only GetKKMList request is the one made when SetUp opened the page, so the Z report that
    // closes the shift does not reload the list.
    EXPECT_EQ(RequestsTo("/GetKKMList"), 1u) << "nothing reloads after a Z report";
}

// A Z report is declined in two ways: "Отмена" (button 0), or a click on the dialog's background
// rectangle. Each way must hide the question, leave no wait overlay and leave no running call, and
// no /ZXReport request may be sent.
TEST_F(ReportsPageTest, declinedShiftClosingSendsNothingAndLeavesNothingOver) {
    ChooseCashBox("cbReportCashBoxList", 0);
    Find<QRadioButton>("rbReportTypeZ")->setChecked(true);
    for (const char* how : {"Отмена", "a click beside the question"}) {
        SCOPED_TRACE(how);
        Click("btnBuildReport");
        ASSERT_TRUE(DialogOf(window.get()).visible);
        if (QString::fromUtf8(how) == QStringLiteral("Отмена")) {
            test::PressDialogButton(window.get(), 0);
        } else {
            test::Click(window->findChild<QWidget*>(QStringLiteral("DialogLayoutBackgroundRect")));
        }
        // The short wait lets the hiding of the dialog be processed before the checks read its
        // state.
        QTest::qWait(50);
        EXPECT_FALSE(DialogOf(window.get()).visible);
        EXPECT_FALSE(window->waitLayout()->IsVisible());
        EXPECT_EQ(window->caller()->RunningCount(), 0);
    }
    EXPECT_EQ(RequestsTo("/ZXReport"), 0u);
}

// The HTTP status is 200, but response_code 5 marks a refusal. The error dialog shows the text
// mapped to code 5, no viewer opens and the chosen type stays checked.
TEST_F(ReportsPageTest, aRefusedReportShowsTheErrorAndNoDocument) {
    server.Script("/ZXReport", {200, R"({"response_code":5,"response_data":null})"});
    ChooseCashBox("cbReportCashBoxList", 0);
    Find<QRadioButton>("rbReportTypeX")->setChecked(true);
    Click("btnBuildReport");
    ASSERT_TRUE(WaitCalls(1));
    const test::ShownDialog dialog = DialogOf(window.get());
    EXPECT_EQ(dialog.title, QStringLiteral("Ошибка"));
    EXPECT_EQ(dialog.text, QString::fromStdString(GetErrorTextByCode(5)));
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_TRUE(Find<QRadioButton>("rbReportTypeX")->isChecked());
}

// The core answers normally, but the document cannot be saved, so the failure is in rendering
// alone. The test requires an error title and some text, but not any particular text.
TEST_F(ReportsPageTest, aDocumentThatCannotBeRenderedShowsAnErrorAndNoViewer) {
    // A file where the document folder should be: nothing can be written into it.
    QFile blocker(documents.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetDocumentFolder(blocker.fileName().toStdString());
    server.Script("/ZXReport", {200, test::FixtureText("zx_report_x_reply.json")});
    ChooseCashBox("cbReportCashBoxList", 0);
    Find<QRadioButton>("rbReportTypeX")->setChecked(true);
    Click("btnBuildReport");
    ASSERT_TRUE(WaitCalls(1));
    EXPECT_EQ(Viewer(), nullptr);
    const test::ShownDialog dialog = DialogOf(window.get());
    EXPECT_EQ(dialog.title, QStringLiteral("Ошибка"));
    EXPECT_FALSE(dialog.text.isEmpty());
}

// The test runs for both X and Z. A Z report answers its question with "Закрыть". The count before
// each round is taken afresh, so the X round's request is not counted again in the Z round.
TEST_F(ReportsPageTest, aReportOnItsWayIsNeverRequestedTwice) {
    for (const char* type : {"rbReportTypeX", "rbReportTypeZ"}) {
        SCOPED_TRACE(type);
        const std::size_t before = RequestsTo("/ZXReport");
        server.Script("/ZXReport", {200, test::FixtureText("zx_report_x_reply.json"),
                                    "application/json", std::chrono::milliseconds(1500)});
        ChooseCashBox("cbReportCashBoxList", 0);
        Find<QRadioButton>(type)->setChecked(true);
        Click("btnBuildReport");
        // A dialog is visible only for the Z report, and button 1 confirms the closing.
        if (DialogOf(window.get()).visible) test::PressDialogButton(window.get(), 1);
        ASSERT_TRUE(test::WaitUntil([&] { return RequestsTo("/ZXReport") == before + 1; }));
        // The user dismisses the overlay and clicks again, twice.
        window->waitLayout()->Hide();
        Click("btnBuildReport");
        Click("btnBuildReport");
        // The two extra clicks during the Z request must not raise the closing question again.
        EXPECT_FALSE(DialogOf(window.get()).visible) << "no second shift-closing question";
        ASSERT_TRUE(WaitCalls(1));
        QTest::qWait(200);
        EXPECT_EQ(RequestsTo("/ZXReport"), before + 1);
        EXPECT_EQ(window->caller()->RunningCount(), 0);
        // The viewer of this round is closed so the next round finds only its own.
        CloseViewer();
    }
}

}  // namespace
}  // namespace tellary
