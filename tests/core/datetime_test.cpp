// Runs with TZ=<+05>-5 (set by CMake): local time is UTC+5 without daylight saving.
#include "core/datetime.h"

#include <gtest/gtest.h>

using namespace tellary;

namespace {

// Offsets are converted to local UTC+5. For example, 10:04:05Z becomes 15:04:05. 22:00-03:30 is
// 01:30 UTC on the next day, which is 06:30 local. Time-only text lands on 1899-12-30 after its
// surrounding spaces are trimmed. One or two fraction digits are padded, so .2 becomes .200.
TEST(DateTime, readingFormsGiveLocalTime) {
    const struct {
        const char* text;
        DateTimeKind kind;
        const char* local;  // FormatLocal of the result
        bool hadZone;
    } cases[] = {
        {"2024-03-01", DateTimeKind::Date, "2024-03-01T00:00:00.000", false},
        {"2024-03-01T10:04:05", DateTimeKind::DateTime, "2024-03-01T10:04:05.000", false},
        {"2024-03-01T10:04:05.2", DateTimeKind::DateTime, "2024-03-01T10:04:05.200", false},
        {"2024-03-01T10:04:05.25", DateTimeKind::DateTime, "2024-03-01T10:04:05.250", false},
        {"2024-03-01T10:04:05.250Z", DateTimeKind::DateTime, "2024-03-01T15:04:05.250", true},
        {"2024-03-01T10:04:05+02:00", DateTimeKind::DateTime, "2024-03-01T13:04:05.000", true},
        {"2024-03-01T22:00:00-03:30", DateTimeKind::DateTime, "2024-03-02T06:30:00.000", true},
        {"2024-02-29T23:59:59.999", DateTimeKind::DateTime, "2024-02-29T23:59:59.999", false},
        {"  10:00:00  ", DateTimeKind::Time, "1899-12-30T10:00:00.000", false},
        {"10:00:00.5", DateTimeKind::Time, "1899-12-30T10:00:00.500", false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        EXPECT_EQ(FormatLocal(parsed->value), c.local) << c.text;
        EXPECT_EQ(parsed->hadZone, c.hadZone) << c.text;
    }
}

// Rejected inputs: a one-digit month, dates that do not exist, hour 24, a space separator, a
// trailing dot, four fraction digits, a one-digit offset hour, trailing text, minute 60 and a bare
// number.
TEST(DateTime, refusesLookAlikes) {
    for (const char* text :
         {"", "abc", "10:00", "2024-3-01", "2024-02-30", "2023-02-29", "2024-03-01T24:00:00",
          "2024-03-01 10:04:05", "2024-03-01T10:04:05.", "2024-03-01T10:04:05.1234",
          "2024-03-01T10:04:05+5:00", "2024-03-01T10:04:05Zjunk", "10:60:00", "1500.50"})
        EXPECT_FALSE(ParseDateTime(text).has_value()) << text;
}

// In FormatPattern, "mm" is the month and "nn" is the minutes. DateTime{} is the zero value,
// midnight on 1899-12-30.
TEST(DateTime, formats) {
    const DateTime v = MakeDateTime(2024, 3, 1, 15, 4, 5, 250);
    EXPECT_EQ(FormatLocal(v), "2024-03-01T15:04:05.250");
    EXPECT_EQ(FormatUtc(v), "2024-03-01T10:04:05.250Z");
    EXPECT_EQ(FormatDate(v), "2024-03-01");
    EXPECT_EQ(FormatTime(v), "15:04:05.250");
    EXPECT_EQ(FormatPattern(v, "dd.mm.yyyy hh:nn"), "01.03.2024 15:04");
    EXPECT_EQ(FormatPattern(v, "yyyymmddhhnnss"), "20240301150405");
    EXPECT_EQ(FormatLocal(DateTime{}), "1899-12-30T00:00:00.000");
    EXPECT_TRUE(DateTime{}.isZero());
}

// Taking 5 hours from 03:00 on 2024-01-01 moves the UTC form into the previous year, and
// converting back gives the same local value.
TEST(DateTime, utcRoundTripAcrossMidnight) {
    const DateTime local = MakeDateTime(2024, 1, 1, 3, 0, 0);
    EXPECT_EQ(FormatUtc(local), "2023-12-31T22:00:00.000Z");
    EXPECT_EQ(UtcToLocal(LocalToUtc(local)), local);
}

// TryMakeDateTime returns an empty result for month 13, April 31 and hour 24. MakeDateTime instead
// throws for 29 February in a non-leap year.
TEST(DateTime, invalidCalendarValuesAreRefused) {
    EXPECT_FALSE(TryMakeDateTime(2024, 13, 1).has_value());
    EXPECT_FALSE(TryMakeDateTime(2024, 4, 31).has_value());
    EXPECT_FALSE(TryMakeDateTime(2024, 1, 1, 24).has_value());
    EXPECT_THROW(MakeDateTime(2023, 2, 29), std::invalid_argument);
}

}  // namespace
