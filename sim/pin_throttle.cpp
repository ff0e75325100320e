/*
 * Keeps, for each address, the times of its recent wrong PINs and the time its latest delayed
 * answer is due, all under one mutex. failure() works out when a reply may go out, the caller
 * passes that time to waitUntil(), and wakeAll() ends every wait.
 */
#include "sim/pin_throttle.h"

#include <algorithm>

namespace tellary::sim {

namespace {

// Addresses are kept only while they matter; past this many the idle ones are dropped.
constexpr std::size_t kTidyAbove = 1024;

}  // namespace

PinThrottle::Clock::time_point PinThrottle::failure(const std::string& address,
                                                    Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (addresses_.size() > kTidyAbove) forgetIdle(now);
    Address& a = addresses_[address];
    while (!a.failures.empty() && now - a.failures.front() >= kWindow) a.failures.pop_front();
    a.failures.push_back(now);
    const auto beyond = static_cast<int>(a.failures.size()) - kFreeFailures;
    if (beyond <= 0) return now;
    Clock::duration delay = kMaxDelay;
    // For the 6th failure in the window, beyond is 1 and the delay is 250 ms. The 7th gets 500 ms,
    // the 8th 1 s, the 9th 2 s, and anything past that gets kMaxDelay. Limiting the shift to
    // beyond ≤ 4 keeps it small.
    if (beyond <= 4) delay = std::min(kMaxDelay, kFirstDelay * (1 << (beyond - 1)));
    // Starting from the later of now and the last answer time spaces out concurrent wrong PINs
    // from one address: each one waits behind the one before it.
    a.lastAnswer = std::max(now, a.lastAnswer) + delay;
    return a.lastAnswer;
}

void PinThrottle::forgetIdle(Clock::time_point now) {
    std::erase_if(addresses_, [now](const auto& entry) {
        const Address& a = entry.second;
        // An address is dropped only if no answer is still pending and its newest failure has left
        // the window.
        return a.lastAnswer <= now && (a.failures.empty() || now - a.failures.back() >= kWindow);
    });
}

void PinThrottle::waitUntil(Clock::time_point until) {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, until, [this] { return stopping_; });
}

void PinThrottle::wakeAll() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

}  // namespace tellary::sim
