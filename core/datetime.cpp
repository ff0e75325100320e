/*
 * Converts between calendar fields, text and a count of milliseconds since 1899-12-30 00:00, and
 * shifts moments between UTC and local time through the C library's time zone. Every public
 * function goes through two private conversions: TryMakeDateTime turns fields into a day count and
 * milliseconds, and Split turns them back. Parsing validates the text's shape with ParseTimePart
 * and its calendar values with TryMakeDateTime. Text that carries a zone is then moved to local
 * time with UtcToLocal. Formatting always works on the local fields that Split returns.
 */
#include "core/datetime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace tellary {
namespace {

// 24 * 60 * 60 * 1000. A day count times this plus the time of day gives DateTime::ms.
constexpr std::int64_t kMsPerDay = 86'400'000;
// Days from 1899-12-30 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 25569;

// Howard Hinnant's civil-date algorithms; days relative to 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts March as the first month, so the leap day falls at the end of the year. January and
    // February therefore belong to the year before. Example: 1970-01-01 becomes year 1969, doy
    // 306, doe 135080 and era 4, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. It maps day 0 back to 1970-01-01, and negative days give dates
// before 1970.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Gregorian leap rule. 2000 gives 29 for February, and 1900 gives 28.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

// Rounds toward negative infinity, where the built-in division truncates. Example: FloorDiv(-1,
// 1000) gives -1, not 0, so the time of day of a moment before the epoch still comes out
// non-negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::string Pad(int value, int width) {
    char buf[16];
    // Zero-pads to at least width digits, so year 5 becomes "0005".
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    // Fails without writing out when the text is too short or any of the count characters is not a
    // digit.
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Parses hh:mm:ss[.f{1,3}][Z][(+|-)hh:mm] from pos to the end of s.
bool ParseTimePart(std::string_view s, std::size_t pos, int& h, int& mi, int& sec, int& ms,
                   bool& zone, int& offsetMinutes) {
    // Checks only the shape here; hour 24 or minute 75 pass and are rejected later by
    // TryMakeDateTime.
    if (!Digits(s, pos, 2, h) || pos + 2 >= s.size() || s[pos + 2] != ':' ||
        !Digits(s, pos + 3, 2, mi) || pos + 5 >= s.size() || s[pos + 5] != ':' ||
        !Digits(s, pos + 6, 2, sec))
        return false;
    pos += 8;
    ms = 0;
    zone = false;
    offsetMinutes = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        std::size_t n = 0;
        int frac = 0;
        while (pos < s.size() && n < 3 && s[pos] >= '0' && s[pos] <= '9') {
            frac = frac * 10 + (s[pos] - '0');
            ++pos;
            ++n;
        }
        if (n == 0) return false;
        // Scales a short fraction to milliseconds. ".5" reads n = 1 and frac = 5, which becomes
        // 500.
        for (std::size_t k = n; k < 3; ++k) frac *= 10;
        ms = frac;
    }
    if (pos < s.size() && s[pos] == 'Z') {
        zone = true;
        ++pos;
    }
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sign = s[pos] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!Digits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !Digits(s, pos + 4, 2, om) || oh > 23 || om > 59)
            return false;
        zone = true;
        // "-05:30" gives -330. Values up to 23:59 are accepted.
        offsetMinutes = sign * (oh * 60 + om);
        pos += 6;
    }
    // Any character left over, such as a second fraction digit or a trailing letter, makes the
    // whole time invalid.
    return pos == s.size();
}

}  // namespace

std::optional<DateTime> TryMakeDateTime(int year, int month, int day, int hour, int minute,
                                        int second, int millisecond) {
    // Years outside 1..9999 are rejected, so every valid DateTime splits back into four-digit
    // years.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    // Example: 1970-01-01 gives 0 + 25569 days, which is 2209161600000 ms.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month),
                                            static_cast<unsigned>(day)) +
                              kUnixEpochDays;
    return DateTime{days * kMsPerDay + ((hour * 60LL + minute) * 60 + second) * 1000 +
                    millisecond};
}

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second,
                      int millisecond) {
    auto v = TryMakeDateTime(year, month, day, hour, minute, second, millisecond);
    if (!v) throw std::invalid_argument("invalid date or time");
    return *v;
}

DateTimeParts Split(DateTime value) {
    DateTimeParts p;
    // Floor division keeps the remainder in 0..kMsPerDay-1. So ms = -1 splits into 1899-12-29
    // 23:59:59.999.
    const std::int64_t days = FloorDiv(value.ms, kMsPerDay);
    std::int64_t rest = value.ms - days * kMsPerDay;
    CivilFromDays(days - kUnixEpochDays, p.year, p.month, p.day);
    p.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    p.second = static_cast<int>(rest % 60);
    rest /= 60;
    p.minute = static_cast<int>(rest % 60);
    p.hour = static_cast<int>(rest / 60);
    return p;
}

std::int64_t ToUnixMs(DateTime utc) { return utc.ms - kUnixEpochDays * kMsPerDay; }

DateTime FromUnixMs(std::int64_t unixMs) { return DateTime{unixMs + kUnixEpochDays * kMsPerDay}; }

