#pragma once
// VAT rates by the days they are in force. The rate a turnover carries is the one in force on
// the day of the turnover; a return carries the rate of the sale it returns. The window, the
// goods catalog and the simulated core read the rates from the one table below, always for a
// day they are given (the document's day, the core's own clock, a test's day): the next change
// of the law is one row of the table.
//
// A choice of VAT is a rate in whole percent or kNone ("Без НДС": a position without VAT at
// all, which is not the same as 0 %).

#include <compare>
#include <span>
#include <vector>

#include "core/datetime.h"

namespace tellary::vat {

inline constexpr int kNone = -1;

struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Day&) const = default;
};

// The local calendar day of a moment.
Day DayOf(DateTime moment);

enum class RateKind { Standard, Reduced };

// A rate in force from `from` to `until`, both days included; a zero day leaves that end open.
struct RateRow {
    int percent = 0;
    Day from;
    Day until;
    RateKind kind = RateKind::Standard;
};

// The dated rates. 0 % and "no VAT" are not rows: they are always there.
std::span<const RateRow> RateTable();

// Whether `rate` (a percent, 0 or kNone) may be chosen on `day`.
bool InForce(int rate, Day day);
// The positive rates in force on `day`, highest first.
std::vector<int> RatesInForce(Day day);
// The standard rate in force on `day` (12 until 2025, 16 from 2026).
int StandardRate(Day day);
// 0 or a rate of the table, whatever its days.
bool IsKnownRate(int percent);

// What a document of `day` offers, in this order: kNone, 0, the rates in force highest first;
// a return (which keeps the rate of the sale it returns) then also the rates that were in force
// before `day` and are no longer, highest first.
std::vector<int> Choices(Day day, bool forReturn);
// Whether a document of `day` may carry `rate`: one of its Choices.
bool Accepted(int rate, Day day, bool forReturn);

// A rate kept from an earlier day (a good of the catalog, a remembered choice) on `day`: the
// rate itself when it is still in force, otherwise the standard rate of `day`.
int RateOnDay(int rate, Day day);

// A percent as the ticket records carry it (a double, 16 for 16 %) when it is a whole number of
// a sane size; kNone otherwise (no table rate is a fraction).
int WholePercent(double percent);

}  // namespace tellary::vat
