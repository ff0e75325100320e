#pragma once
// How a cash box's shift and its connection to the OFD stand against the core's limits: the
// core refuses receipts and money placements on a shift open for more than 24 hours, and every
// fiscal operation of a cash box that has been offline for more than 72 hours. The configurator
// warns ahead of both (from 22 and 48 hours) so that a shop closes the shift or reconnects the
// cash box before a cashier is refused at the till.
//
// The ages are counted against a clock the caller hands in (the machine's, in the window; a
// set one in tests). The core stamps its dates by its own clock, so a machine clock far from
// it makes every age wrong: ClockSkew tells when that is so.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/datetime.h"

namespace tellary {

class TKKMObject;

inline constexpr std::int64_t kMinuteMs = 60LL * 1000;
inline constexpr std::int64_t kHourMs = 60 * kMinuteMs;
inline constexpr std::int64_t kShiftWarnFromMs = 22 * kHourMs;
inline constexpr std::int64_t kShiftRefusedAfterMs = 24 * kHourMs;
inline constexpr std::int64_t kOfflineWarnFromMs = 48 * kHourMs;
inline constexpr std::int64_t kOfflineRefusedAfterMs = 72 * kHourMs;
// Below this a difference of clocks changes no warning that matters.
inline constexpr std::int64_t kClockSkewToleranceMs = 5 * kMinuteMs;

// What of a cash box record the assessment reads; small enough to keep beside a list entry.
struct TShiftFacts {
    bool shiftOpen = false;
    DateTime shiftOpenDate;
    bool offline = false;
    DateTime offlineStartDate;

    static TShiftFacts Of(const TKKMObject& box);
    bool operator==(const TShiftFacts&) const = default;
};

struct TShiftHealth {
    bool shiftOpen = false;
    DateTime shiftOpenDate;
    std::int64_t shiftAgeMs = 0;  // 0 when closed; never negative
    DateTime shiftDeadline;       // the last moment the core still takes a receipt
    bool shiftWarning = false;    // 22 hours or more
    bool shiftRefused = false;    // past the deadline: receipts are refused until the Z report

    bool offline = false;
    DateTime offlineStartDate;
    std::int64_t offlineAgeMs = 0;
    DateTime offlineDeadline;
    bool offlineWarning = false;  // 48 hours or more
    bool offlineRefused = false;  // past 72 hours: fiscal operations are refused

    bool NeedsAttention() const { return shiftWarning || offlineWarning; }
};

// `now` is local time, as the core's dates are.
TShiftHealth AssessShiftHealth(const TShiftFacts& facts, DateTime now);

struct TClockSkew {
    bool far = false;
    std::int64_t ms = 0;  // the core's clock minus this machine's; positive: the core is ahead
};

// The core's own clock, when a reply said it (`coreNow`, local time), against `now`; without
// it, a shift or offline start later than `now` shows the core ahead by at least that much.
TClockSkew ClockSkew(DateTime now, std::optional<DateTime> coreNow,
                     const std::vector<TShiftFacts>& facts);

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as a UTC moment; nullopt for any other text.
std::optional<DateTime> ParseHttpDate(std::string_view text);

}  // namespace tellary
