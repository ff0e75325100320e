/*
 * Converts the shared fiscal values to and from JSON, and turns them into the program's amounts
 * and calendar moments. Each FromJson returns at once, leaving `out` as it was, when
 * jsonio::ObjectOrNull answers false. Otherwise it reads every property by name, handing ReadTag
 * the field's tag number and the message. Money becomes a double in tenge and back through tiyn,
 * and a message date-time maps to DateTime through six unsigned fields.
 */
#include "fiscal/proto_common.h"

#include <cmath>

#include "core/money.h"
#include "records/json_fields.h"

namespace tellary::proto::common {

json::Json ToJson(const TMoney& v) {
    return jsonio::Object().add("bills", v.bills).add("coins", v.coins).take();
}

void FromJson(const json::Json& value, TMoney& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    // The tag numbers passed here match the field tags declared for TMoney: bills 1, coins 2.
    jsonio::ReadTag(r, "bills", out.bills, out, 1);
    jsonio::ReadTag(r, "coins", out.coins, out, 2);
}

json::Json ToJson(const TDate& v) {
    return jsonio::Object().add("year", v.year).add("month", v.month).add("day", v.day).take();
}

void FromJson(const json::Json& value, TDate& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "year", out.year, out, 1);
    jsonio::ReadTag(r, "month", out.month, out, 2);
    jsonio::ReadTag(r, "day", out.day, out, 3);
}

json::Json ToJson(const TTime& v) {
    return jsonio::Object()
        .add("hour", v.hour)
        .add("minute", v.minute)
        .add("second", v.second)
        .take();
}

void FromJson(const json::Json& value, TTime& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "hour", out.hour, out, 1);
    jsonio::ReadTag(r, "minute", out.minute, out, 2);
    jsonio::ReadTag(r, "second", out.second, out, 3);
}

json::Json ToJson(const TDateTime& v) {
    return jsonio::Object().add("date", v.date).add("time", v.time).take();
}

void FromJson(const json::Json& value, TDateTime& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "date", out.date, out, 1);
    jsonio::ReadTag(r, "time", out.time, out, 2);
}

json::Json ToJson(const TOperator& v) {
    return jsonio::Object().add("code", v.code).add("name", v.name).take();
}

void FromJson(const json::Json& value, TOperator& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "code", out.code, out, 1);
    jsonio::ReadTag(r, "name", out.name, out, 2);
}

json::Json ToJson(const TKeyValuePair& v) {
    // The second key is spelled "Value", capitalised, in both directions, after the field's own
    // name.
    return jsonio::Object().add("key", v.key).add("Value", v.Value).take();
}

void FromJson(const json::Json& value, TKeyValuePair& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "key", out.key, out, 1);
    jsonio::ReadTag(r, "Value", out.Value, out, 2);
}

json::Json ToJson(const TTicketAdInfo& v) {
    return jsonio::Object().add("type", v.type).add("version", v.version).take();
}

void FromJson(const json::Json& value, TTicketAdInfo& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "type", out.type, out, 1);
    jsonio::ReadTag(r, "version", out.version, out, 2);
}

json::Json ToJson(const TTicketAd& v) {
    return jsonio::Object().add("info", v.info).add("text", v.text).take();
}

void FromJson(const json::Json& value, TTicketAd& out, std::string_view path) {
    if (!jsonio::ObjectOrNull(value, path)) return;
    const json::Reader r(value, std::string(path));
    jsonio::ReadTag(r, "info", out.info, out, 1);
    jsonio::ReadTag(r, "text", out.text, out, 2);
}

// Adds bills and coins/100 in long double and rounds to double only once at the end; for example,
// bills 12 and coins 34 with negate set give -12.34.
double MoneyToAmount(const TMoney& money, bool negate) {
    const long double amount =
        static_cast<long double>(money.bills) + static_cast<long double>(money.coins) / 100.0L;
    return static_cast<double>(negate ? -amount : amount);
}

void AmountToMoney(TMoney& money, double amount) {
    // NaN and amounts beyond 64 bits of tiyn have no money form either; refuse them the same
    // way as a negative amount instead of letting the conversion wrap.
    if (!(amount >= 0)) throw ConversionError("negative amount");
    const long double tiynExact = static_cast<long double>(amount) * 100.0L;
    // 9.2e18 stays under the largest int64 (about 9.22e18), so the rounded tiyn always fits; an
    // infinite product from a huge double is refused here too.
    if (!std::isfinite(tiynExact) || tiynExact >= 9.2e18L)
        throw ConversionError("amount too large");
    // For example, 12.34 tenge gives 1234 tiyn, that is bills 12 and coins 34; 0.125 gives exactly
    // 12.5 tiyn, which rounds half to even to 12.
    const std::int64_t tiyn = money::RoundHalfEven(tiynExact);
    // tiyn is not negative here, so / and % split it into whole tenge and coins 0..99. Nothing is
    // set before this point, so a throw leaves money unchanged.
    money.set_bills(static_cast<std::uint64_t>(tiyn / 100));
    money.set_coins(static_cast<std::uint32_t>(tiyn % 100));
}

DateTime MessageDateTimeToDateTime(const TDateTime& value) {
    const TDate& d = value.date;
    const TTime& t = value.time;
    // A zero year, month or day means there is no date, and gives the zero DateTime instead of an
    // error.
    if (d.year == 0 || d.month == 0 || d.day == 0) return {};
    // Values beyond int must not wrap into a valid-looking date.
    constexpr std::uint32_t kLimit = 100000;
    // Capping every part below 100000 keeps the cast to int from turning a value above INT_MAX
    // negative; a part over the cap falls through to the throw.
    if (d.year < kLimit && d.month < kLimit && d.day < kLimit && t.hour < kLimit &&
        t.minute < kLimit && t.second < kLimit) {
        if (const auto moment = TryMakeDateTime(
                static_cast<int>(d.year), static_cast<int>(d.month), static_cast<int>(d.day),
                static_cast<int>(t.hour), static_cast<int>(t.minute), static_cast<int>(t.second)))
            return *moment;
    }
    // Reached both when some part is 100000 or more and when TryMakeDateTime finds no such moment,
    // for example month 13 or 31 April.
    throw ConversionError("invalid date or time in the message");
}

void DateTimeToMessageDateTime(TDateTime& value, DateTime moment) {
    // A moment of zero or fewer milliseconds is written as 1970-01-01 00:00:00; the millisecond
    // part of Split is never stored.
    const DateTimeParts p = moment.ms > 0 ? Split(moment) : DateTimeParts{1970, 1, 1, 0, 0, 0, 0};
    value.date.set_year(static_cast<std::uint32_t>(p.year));
    value.date.set_month(static_cast<std::uint32_t>(p.month));
    value.date.set_day(static_cast<std::uint32_t>(p.day));
    value.time.set_hour(static_cast<std::uint32_t>(p.hour));
    value.time.set_minute(static_cast<std::uint32_t>(p.minute));
    value.time.set_second(static_cast<std::uint32_t>(p.second));
    // The setters above work on the nested date and time directly, so tags 1 and 2 of the outer
    // message are marked here as well.
    value.MarkField(1);
    value.MarkField(2);
}

}  // namespace tellary::proto::common
