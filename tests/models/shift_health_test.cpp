// The ages of shifts and offline periods against a set clock, and when each warning starts.

#include "records/shift_health.h"

#include <gtest/gtest.h>

namespace tellary {
namespace {

// A fixed now makes every age exact, and all cases count back from it.
const DateTime kNow = MakeDateTime(2026, 12, 14, 9, 30);

// Ago(22, 30) is 22.5 hours before 09:30 on 14 December, which is 11:00 on the 13th.
DateTime Ago(std::int64_t hours, std::int64_t minutes = 0) {
    return DateTime{kNow.ms - hours * kHourMs - minutes * kMinuteMs};
}

// Per the table, a shift warns from 22 h and is refused only past 24 h; a shift of exactly 24 h
// still passes. Offline warns from 48 h and is refused past 72 h. Ages stay 0 for a closed shift,
// an open shift without a date, an old offline start once back online, and a stamp later than now.
TEST(ShiftHealth, WarningsByAge) {
    struct Case {
        const char* what;
        // Facts are positional: whether the shift is open, when it opened, whether the till is
        // offline, and since when.
        TShiftFacts facts;
        bool shiftWarning, shiftRefused, offlineWarning, offlineRefused;
        std::int64_t shiftAgeMs, offlineAgeMs;
    };
    const Case cases[] = {
        {"shift 21 h 59",
         {true, Ago(21, 59), false, {}},
         false,
         false,
         false,
         false,
         21 * kHourMs + 59 * kMinuteMs,
         0},
        {"shift 22 h", {true, Ago(22), false, {}}, true, false, false, false, 22 * kHourMs, 0},
        {"shift 23 h 59",
         {true, Ago(23, 59), false, {}},
         true,
         false,
         false,
         false,
         23 * kHourMs + 59 * kMinuteMs,
         0},
        {"shift exactly 24 h: the core still takes it",
         {true, Ago(24), false, {}},
         true,
         false,
         false,
         false,
         24 * kHourMs,
         0},
        {"shift 24 h 1 min",
         {true, Ago(24, 1), false, {}},
         true,
         true,
         false,
         false,
         24 * kHourMs + kMinuteMs,
         0},
        {"shift closed long ago", {false, Ago(300), false, {}}, false, false, false, false, 0, 0},
        {"shift open without a date", {true, {}, false, {}}, false, false, false, false, 0, 0},
        {"offline 47 h", {false, {}, true, Ago(47)}, false, false, false, false, 0, 47 * kHourMs},
        {"offline 48 h", {false, {}, true, Ago(48)}, false, false, true, false, 0, 48 * kHourMs},
        {"offline 71 h", {false, {}, true, Ago(71)}, false, false, true, false, 0, 71 * kHourMs},
        {"offline 72 h 1 min",
         {false, {}, true, Ago(72, 1)},
         false,
         false,
         true,
         true,
         0,
         72 * kHourMs + kMinuteMs},
        {"back online, the old start kept",
         {false, {}, false, Ago(100)},
         false,
         false,
         false,
         false,
         0,
         0},
        {"both at once",
         {true, Ago(23), true, Ago(50)},
         true,
         false,
         true,
         false,
         23 * kHourMs,
         50 * kHourMs},
        {"stamped by a clock ahead of ours",
         {true, DateTime{kNow.ms + 2 * kHourMs}, false, {}},
         false,
         false,
         false,
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        const TShiftHealth h = AssessShiftHealth(c.facts, kNow);
        EXPECT_EQ(h.shiftWarning, c.shiftWarning) << c.what;
        EXPECT_EQ(h.shiftRefused, c.shiftRefused) << c.what;
        EXPECT_EQ(h.offlineWarning, c.offlineWarning) << c.what;
        EXPECT_EQ(h.offlineRefused, c.offlineRefused) << c.what;
        EXPECT_EQ(h.shiftAgeMs, c.shiftAgeMs) << c.what;
        EXPECT_EQ(h.offlineAgeMs, c.offlineAgeMs) << c.what;
        // NeedsAttention must follow the two warnings; in every case here a refusal comes with its
        // warning.
        EXPECT_EQ(h.NeedsAttention(), c.shiftWarning || c.offlineWarning) << c.what;
    }
}

// Deadlines are the opening plus 24 h and the offline start plus 72 h. 11:00 on the 13th gives
// 11:00 on the 14th. The offline start, 50 h before now, is 07:30 on the 12th and gives 07:30 on
// the 15th.
TEST(ShiftHealth, DeadlinesAreTheCoresLimits) {
    const TShiftHealth h = AssessShiftHealth({true, Ago(22, 30), true, Ago(50)}, kNow);
    EXPECT_EQ(h.shiftDeadline, MakeDateTime(2026, 12, 14, 11, 0));
    EXPECT_EQ(h.offlineDeadline, MakeDateTime(2026, 12, 15, 7, 30));
}

// With the core's date, the skew is its difference from now: one hour either way is far, four
// minutes is not. Without that date, a stamp ahead of now gives the skew, so 3 h gives a far skew,
// while stamps in the past give 0. When the core's date is present, it is used instead of the
// stamps.
TEST(ShiftHealth, ClockSkew) {
    const std::vector<TShiftFacts> none;
    struct Case {
        const char* what;
        std::optional<DateTime> core;
        std::vector<TShiftFacts> facts;
        bool far;
        std::int64_t ms;
    };
    const Case cases[] = {
        {"same clock", kNow, none, false, 0},
        {"core 4 min ahead", DateTime{kNow.ms + 4 * kMinuteMs}, none, false, 4 * kMinuteMs},
        {"core 2 h ahead", DateTime{kNow.ms + 2 * kHourMs}, none, true, 2 * kHourMs},
        {"core 1 h behind", DateTime{kNow.ms - kHourMs}, none, true, -kHourMs},
        {"no date header, shift opened in our future",
         std::nullopt,
         {{true, DateTime{kNow.ms + 3 * kHourMs}, false, {}}},
         true,
         3 * kHourMs},
        {"no date header, dates in the past",
         std::nullopt,
         {{true, Ago(5), true, Ago(60)}},
         false,
         0},
        {"the core's date wins over the stamps",
         kNow,
         {{true, DateTime{kNow.ms + 3 * kHourMs}, false, {}}},
         false,
         0},
    };
    for (const Case& c : cases) {
        const TClockSkew skew = ClockSkew(kNow, c.core, c.facts);
        EXPECT_EQ(skew.far, c.far) << c.what;
        EXPECT_EQ(skew.ms, c.ms) << c.what;
    }
}

// Empty text is refused, and so are dates that lack the GMT suffix, name an unknown month, give an
// impossible day such as 31 February, or carry trailing text.
TEST(ShiftHealth, HttpDate) {
    EXPECT_EQ(ParseHttpDate("Mon, 14 Dec 2026 04:30:00 GMT"), MakeDateTime(2026, 12, 14, 4, 30));
    for (const char* bad : {"", "Mon, 14 Dec 2026 04:30:00", "Mon, 14 Foo 2026 04:30:00 GMT",
                            "Mon, 31 Feb 2026 04:30:00 GMT", "Mon, 14 Dec 2026 04:30:00 GMT x"})
        EXPECT_FALSE(ParseHttpDate(bad).has_value()) << bad;
}

}  // namespace
}  // namespace tellary
