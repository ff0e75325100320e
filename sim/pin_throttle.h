#pragma once
// Slows down PIN guessing. With the token known, a PIN of four digits is the only secret, so
// after kFreeFailures wrong PINs from one address within kWindow each further wrong PIN from it
// is answered only after a delay that doubles from kFirstDelay up to kMaxDelay. The answers to
// one address are spaced by those delays even when it asks on many connections at once, so
// guessing ten thousand PINs takes hours. Right PINs are never delayed and reset nothing (a
// known PIN must not buy fresh guesses at another). The caller waits outside every lock of the
// core, so other clients are served meanwhile.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tellary::sim {

class PinThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFreeFailures = 5;
    static constexpr Clock::duration kWindow = std::chrono::minutes(1);
    static constexpr Clock::duration kFirstDelay = std::chrono::milliseconds(250);
    static constexpr Clock::duration kMaxDelay = std::chrono::seconds(2);

    // Records a wrong PIN from `address` at `now` and returns when it may be answered.
    Clock::time_point failure(const std::string& address, Clock::time_point now);

    // Blocks until `until`, or at once after wakeAll().
    void waitUntil(Clock::time_point until);
    // Ends every wait for good: the server is stopping and answers what it holds.
    void wakeAll();

private:
    struct Address {
        std::deque<Clock::time_point> failures;  // within the window, oldest first
        Clock::time_point lastAnswer;
    };
    void forgetIdle(Clock::time_point now);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::unordered_map<std::string, Address> addresses_;
};

}  // namespace tellary::sim
