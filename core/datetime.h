#pragma once
// Calendar moments as the core exchanges them: local time without a zone, counted from the zero
// date-time 1899-12-30 00:00:00.000 (the core's epoch; the zero value means "no date").

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tellary {

struct DateTime {
    std::int64_t ms = 0;  // milliseconds since 1899-12-30 00:00:00.000, local time

    bool isZero() const { return ms == 0; }
    auto operator<=>(const DateTime&) const = default;
};

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Valid calendar values only; nullopt for month 13, 31 April, hour 24 and the like.
std::optional<DateTime> TryMakeDateTime(int year, int month, int day, int hour = 0,
                                        int minute = 0, int second = 0, int millisecond = 0);
// Throws std::invalid_argument where TryMakeDateTime gives nullopt.
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);
DateTimeParts Split(DateTime value);

DateTime Now();  // local wall clock
// Conversions through the process's time zone (TZ).
DateTime LocalToUtc(DateTime local);
DateTime UtcToLocal(DateTime utc);
// Unix seconds of a UTC moment and back (used to stamp moments on the simulated core).
std::int64_t ToUnixMs(DateTime utc);
DateTime FromUnixMs(std::int64_t unixMs);

// "yyyy-mm-ddThh:nn:ss.zzz", the local form without zone.
std::string FormatLocal(DateTime value);
// The local moment converted to UTC, "yyyy-mm-ddThh:nn:ss.zzzZ".
std::string FormatUtc(DateTime local);
std::string FormatDate(DateTime value);  // yyyy-mm-dd
std::string FormatTime(DateTime value);  // hh:nn:ss.zzz
// Pattern letters: yyyy, mm (month), dd, hh, nn (minute), ss, zzz; everything else literal.
// "dd.mm.yyyy hh:nn", "yyyymmddhhnnss".
std::string FormatPattern(DateTime value, std::string_view pattern);

enum class DateTimeKind { DateTime, Date, Time };

struct ParsedDateTime {
    DateTime value;  // local time
    DateTimeKind kind = DateTimeKind::DateTime;
    bool hadZone = false;  // "Z" or an offset was given (and converted to local time)
};

// The reading forms: yyyy-mm-dd; yyyy-mm-ddThh:mm:ss; hh:mm:ss; the last two optionally with a
// fraction of 1-3 digits, "Z" and an offset +hh:mm / -hh:mm, in this order. Blanks around the
// text are ignored. nullopt for anything else, including invalid calendar values.
std::optional<ParsedDateTime> ParseDateTime(std::string_view text);

}  // namespace tellary
