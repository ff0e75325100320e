// Jobs sent to a real receipt printer stand-in (tests/support/escpos_printer.h): over TCP on
// 127.0.0.1 and through a pseudo-terminal, a character device as a USB printer's is. What the
// printer says before and after the job decides what the sender is told; a printer that cannot
// take the job gets none of it.

#include "escpos/transfer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "escpos/raster.h"
#include "support/escpos_printer.h"

namespace tellary::escpos {
namespace {

using namespace std::chrono_literals;
using test::TEscposPrinter;
using test::TPrinterMood;

// Short enough that a silent printer costs the suite little, long enough for a loaded machine.
const TTimeouts kQuick{1000ms, 400ms, 3000ms};

TBitmap Picture() {
    TBitmap picture(384, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = y; x < 384; x += 61) picture.SetBlack(x, y);
    return picture;
}

TAddress AddressOf(const TEscposPrinter& printer) { return *ParseAddress(printer.Address()); }

void ExpectPrinted(const test::TPrintedJob& job, const TBitmap& picture) {
    ASSERT_EQ(job.widthDots, 384);
    ASSERT_EQ(job.rows, picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (job.Black(x, y) != picture.Black(x, y)) FAIL() << "dot " << x << "," << y;
    EXPECT_EQ(job.strayBytes, 0u) << "nothing went as text";
}

TEST(Transfer, whatThePrinterSaysDecidesTheJob) {
    struct Case {
        TEscposPrinter::TKind kind;
        TPrinterMood mood;
        TPrinterState state;
        bool sent;
    };
    using K = TEscposPrinter::TKind;
    const Case cases[] = {
        {K::Network, TPrinterMood::Ready, TPrinterState::Ready, true},
        {K::Network, TPrinterMood::PaperOut, TPrinterState::PaperOut, false},
        {K::Network, TPrinterMood::CoverOpen, TPrinterState::CoverOpen, false},
        {K::Network, TPrinterMood::Silent, TPrinterState::NoAnswer, false},
        // Sent, and then the roll ran out under it: the sender must not take it as printed.
        {K::Network, TPrinterMood::PaperRunsOut, TPrinterState::PaperOut, true},
        {K::Device, TPrinterMood::Ready, TPrinterState::Ready, true},
        {K::Device, TPrinterMood::PaperOut, TPrinterState::PaperOut, false},
        {K::Device, TPrinterMood::Silent, TPrinterState::NoAnswer, false},
    };
    const TBitmap picture = Picture();
    const std::string job = EncodeJob(picture, {kDots58, true, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == K::Network ? "network, " : "device, ") +
                     std::to_string(static_cast<int>(c.mood)));
        TEscposPrinter printer(c.kind);
        printer.SetMood(c.mood);
        const auto start = std::chrono::steady_clock::now();
        const TOutcome outcome = SendJob(AddressOf(printer), job, kQuick);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "no wait past the time-out";
        EXPECT_EQ(outcome.state, c.state) << outcome.detail;
        EXPECT_EQ(outcome.sent, c.sent);
        EXPECT_EQ(outcome.Printed(), c.state == TPrinterState::Ready);
        const auto jobs = printer.Jobs();
        if (!c.sent) {
            // Only the questions went: an open cover or empty roll would print it later, or
            // never, with the cashier already told to print again.
            EXPECT_LE(printer.Received(), 6u);
            continue;
        }
        ASSERT_EQ(jobs.size(), 1u);
        ExpectPrinted(jobs[0], picture);
        EXPECT_EQ(jobs[0].cuts, 1);
        EXPECT_EQ(jobs[0].drawerKicks, 0);
        // Two before; two after unless the first of them tells of trouble.
        EXPECT_EQ(jobs[0].questions, c.state == TPrinterState::Ready ? 4 : 3);
    }
}

TEST(Transfer, askingAloneSendsNothingButTheQuestions) {
    TEscposPrinter printer;
    EXPECT_TRUE(SendJob(AddressOf(printer), "", kQuick).Printed());
    EXPECT_EQ(printer.Received(), 6u);
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST(Transfer, aPrinterThatCannotBeReachedIsNamedForWhy) {
    // A port nobody listens on: taken from the system, then let go.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ::close(s);
    const int freePort = ntohs(address.sin_port);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("escpos-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string plainFile = (folder / "lp0").string();
    std::ofstream(plainFile) << "keep";

    struct Case {
        const char* what;
        TAddress address;
        TPrinterState state;
    };
    using K = TAddress::TKind;
    const Case cases[] = {
        {"refused", {K::Network, "127.0.0.1", freePort, ""}, TPrinterState::Refused},
        {"unknown host",
         {K::Network, "no-such-printer.invalid", 9100, ""},
         TPrinterState::HostNotFound},
        {"unplugged", {K::Device, "", 9100, (folder / "lp9").string()}, TPrinterState::NoDevice},
        {"a plain file", {K::Device, "", 9100, plainFile}, TPrinterState::NotADevice},
        {"a folder", {K::Device, "", 9100, folder.string()}, TPrinterState::NotADevice},
        {"no address", {K::Network, "", 9100, ""}, TPrinterState::BadAddress},
        {"a relative path", {K::Device, "", 9100, "lp0"}, TPrinterState::BadAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TOutcome outcome = SendJob(c.address, "\x1b@", kQuick);
        EXPECT_EQ(outcome.state, c.state) << outcome.detail;
        EXPECT_FALSE(outcome.sent);
    }
    std::ifstream in(plainFile);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep") << "a file that is no device is never written over";
    std::filesystem::remove_all(folder);
}

// A device the user may not open: as root, checked from a child that gives up root, since
// root opens any device.
TEST(Transfer, aDeviceTheUserMayNotOpenSaysSo) {
    TEscposPrinter printer(TEscposPrinter::TKind::Device);
    ASSERT_EQ(::chmod(printer.Address().c_str(), 0), 0);
    const TAddress address = AddressOf(printer);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        const TOutcome outcome = SendJob(address, "\x1b@", kQuick);
        ::_exit(static_cast<int>(outcome.state));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(TPrinterState::NoPermission));
    EXPECT_EQ(printer.Received(), 0u);
}

}  // namespace
}  // namespace tellary::escpos
