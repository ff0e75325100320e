// End to end against the simulated core: sign in with the demo administrator's PIN and read the
// core's version on the About page. Fails when the simulated core has not been built.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "app/settings.h"
#include "ui/command_call.h"
#include "ui/main_window.h"
#include "ui/nav_bar.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

class CoreSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString program =
            qEnvironmentVariable("TELLARY_BIN_DIR") + QStringLiteral("/tellary-core-sim");
        // The build always makes the simulated core (this test depends on it): its absence is
        // a broken build, not a reason to skip.
        ASSERT_TRUE(QFileInfo(program).isExecutable())
            << "no simulated core at " << program.toStdString();
        core.setProgram(program);
        core.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                           files.dir.filePath(QStringLiteral("core.db")), QStringLiteral("--seed"),
                           QStringLiteral("demo")});
        core.setProcessChannelMode(QProcess::SeparateChannels);
        core.start();
        ASSERT_TRUE(core.waitForStarted(10000));
        // The core names its port once it listens.
        const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)"));
        QString seen;
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                seen += QString::fromUtf8(core.readAllStandardOutput());
                const auto match = listening.match(seen);
                if (match.hasMatch()) port = match.captured(1).toInt();
                return port > 0;
            },
            20000))
            << seen.toStdString();
    }
    void TearDown() override {
        if (core.state() != QProcess::NotRunning) {
            core.terminate();
            if (!core.waitForFinished(10000)) core.kill();
        }
    }

    test::TempSettings files;
    QProcess core;
    int port = 0;
};

TEST_F(CoreSimTest, demoAdministratorSignsInAndSeesTheCoreVersion) {
    files.Write(port);
    TSettings settings(files.path());
    TfmMain window(settings);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("edAccessPin")),
                     QStringLiteral("1234"));
    QSignalSpy finished(window.caller(), &TCommandCaller::callFinished);
    test::Click(window.findChild<QPushButton*>(QStringLiteral("btnCheckConnectionToTellary")));
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 1; }, 20000));
    EXPECT_EQ(test::DialogOf(&window).title, QStringLiteral("Соединение установлено"));
    EXPECT_NE(window.signedInOperator().id, 0);
    EXPECT_NE(window.navBar()->upper()->item(2), nullptr)
        << "the administrator sees the cash boxes";
    test::PressDialogButton(&window, 0);

    test::Click(window.findChild<QPushButton*>(QStringLiteral("lbiNavBar8")));
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() == 2; }, 20000));
    const QString version = window.findChild<QLabel*>(QStringLiteral("lbTellaryVer"))->text();
    EXPECT_FALSE(test::DialogOf(&window).visible) << test::DialogOf(&window).text.toStdString();
    EXPECT_NE(version, QStringLiteral("Отсутствует подключение"));
    EXPECT_FALSE(version.isEmpty());
}

}  // namespace
}  // namespace tellary
