/*
 * Keeps the dated VAT rows in one constant table and answers every rate question by scanning it
 * for a given day. It reports which rates a day offers, the standard rate, and what a kept rate
 * becomes. An open end of a row is a default Day, so each range test checks for that before
 * comparing dates. Choices builds the ordered list a document offers; Accepted checks a rate
 * against that list, and RateOnDay checks it through InForce with the standard rate as fallback.
 */
#include "core/vat_rates.h"

#include <algorithm>
#include <cmath>

namespace tellary::vat {

namespace {

// The Tax Code in force from 1 January 2026 raised the standard rate from 12 % to 16 % and
// brought the reduced rates: 10 % (periodicals; medicines from 2027) and 5 % (medicines, medical
// devices and medical services, for 2026 only).
constexpr RateRow kRates[] = {
    {12, {}, {2025, 12, 31}, RateKind::Standard},
    {16, {2026, 1, 1}, {}, RateKind::Standard},
    {10, {2026, 1, 1}, {}, RateKind::Reduced},
    {5, {2026, 1, 1}, {2026, 12, 31}, RateKind::Reduced},
};

// A row covers a day when the day lies between from and until, both included; an open end covers
// every day on its side.
bool Covers(const RateRow& row, Day day) {
    const Day open{};
    return (row.from == open || row.from <= day) && (row.until == open || day <= row.until);
}

// In force on some day before `day`.
bool InForceBefore(const RateRow& row, Day day) { return row.from == Day{} || row.from < day; }

// Sorting highest first puts equal percents next to each other, so std::unique, which drops only
// adjacent repeats, removes every duplicate.
void HighestFirst(std::vector<int>& rates) {
    std::sort(rates.begin(), rates.end(), std::greater<>());
    rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
}

}  // namespace

Day DayOf(DateTime moment) {
    const DateTimeParts p = Split(moment);
    return {p.year, p.month, p.day};
}

std::span<const RateRow> RateTable() { return kRates; }

bool InForce(int rate, Day day) {
    // 0 and kNone are not rows, yet they are in force on every day.
    if (rate == kNone || rate == 0) return true;
    return std::any_of(std::begin(kRates), std::end(kRates),
                       [&](const RateRow& r) { return r.percent == rate && Covers(r, day); });
}

std::vector<int> RatesInForce(Day day) {
    std::vector<int> rates;
    for (const RateRow& r : kRates)
        if (Covers(r, day)) rates.push_back(r.percent);
    HighestFirst(rates);
    return rates;
}

int StandardRate(Day day) {
    // Holds the percent of the last standard row scanned, which is the fallback when no standard
    // row covers the day.
    int latest = kNone;
    for (const RateRow& r : kRates) {
        if (r.kind != RateKind::Standard) continue;
        if (Covers(r, day)) return r.percent;
        latest = r.percent;
    }
    // The table gives every day a standard rate; should a gap ever open, the latest one holds.
    return latest;
}

bool IsKnownRate(int percent) {
    return percent == 0 || std::any_of(std::begin(kRates), std::end(kRates),
                                       [&](const RateRow& r) { return r.percent == percent; });
}

std::vector<int> Choices(Day day, bool forReturn) {
    std::vector<int> out = {kNone, 0};
    const std::vector<int> now = RatesInForce(day);
    out.insert(out.end(), now.begin(), now.end());
    if (forReturn) {
        // A return also offers rows that started before the day, no longer cover it, and whose
        // percent is not already offered. For example, on a day that the 16, 10 and 5 rows cover
        // and after the 12 row has ended, a return gets kNone, 0, 16, 10, 5, 12.
        std::vector<int> before;
        for (const RateRow& r : kRates)
            if (!Covers(r, day) && InForceBefore(r, day) &&
                std::find(now.begin(), now.end(), r.percent) == now.end())
                before.push_back(r.percent);
        HighestFirst(before);
        out.insert(out.end(), before.begin(), before.end());
    }
    return out;
}

bool Accepted(int rate, Day day, bool forReturn) {
    const std::vector<int> choices = Choices(day, forReturn);
    return std::find(choices.begin(), choices.end(), rate) != choices.end();
}

int RateOnDay(int rate, Day day) { return InForce(rate, day) ? rate : StandardRate(day); }

// Non-finite, negative or above-100 values give kNone. 16.0 gives 16, but 16.5 rounds to a
// different value and so gives kNone.
int WholePercent(double percent) {
    if (!std::isfinite(percent) || percent < 0 || percent > 100) return kNone;
    const double whole = std::round(percent);
    return whole == percent ? static_cast<int>(whole) : kNone;
}

}  // namespace tellary::vat
