#pragma once
// A live tellary-core-sim on a free loopback port for the end-to-end UI tests, and the window
// signed in to it the way a user signs in (the connection page with a PIN).

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <memory>

#include "core/settings.h"
#include "support/required_fonts.h"
#include "ui_test_support.h"

namespace tellary {
class TfmMain;
}

namespace tellary::test {

// libfaketime (Debian's faketime package) for the simulated core's clock; empty when missing.
QString FakeTimeLibrary();

// A dated test needs libfaketime for the core's clock: skipped visibly without it, failed in CI.
#define REQUIRE_FAKETIME()                                                                     \
    do {                                                                                       \
        if (::tellary::test::FakeTimeLibrary().isEmpty()) {                                    \
            if (::tellary::test::RunningInCi()) FAIL() << "libfaketime (faketime) is missing"; \
            GTEST_SKIP() << "libfaketime (faketime) is not installed";                         \
        }                                                                                      \
    } while (false)

class CoreSimTest : public ::testing::Test {
protected:
    // Starts the core with a demo database plus `extraArgs`; fails the test when it cannot.
    // With `fakeStart` ("2026-03-02 10:00:00") the core's clock starts at that local moment
    // and runs on (libfaketime); the caller checks FakeTimeLibrary() first.
    void StartCore(const QStringList& extraArgs = {}, const QString& fakeStart = {});
    // Stops the core and starts it again on the same database (its clock at `fakeStart`, with
    // `extraArgs`), and points the window's settings at its new port.
    void RestartCore(const QString& fakeStart = {}, const QStringList& extraArgs = {});
    void SetUp() override { StartCore(); }
    void TearDown() override;

    // The window with every page of the registry, shown, its settings
    // pointed at the core.
    TfmMain& OpenWindow();
    // Types the PIN on the connection page and checks the connection; true when signed in. The
    // reading of the page that signing in opened has ended too.
    bool SignIn(const QString& pin);
    // Waits for the window's caller to finish `calls` more calls.
    bool WaitCalls(int calls, int ms = 20000);

    TempSettings files;
    QProcess core;
    int port = 0;
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TfmMain> window;
    int finishedCalls = 0;
};

}  // namespace tellary::test