// system_clock counts from the Unix epoch in UTC. The result is re-based and then moved to the
// local clock.
DateTime Now() {
    const auto now = std::chrono::system_clock::now();
    const auto unixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return UtcToLocal(FromUnixMs(unixMs));
}

DateTime UtcToLocal(DateTime utc) {
    const std::int64_t unixMs = ToUnixMs(utc);
    const std::int64_t secs = FloorDiv(unixMs, 1000);
    const std::int64_t msPart = unixMs - secs * 1000;
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    // If the C library cannot convert the moment, or its fields fail validation (a leap second 60,
    // say), the UTC value comes back unchanged.
    if (localtime_r(&t, &tm) == nullptr) return utc;
    auto local = TryMakeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                 tm.tm_min, tm.tm_sec, static_cast<int>(msPart));
    return local ? *local : utc;
}

DateTime LocalToUtc(DateTime local) {
    const DateTimeParts p = Split(local);
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    // Lets mktime decide whether daylight saving applies to this wall time.
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    // -1 is mktime's error mark, but it is also the real result for the last local second before
    // the Unix epoch. On that date the value is accepted.
    if (t == static_cast<std::time_t>(-1) && !(p.year == 1969 && p.month == 12 && p.day == 31))
        return local;
    return FromUnixMs(static_cast<std::int64_t>(t) * 1000 + p.millisecond);
}

std::string FormatLocal(DateTime value) {
    const DateTimeParts p = Split(value);
    return Pad(p.year, 4) + "-" + Pad(p.month, 2) + "-" + Pad(p.day, 2) + "T" + Pad(p.hour, 2) +
           ":" + Pad(p.minute, 2) + ":" + Pad(p.second, 2) + "." + Pad(p.millisecond, 3);
}

// The value is treated as local and converted before formatting, so the digits differ from
// FormatLocal by the zone offset.
std::string FormatUtc(DateTime local) { return FormatLocal(LocalToUtc(local)) + "Z"; }

std::string FormatDate(DateTime value) {
    const DateTimeParts p = Split(value);
    return Pad(p.year, 4) + "-" + Pad(p.month, 2) + "-" + Pad(p.day, 2);
}

std::string FormatTime(DateTime value) {
    const DateTimeParts p = Split(value);
    return Pad(p.hour, 2) + ":" + Pad(p.minute, 2) + ":" + Pad(p.second, 2) + "." +
           Pad(p.millisecond, 3);
}

std::string FormatPattern(DateTime value, std::string_view pattern) {
    const DateTimeParts p = Split(value);
    std::string out;
    // Tokens are tried in the order listed, with no escape. "dd.mm.yyyy" gives "30.12.1899" for
    // the zero value, and a lone "yy" is copied literally.
    for (std::size_t i = 0; i < pattern.size();) {
        auto starts = [&](std::string_view token) { return pattern.substr(i, token.size()) == token; };
        if (starts("yyyy")) {
            out += Pad(p.year, 4), i += 4;
        } else if (starts("mm")) {
            out += Pad(p.month, 2), i += 2;
        } else if (starts("dd")) {
            out += Pad(p.day, 2), i += 2;
        } else if (starts("hh")) {
            out += Pad(p.hour, 2), i += 2;
        } else if (starts("nn")) {
            out += Pad(p.minute, 2), i += 2;
        } else if (starts("ss")) {
            out += Pad(p.second, 2), i += 2;
        } else if (starts("zzz")) {
            out += Pad(p.millisecond, 3), i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::optional<ParsedDateTime> ParseDateTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    ParsedDateTime result;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, offset = 0;
    bool zone = false;
    // Digits checks its own bounds. The size test keeps the separators at positions 4 and 7 inside
    // the text.
    const bool hasDate = Digits(text, 0, 4, y) && text.size() >= 10 && text[4] == '-' &&
                         Digits(text, 5, 2, mo) && text[7] == '-' && Digits(text, 8, 2, d);
    if (hasDate) {
        // Exactly ten characters means a bare date at midnight.
        if (text.size() == 10) {
            auto v = TryMakeDateTime(y, mo, d);
            if (!v) return std::nullopt;
            result.value = *v;
            result.kind = DateTimeKind::Date;
            return result;
        }
        if (text[10] != 'T' || !ParseTimePart(text, 11, h, mi, s, ms, zone, offset))
            return std::nullopt;
        auto v = TryMakeDateTime(y, mo, d, h, mi, s, ms);
        if (!v) return std::nullopt;
        result.value = *v;
        result.kind = DateTimeKind::DateTime;
    } else {
        // Text without a date is read as a time on the zero date 1899-12-30, so "12:00:00" gives
        // 43200000 ms.
        if (!ParseTimePart(text, 0, h, mi, s, ms, zone, offset)) return std::nullopt;
        auto v = TryMakeDateTime(1899, 12, 30, h, mi, s, ms);
        if (!v) return std::nullopt;
        result.value = *v;
        result.kind = DateTimeKind::Time;
    }
    if (zone) {
        result.hadZone = true;
        // Subtracts the offset to reach UTC: 10:00+02:00 becomes 08:00 UTC before it is moved to
        // the local clock. A plain "Z" leaves offset at 0.
        const DateTime utc{result.value.ms - static_cast<std::int64_t>(offset) * 60'000};
        result.value = UtcToLocal(utc);
    }
    return result;
}

}  // namespace tellary
