#include "records/shift_health.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "records/kkm_object.h"

namespace tellary {

TShiftFacts TShiftFacts::Of(const TKKMObject& box) {
    TShiftFacts facts;
    facts.shiftOpen = box.get_shift_state() == TShiftState::ssOpened;
    facts.shiftOpenDate = box.get_shift_open_date();
    facts.offline = box.get_is_offline();
    facts.offlineStartDate = box.offline_start_date;
    return facts;
}

namespace {

DateTime Plus(DateTime moment, std::int64_t ms) { return DateTime{moment.ms + ms}; }

// A date stamped by a clock ahead of ours would give a negative age: the age is then zero, and
// ClockSkew says why.
std::int64_t AgeMs(DateTime since, DateTime now) {
    return std::max<std::int64_t>(0, now.ms - since.ms);
}

}  // namespace

TShiftHealth AssessShiftHealth(const TShiftFacts& facts, DateTime now) {
    TShiftHealth h;
    // An open shift without its date cannot be aged; the core has nothing to refuse it by either.
    if (facts.shiftOpen && !facts.shiftOpenDate.isZero()) {
        h.shiftOpen = true;
        h.shiftOpenDate = facts.shiftOpenDate;
        h.shiftAgeMs = AgeMs(facts.shiftOpenDate, now);
        h.shiftDeadline = Plus(facts.shiftOpenDate, kShiftRefusedAfterMs);
        h.shiftWarning = h.shiftAgeMs >= kShiftWarnFromMs;
        h.shiftRefused = h.shiftAgeMs > kShiftRefusedAfterMs;
    }
    if (facts.offline && !facts.offlineStartDate.isZero()) {
        h.offline = true;
        h.offlineStartDate = facts.offlineStartDate;
        h.offlineAgeMs = AgeMs(facts.offlineStartDate, now);
        h.offlineDeadline = Plus(facts.offlineStartDate, kOfflineRefusedAfterMs);
        h.offlineWarning = h.offlineAgeMs >= kOfflineWarnFromMs;
        h.offlineRefused = h.offlineAgeMs > kOfflineRefusedAfterMs;
    }
    return h;
}

TClockSkew ClockSkew(DateTime now, std::optional<DateTime> coreNow,
                     const std::vector<TShiftFacts>& facts) {
    TClockSkew skew;
    if (coreNow) {
        skew.ms = coreNow->ms - now.ms;
    } else {
        // Only the core's own stamps are left: none of them can lie ahead of its clock.
        DateTime latest = now;
        for (const TShiftFacts& f : facts) {
            if (f.shiftOpen) latest = std::max(latest, f.shiftOpenDate);
            if (f.offline) latest = std::max(latest, f.offlineStartDate);
        }
        skew.ms = latest.ms - now.ms;
    }
    skew.far = skew.ms > kClockSkewToleranceMs || skew.ms < -kClockSkewToleranceMs;
    return skew;
}

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    // IMF-fixdate, the one form a server may send: "Sun, 06 Nov 1994 08:49:37 GMT".
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string s(text);
    char weekday[4] = {}, month[4] = {}, zone[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    if (std::sscanf(s.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3[A-Z]%n", weekday,
                    &day, month, &year, &hour, &minute, &second, zone, &consumed) != 8 ||
        static_cast<std::size_t>(consumed) != s.size() || std::string_view(zone) != "GMT")
        return std::nullopt;
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (std::string_view(month) == kMonths[m])
            return TryMakeDateTime(year, static_cast<int>(m) + 1, day, hour, minute, second);
    return std::nullopt;
}

}  // namespace tellary
