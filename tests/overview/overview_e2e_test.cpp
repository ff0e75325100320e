// End to end against the simulated core, its clock set with libfaketime: what a shop owner sees
// on the overview as a shift ages toward the core's refusal and a cash box stays offline for
// days, and the Z report from the overview that lets the cashier sell again.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "core/reply_classification.h"
#include "overview/overview_page.h"
#include "overview/shift_health_model.h"
#include "support/required_fonts.h"
#include "ui/command_call.h"
#include "ui/core_sim_fixture.h"
#include "ui/main_window.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::DialogOf;

constexpr std::uint32_t kDemoCashBox = 11545;  // sim/seed.cpp

// The core's clock `hours` away from this machine's, as libfaketime takes a start.
QString HoursFromNow(double hours) {
    return QDateTime::currentDateTime()
        .addSecs(static_cast<qint64>(hours * 3600))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

class OverviewEndToEnd : public test::CoreSimTest {
protected:
    void SetUp() override { SetDocumentFolder(documents.path().toStdString()); }

    template <typename T = QWidget>
    T* W(const char* name) {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    // A deposit sent straight to the core, as a cashier's till would: its response code.
    int Deposit() {
        TCommandRequest request = MakeRequest("MoneyPlacement", "1234");
        request.body = "{\"kkm_ofd_id\":" + std::to_string(kDemoCashBox) +
                       ",\"pin\":\"1234\",\"operation\":0,\"sum\":100}";
        const TReplyVerdict verdict = ClassifyReply(SendCommand(request, settings->Access()));
        return verdict.kind == TReplyKind::Success ? 0 : verdict.code;
    }
    TOverviewPage* Overview() { return window->PageObject<TOverviewPage>(TNavEntryId::Overview); }
    void Refresh() {
        test::Click(W<QPushButton>("btnShiftHealthRefresh"));
        ASSERT_TRUE(WaitCalls(1));
    }
    QString Row(int role) {
        const QModelIndex first = Overview()->model()->index(0);
        return Overview()->model()->data(first, role).toString();
    }

    QTemporaryDir documents;
};

TEST_F(OverviewEndToEnd, anAgingShiftIsWarnedRefusedAndClosedFromTheOverview) {
    REQUIRE_FAKETIME();
    // The shift opened 23 hours ago by the core's clock.
    StartCore({}, HoursFromNow(-23));
    OpenWindow();
    ASSERT_EQ(Deposit(), 0);
    RestartCore();

    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    // The administrator lands on the overview, read as it opened.
    EXPECT_EQ(W<QStackedWidget>("tcMain")->currentWidget()->objectName(),
              QStringLiteral("tiOverview"));
    ASSERT_NE(Overview(), nullptr);
    ASSERT_EQ(Overview()->model()->rowCount(), 1);
    EXPECT_TRUE(Row(TShiftHealthModel::AttentionRole) == QStringLiteral("true"));
    EXPECT_TRUE(
        Row(TShiftHealthModel::WarningRole).startsWith(QStringLiteral("Смена открыта 23 ч")))
        << Row(TShiftHealthModel::WarningRole).toStdString();
    EXPECT_TRUE(Row(TShiftHealthModel::WarningRole).contains(QStringLiteral("закройте смену до")));
    EXPECT_EQ(W<QLabel>("lbShiftHealthAttention")->text(),
              QStringLiteral("Требуют внимания: 1 из 1 касс"));
    EXPECT_TRUE(W<QLabel>("lbClockSkew")->isHidden()) << "both clocks agree";

    // Two hours on by the core's clock: it refuses, and the overview says that the clocks differ.
    RestartCore(HoursFromNow(2));
    EXPECT_EQ(Deposit(), 31);
    Refresh();
    EXPECT_FALSE(W<QLabel>("lbClockSkew")->isHidden());
    EXPECT_TRUE(W<QLabel>("lbClockSkew")->text().contains(QStringLiteral("Часы компьютера")));

    // The Z report from the row, confirmed as on the reports page, shows in the viewer.
    W<QListView>("lbxShiftHealth")->setCurrentIndex(Overview()->model()->index(0));
    ASSERT_TRUE(W<QPushButton>("btnShiftHealthCloseShift")->isEnabled());
    test::Click(W<QPushButton>("btnShiftHealthCloseShift"));
    ASSERT_TRUE(DialogOf(window.get()).visible);
    EXPECT_EQ(DialogOf(window.get()).text,
              QStringLiteral("Вы действительно хотите закрыть смену?"));
    const int before = finishedCalls;
    test::PressDialogButton(window.get(), 1);
    // The report, then the overview read again.
    ASSERT_TRUE(test::WaitUntil([&] { return finishedCalls >= before + 2; }, 20000));
    TfmDocumentImage* viewer = window->findChild<TfmDocumentImage*>();
    ASSERT_NE(viewer, nullptr) << DialogOf(window.get()).text.toStdString();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Z-отчет (закрытие смены)"));
    QPointer<TfmDocumentImage> guard(viewer);
    viewer->close();
    ASSERT_TRUE(test::WaitUntil([&] { return guard.isNull(); }));

    EXPECT_EQ(Row(TShiftHealthModel::ShiftRole), QStringLiteral("Смена: Закрыта"));
    EXPECT_TRUE(Row(TShiftHealthModel::WarningRole).isEmpty());
    EXPECT_EQ(Deposit(), 0) << "a new shift opens";
}

TEST_F(OverviewEndToEnd, aCashBoxOfflineForDaysIsWarnedAndRefusedUntilConnected) {
    REQUIRE_FAKETIME();
    const QStringList offline{QStringLiteral("--offline")};
    StartCore(offline, HoursFromNow(-50));
    OpenWindow();
    ASSERT_EQ(Deposit(), 0);
    // Back on this machine's time, still offline: 50 hours without the OFD.
    RestartCore({}, offline);
    ASSERT_TRUE(SignIn(QStringLiteral("1234")));
    EXPECT_TRUE(
        Row(TShiftHealthModel::WarningRole).contains(QStringLiteral("Без связи с ОФД 50 ч")))
        << Row(TShiftHealthModel::WarningRole).toStdString();
    EXPECT_TRUE(
        Row(TShiftHealthModel::OfflineRole).startsWith(QStringLiteral("Без связи с ОФД с ")));

    // Past 72 hours by the core's clock: no document, whatever the shift.
    RestartCore(HoursFromNow(23), offline);
    EXPECT_EQ(Deposit(), 31);
    W<QListView>("lbxShiftHealth")->setCurrentIndex(Overview()->model()->index(0));
    test::Click(W<QPushButton>("btnShiftHealthCloseShift"));
    test::PressDialogButton(window.get(), 1);
    ASSERT_TRUE(WaitCalls(2));
    if (auto* viewer = window->findChild<TfmDocumentImage*>()) viewer->close();
    EXPECT_EQ(Deposit(), 18);

    // Connected again: the cash box sends what it kept and works on.
    RestartCore();
    EXPECT_EQ(Deposit(), 0);
    Refresh();
    EXPECT_EQ(Row(TShiftHealthModel::OfflineRole), QStringLiteral("На связи с ОФД"));
}

}  // namespace
}  // namespace tellary
