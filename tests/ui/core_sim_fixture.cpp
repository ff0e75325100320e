#include "core_sim_fixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "app/window_pages.h"
#include "ui/command_call.h"
#include "ui/main_window.h"

namespace tellary::test {

QString FakeTimeLibrary() {
    // The thread-safe variant: the core answers on several threads.
    for (const char* path :
         {TELLARY_FAKETIME_LIBRARY, "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
          "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1"}) {
        const QString file = QString::fromUtf8(path);
        if (!file.isEmpty() && QFileInfo(file).isReadable()) return file;
    }
    return {};
}

void CoreSimTest::StartCore(const QStringList& extraArgs, const QString& fakeStart) {
    const QString program =
        qEnvironmentVariable("TELLARY_BIN_DIR") + QStringLiteral("/tellary-core-sim");
    // The core is built with every test run; its absence is a broken build, not a reason to skip.
    ASSERT_TRUE(QFileInfo(program).isExecutable())
        << "no simulated core at " << program.toStdString();
    core.setProgram(program);
    core.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                  QStringLiteral("--db"),
                                  files.dir.filePath(QStringLiteral("core.db")),
                                  QStringLiteral("--seed"), QStringLiteral("demo")} +
                      extraArgs);
    core.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!fakeStart.isEmpty()) {
        const QString library = FakeTimeLibrary();
        ASSERT_FALSE(library.isEmpty()) << "libfaketime is not installed";
        // Loaded into the core itself (the faketime program would stand between the test and
        // the core's signals). Only the wall clock moves: timers keep the real one.
        environment.insert(QStringLiteral("LD_PRELOAD"), library);
        environment.insert(QStringLiteral("FAKETIME"), QStringLiteral("@") + fakeStart);
        environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    }
    core.setProcessEnvironment(environment);
    core.start();
    ASSERT_TRUE(core.waitForStarted(10000));
    // The core names its port once it listens.
    const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)"));
    QString seen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            seen += QString::fromUtf8(core.readAllStandardOutput());
            const auto match = listening.match(seen);
            if (match.hasMatch()) port = match.captured(1).toInt();
            return port > 0;
        },
        20000))
        << seen.toStdString();
}

void CoreSimTest::RestartCore(const QString& fakeStart, const QStringList& extraArgs) {
    core.terminate();
    ASSERT_TRUE(core.waitForFinished(10000));
    port = 0;
    StartCore(extraArgs, fakeStart);
    if (settings) settings->Port = port;
}

void CoreSimTest::TearDown() {
    window.reset();
    if (core.state() != QProcess::NotRunning) {
        core.terminate();
        if (!core.waitForFinished(10000)) core.kill();
    }
}

TfmMain& CoreSimTest::OpenWindow() {
    files.Write(port);
    settings = std::make_unique<TSettings>(files.path());
    window = std::make_unique<TfmMain>(*settings, WindowPages());
    QObject::connect(window->caller(), &TCommandCaller::callFinished, window.get(),
                     [this] { ++finishedCalls; });
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
}

bool CoreSimTest::WaitCalls(int calls, int ms) {
    const int target = finishedCalls + calls;
    return WaitUntil([&] { return finishedCalls >= target; }, ms);
}

bool CoreSimTest::SignIn(const QString& pin) {
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("edAccessPin"));
    field->clear();
    QTest::keyClicks(field, pin);
    const int target = finishedCalls + 1;
    Click(window->findChild<QPushButton*>(QStringLiteral("btnCheckConnectionToTellary")));
    if (!WaitUntil([&] { return finishedCalls >= target; }, 20000)) return false;
    const bool signedIn = DialogOf(window.get()).title == QStringLiteral("Соединение установлено");
    if (signedIn) PressDialogButton(window.get(), 0);
    // The page a role lands on reads its data; the test's own calls are counted after it.
    if (!WaitUntil([&] { return window->caller()->RunningCount() == 0; }, 20000)) return false;
    return signedIn;
}

}  // namespace tellary::test
