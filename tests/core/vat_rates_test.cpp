// The VAT rates by the day of the document, as the window, the catalog and the simulated core
// read them: the days around the change of the law are the cases that matter.

#include "core/vat_rates.h"

#include <gtest/gtest.h>

namespace tellary::vat {
namespace {

TEST(VatRates, offeredByTheDayOfTheDocument) {
    struct Case {
        Day day;
        std::vector<int> sale;     // what a sale offers
        std::vector<int> returns;  // what a return offers
        int standard;
    } const cases[] = {
        {{2025, 12, 31}, {kNone, 0, 12}, {kNone, 0, 12}, 12},
        {{2026, 1, 1}, {kNone, 0, 16, 10, 5}, {kNone, 0, 16, 10, 5, 12}, 16},
        {{2026, 12, 31}, {kNone, 0, 16, 10, 5}, {kNone, 0, 16, 10, 5, 12}, 16},
        {{2027, 1, 1}, {kNone, 0, 16, 10}, {kNone, 0, 16, 10, 12, 5}, 16},
        {{1899, 12, 30}, {kNone, 0, 12}, {kNone, 0, 12}, 12},  // the core's zero date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.year << "-" << c.day.month << "-" << c.day.day);
        EXPECT_EQ(Choices(c.day, false), c.sale);
        EXPECT_EQ(Choices(c.day, true), c.returns);
        EXPECT_EQ(StandardRate(c.day), c.standard);
        for (int rate : c.sale) EXPECT_TRUE(InForce(rate, c.day)) << rate;
    }
}

TEST(VatRates, aKeptRateOnALaterDay) {
    const struct {
        int rate;
        Day day;
        int onDay;
    } cases[] = {
        {12, {2025, 12, 31}, 12}, {12, {2026, 1, 1}, 16},       {5, {2026, 12, 31}, 5},
        {5, {2027, 1, 1}, 16},    {10, {2027, 1, 1}, 10},       {16, {2025, 12, 31}, 12},
        {0, {2027, 1, 1}, 0},     {kNone, {2027, 1, 1}, kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateOnDay(c.rate, c.day), c.onDay) << c.rate << " in " << c.day.year;
}

TEST(VatRates, knownRatesAndWholePercents) {
    for (int rate : {0, 5, 10, 12, 16}) EXPECT_TRUE(IsKnownRate(rate)) << rate;
    for (int rate : {kNone, 1, 14, 20, 100}) EXPECT_FALSE(IsKnownRate(rate)) << rate;
    EXPECT_EQ(WholePercent(16), 16);
    EXPECT_EQ(WholePercent(0), 0);
    EXPECT_EQ(WholePercent(12.5), kNone);
    EXPECT_EQ(WholePercent(-5), kNone);
    EXPECT_EQ(WholePercent(1e300), kNone);
}

}  // namespace
}  // namespace tellary::vat
