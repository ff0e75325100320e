// Closing the window ends the program even while a command waits for the core: the call is
// abandoned instead of holding the process for the client's time-outs (25 s) with no window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <chrono>

#include "support/scripted_server.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

using test::ScriptedReply;
using test::ScriptedServer;

TEST(ProgramExit, closingTheWindowEndsTheProgramWhileACallWaits) {
    ScriptedServer core;  // answers long after every time-out of the call
    core.SetDefaultReply(ScriptedReply{200, R"({"response_code":0,"response_data":[]})",
                                       "application/json", std::chrono::minutes(2)});
    test::TempSettings files;
    files.Write(core.Port());

    QProcess program;
    program.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ui_exit_probe"));
    program.setArguments({QString::fromStdString(files.path())});
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    // The connection check is on its way to the core when the window closes.
    ASSERT_TRUE(test::WaitUntil([&] { return core.RequestCount() == 1; }, 20000));

    QElapsedTimer sinceClose;
    sinceClose.start();
    program.write("close\n");
    const bool ended = program.waitForFinished(10000);
    const qint64 ms = sinceClose.elapsed();
    ::testing::Test::RecordProperty("ms_from_close_to_exit", static_cast<int>(ms));
    if (!ended) program.kill();
    ASSERT_TRUE(ended) << "the program outlived its window by more than 10 s";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The bound only tells an abandoned call (about 50 ms of polling) from one waited for (25 s);
    // it is no speed measurement.
    EXPECT_LT(ms, 5000) << "the program ended " << ms << " ms after its window closed";
    EXPECT_EQ(core.RequestCount(), 1u);
}

}  // namespace
}  // namespace tellary
