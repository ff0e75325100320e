// End to end against the simulated core: a senior day at the till with the demo administrator -
// a deposit, a withdrawal, an X report and the Z report that closes the shift, each document
// opened in the viewer.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "cashboxes/cash_box_entry.h"
#include "core/reply_classification.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/main_window.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::DialogOf;

// Runs the window against the simulated core. The document folder is set before the base SetUp, so
// the folder is in place before anything the base starts.
class ShiftPagesEndToEnd : public test::CoreSimTest {
protected:
    void SetUp() override {
        SetDocumentFolder(documents.path().toStdString());
        CoreSimTest::SetUp();
    }
    template <typename T = QWidget>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    void Open(TNavEntryId entry) {
        window->NavEntryClick(entry);
        ASSERT_TRUE(WaitCalls(1));
    }
    // Presses the button, answers a question with `answer` when one comes, waits for the call
    // and returns the caption of the viewer that opened.
    QString Press(const char* button, int answer = -1) {
        test::Click(Find(button));
        if (answer >= 0 && DialogOf(window.get()).visible)
            test::PressDialogButton(window.get(), answer);
        EXPECT_TRUE(WaitCalls(1));
        TfmDocumentImage* viewer = window->findChild<TfmDocumentImage*>();
        EXPECT_NE(viewer, nullptr) << DialogOf(window.get()).text.toStdString();
        if (viewer == nullptr) return QStringLiteral("<no viewer>");
        // A real rendering is expected to be taller than half its width; an empty or stub image
        // fails here.
        EXPECT_GT(viewer->document().height(), viewer->document().width() / 2);
        const QString caption = viewer->windowTitle();
        // The guard turns null once the closed viewer is deleted, and Press returns only after
        // that.
        QPointer<TfmDocumentImage> guard(viewer);
        viewer->close();
        EXPECT_TRUE(test::WaitUntil([&] { return guard.isNull(); }));
        return caption;
    }
    // Sends GetKKMList directly through the caller's request, not through the page, to read the
    // core's current state. Exactly one cash box is expected. An empty TKKMObject is returned when
    // none comes, so the test fails on expectations instead of reading past the end.
    TKKMObject DemoCashBox() {
        TCommandRequest request = window->caller()->Request("GetKKMList");
        const TReplyVerdict verdict = ClassifyReply(SendCommand(request, settings->Access()));
        EXPECT_EQ(verdict.kind, TReplyKind::Success);
        const std::vector<TKKMObject> boxes = CashBoxesFromReply(verdict.data);
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? TKKMObject{} : boxes.front();
    }

    QTemporaryDir documents;
};

// Both placements open money slips without a caption, and the shift stays open after them. The X
// report keeps it open, and the confirmed Z report closes it and raises the core's shift number by
// one from the value read before.
TEST_F(ShiftPagesEndToEnd, depositWithdrawalXAndZReportsEachOpenTheirDocument) {
    OpenWindow();
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    // The shift number is read before any operation, so the check after the Z report can require
    // exactly one more.
    const std::int32_t shift = DemoCashBox().fr_shift_number;

    Open(TNavEntryId::MoneyPlacement);
    Find<QComboBox>("cbMoneyPlacementCashBoxList")->setCurrentIndex(0);
    auto* sum = Find<QLineEdit>("edMoneyPlacementSum");
    Find<QRadioButton>("rbMoneyPlacementDeposit")->setChecked(true);
    QTest::keyClicks(sum, QStringLiteral("5000"));
    EXPECT_TRUE(Press("btnMoneyPlacement").isEmpty());
    Find<QRadioButton>("rbMoneyPlacementWithDrawal")->setChecked(true);
    sum->clear();
    QTest::keyClicks(sum, QStringLiteral("1500.5"));
    EXPECT_TRUE(Press("btnMoneyPlacement").isEmpty());
    const TKKMObject afterPlacements = DemoCashBox();
    EXPECT_EQ(afterPlacements.shift_state, TShiftState::ssOpened);

    Open(TNavEntryId::Reports);
    Find<QComboBox>("cbReportCashBoxList")->setCurrentIndex(0);
    Find<QRadioButton>("rbReportTypeX")->setChecked(true);
    EXPECT_EQ(Press("btnBuildReport"), QStringLiteral("X-отчет (промежуточный отчет)"));
    Find<QRadioButton>("rbReportTypeZ")->setChecked(true);
    // Answer 1 is "Закрыть", which lets the Z report go out.
    EXPECT_EQ(Press("btnBuildReport", /*answer=*/1), QStringLiteral("Z-отчет (закрытие смены)"));

    const TKKMObject closed = DemoCashBox();
    EXPECT_EQ(closed.shift_state, TShiftState::ssClosed);
    EXPECT_EQ(closed.fr_shift_number, shift + 1) << "the core closed the shift";
    EXPECT_FALSE(DialogOf(window.get()).visible) << DialogOf(window.get()).text.toStdString();
}

}  // namespace
}  // namespace tellary
