// Work off the window's thread: a handle that is waited for runs its work on the waiting thread
// when the pool's workers are all busy, one that is dropped before a worker took it never runs,
// and the parts of a large read cover every element once and report the first failure.

#include "ui/off_thread.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <latch>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cashboxes/parallel_parts.h"
#include "ui_test_support.h"

namespace tellary {
namespace {

// Every worker of the pool held until `release` counts down.
class BusyPool {
public:
    BusyPool() : FWorkers(QThreadPool::globalInstance()->maxThreadCount()) {
        for (int i = 0; i < FWorkers; ++i)
            FHeld.push_back(RunOffThread([this] {
                ++FStarted;
                FRelease.wait();
            }));
        EXPECT_TRUE(test::WaitUntil([this] { return FStarted == FWorkers; }));
    }
    ~BusyPool() {
        Release();
        for (TOffThreadWork& held : FHeld) held.Wait();
    }
    void Release() {
        if (!FReleased.exchange(true)) FRelease.count_down();
    }

private:
    int FWorkers;
    std::atomic<int> FStarted = 0;
    std::latch FRelease{1};
    std::atomic<bool> FReleased = false;
    std::vector<TOffThreadWork> FHeld;
};

TEST(OffThread, workRunsOnAWorkerAndWaitReturnsAfterIt) {
    std::atomic<bool> ran = false;
    std::thread::id where;
    TOffThreadWork work = RunOffThread([&] {
        where = std::this_thread::get_id();
        ran = true;
    });
    work.Wait();
    EXPECT_TRUE(ran);
    EXPECT_NE(where, std::thread::id());
}

TEST(OffThread, waitingRunsWorkNoWorkerStartedAndDroppingItNeverRunsIt) {
    BusyPool busy;
    std::thread::id where;
    TOffThreadWork waited = RunOffThread([&] { where = std::this_thread::get_id(); });
    std::atomic<bool> droppedRan = false;
    TOffThreadWork dropped = RunOffThread([&] { droppedRan = true; });
    waited.Wait();
    EXPECT_EQ(where, std::this_thread::get_id()) << "the busy pool held nobody up";
    dropped.Drop();
    busy.Release();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    EXPECT_FALSE(droppedRan);
}

TEST(OffThread, partsCoverEveryElementOnceAndRethrowTheFirstFailure) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{700}, std::size_t{10007}}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> seen(count);
        RunInParts(count, 256, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) ++seen[i];
        });
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], 1) << i;
    }
    try {
        RunInParts(10000, 256, [](std::size_t begin, std::size_t) {
            throw std::runtime_error(std::to_string(begin));
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "0") << "the first part's failure";
    }
    {
        // A pool busy with other work slows the parts down but holds none of them up.
        BusyPool busy;
        std::vector<std::atomic<int>> seen(4096);
        RunInParts(seen.size(), 256, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) ++seen[i];
        });
        EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), 0), 4096);
    }
}

}  // namespace
}  // namespace tellary
