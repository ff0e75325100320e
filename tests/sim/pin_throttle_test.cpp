// When the PIN throttle lets a wrong PIN be answered, on a clock the test sets.

#include "sim/pin_throttle.h"

#include <gtest/gtest.h>

#include <thread>

namespace tellary::sim {
namespace {

using namespace std::chrono_literals;
using Clock = PinThrottle::Clock;

const Clock::time_point t0 = Clock::time_point() + 1h;

TEST(PinThrottle, FiveFreeFailuresThenDelaysDoublingToTwoSeconds) {
    PinThrottle throttle;
    const Clock::duration expected[] = {0ms, 0ms, 0ms, 0ms, 0ms, 250ms, 500ms, 1s, 2s, 2s, 2s};
    Clock::time_point now = t0;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Clock::time_point answer = throttle.failure("10.0.0.1", now);
        EXPECT_EQ(answer - now, expected[i]) << "failure " << i + 1;
        now = answer + 10ms;  // the client asks again soon after each answer
    }
    // Another address has its own count.
    EXPECT_EQ(throttle.failure("10.0.0.2", now), now);
}

TEST(PinThrottle, ParallelGuessesAreAnsweredOneDelayApart) {
    PinThrottle throttle;
    for (int i = 0; i < 5; ++i) throttle.failure("10.0.0.1", t0);
    // Four wrong PINs arrive at the same moment on four connections.
    EXPECT_EQ(throttle.failure("10.0.0.1", t0), t0 + 250ms);
    EXPECT_EQ(throttle.failure("10.0.0.1", t0), t0 + 750ms);
    EXPECT_EQ(throttle.failure("10.0.0.1", t0), t0 + 1750ms);
    EXPECT_EQ(throttle.failure("10.0.0.1", t0), t0 + 3750ms);
}

TEST(PinThrottle, OnlyTheLastMinuteCounts) {
    PinThrottle throttle;
    for (int i = 0; i < 5; ++i) throttle.failure("10.0.0.1", t0 + i * 1s);
    // The first failure has left the window, so this is the fifth within a minute: free.
    EXPECT_EQ(throttle.failure("10.0.0.1", t0 + 60s), t0 + 60s);
    EXPECT_EQ(throttle.failure("10.0.0.1", t0 + 60s + 1ms), t0 + 60s + 1ms + 250ms);
    // A quiet minute clears it.
    const Clock::time_point later = t0 + 200s;
    EXPECT_EQ(throttle.failure("10.0.0.1", later), later);
}

TEST(PinThrottle, WakeAllEndsWaitsAtOnce) {
    PinThrottle throttle;
    std::thread waiter([&] { throttle.waitUntil(Clock::now() + 1h); });
    throttle.wakeAll();
    waiter.join();                          // would hang for an hour without the wake
    throttle.waitUntil(Clock::now() + 1h);  // and every later wait returns at once
}

}  // namespace
}  // namespace tellary::sim
