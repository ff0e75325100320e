/*
 * Checks the fixed-point money helpers, in which one tenge is 10,000 units, so 1500.5 is
 * 15,005,000. Text and doubles convert to units with ties rounded half to even, MulDiv scales with
 * the same rounding, and the formatters write a point and two decimals. Sums, differences,
 * negations and multiples of money::Units throw money::Overflow rather than wrap, and so do the
 * tested conversions past the int64 range.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace tellary;

namespace {

// Ties at the fifth decimal go to the even unit: 0.00005 gives 0 and 0.00015 gives 2. Size is
// judged by integer digits, not the int64 range. Fourteen digits pass, while 100000000000000 would
// be only 1e18 units yet is refused, and leading zeros are not counted. Malformed text is refused
// but not flagged as too large.
TEST(Money, parseUnitsRoundsHalfToEvenBeyondFourDecimals) {
    const struct {
        const char* text;
        std::optional<std::int64_t> units;
        bool tooLarge;  // refused for its size, not its form
    } cases[] = {
        {"1500.5", 15'005'000, false},
        {"1500", 15'000'000, false},
        {".5", 5'000, false},
        {"1.", 10'000, false},
        {"0.00005", 0, false},   // tie, 0 is even
        {"0.00015", 2, false},   // tie, 1 is odd
        {"0.000051", 1, false},  // above the tie
        {"0.00004999", 0, false},
        {"99999999999999", 999'999'999'999'990'000, false},
        {"100000000000000", std::nullopt, true},
        {"00099999999999999.5", 999'999'999'999'995'000, false},  // leading zeros do not count
        {"1234567890123456.5", std::nullopt, true},
        {"", std::nullopt, false},
        {".", std::nullopt, false},
        {"-1", std::nullopt, false},
        {"1,5", std::nullopt, false},
        {"1.2.3", std::nullopt, false},
        {" 1", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(money::ParseUnits(c.text), c.units) << c.text;
        EXPECT_EQ(money::TooLargeAmountText(c.text), c.tooLarge) << c.text;
    }
}

TEST(Money, arithmeticRoundsHalfToEven) {
    // MulDiv(a, b, c) rounds a·b/c half to even. 5/2 = 2.5 gives 2, 15/10 = 1.5 gives 2, -7/2 =
    // -3.5 gives -4, and 7/3 rounds down to 2.
    EXPECT_EQ(money::MulDiv(5, 1, 2), 2);
    EXPECT_EQ(money::MulDiv(15, 1, 10), 2);
    EXPECT_EQ(money::MulDiv(-5, 1, 2), -2);
    EXPECT_EQ(money::MulDiv(-7, 1, 2), -4);
    EXPECT_EQ(money::MulDiv(7, 1, 3), 2);
    // The product overflows 64 bits; the quotient does not.
    EXPECT_EQ(money::MulDiv(INT64_C(4'000'000'000'000'000'000), 10, 20),
              INT64_C(2'000'000'000'000'000'000));
    EXPECT_EQ(money::RoundHalfEven(2.5L), 2);
    EXPECT_EQ(money::RoundHalfEven(3.5L), 4);
    EXPECT_EQ(money::RoundHalfEven(-2.5L), -2);
}

// Doubles from the wire carry binary noise on either side of a typed tie.
TEST(Money, unitsFromTengeRoundsTheTypedDecimal) {
    // Each double lies a hair above or below the decimal it was typed as, yet must round like that
    // decimal. 1.00005 is a tie that stays at 10,000, and 123456789.12345 is 1,234,567,891,234.5
    // units, rounded to the even 1,234,567,891,234.
    const struct {
        double tenge;
        std::int64_t units;
    } cases[] = {
        {0.00005, 0},
        {0.00015, 2},
        {1.00005, 10'000},
        {-0.00015, -2},
        {1500.5, 15'005'000},
        {0.1 + 0.2, 3'000},
        {0.000051, 1},
        {1e-9, 0},
        {123456789.12345, 1'234'567'891'234},
        {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(money::UnitsFromTenge(c.tenge), c.units) << c.tenge;
}

TEST(Money, formatsWithPointAndTwoDecimals) {
    EXPECT_EQ(money::FormatTenge(1500.5), "1500.50 \u20B8");
    EXPECT_EQ(money::FormatAmount(0), "0.00");
    // A value that rounds to zero prints as 0.00, with no minus sign.
    EXPECT_EQ(money::FormatAmount(-0.001), "0.00");
}

TEST(Units, sumsPastTheRangeThrowInsteadOfWrapping) {
    // Each operation lands exactly one step past an int64 end. INT64_MAX / 2 + 1 doubled is 2^63,
    // and negating INT64_MIN would need +2^63. The checks after the loop reach each end exactly
    // and must not throw.
    const struct {
        const char* what;
        money::Units (*op)();
    } cases[] = {
        {"sum", [] { return money::Units(INT64_MAX) + money::Units(1); }},
        {"sum of negatives", [] { return money::Units(INT64_MIN) + money::Units(-1); }},
        {"difference", [] { return money::Units(INT64_MIN) - money::Units(1); }},
        {"negation", [] { return -money::Units(INT64_MIN); }},
        {"multiple", [] { return money::Units(INT64_MAX / 2 + 1) * 2; }},
        {"negative multiple", [] { return -3 * money::Units(INT64_MAX / 2); }},
        {"accumulation",
         [] {
             money::Units u = INT64_MAX - 1;
             u += 1;
             u += 1;
             return u;
         }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.op(), money::Overflow) << c.what;
    }
    EXPECT_EQ(money::Units(INT64_MAX - 1) + 1, money::Units(INT64_MAX));
    EXPECT_EQ(money::Units(INT64_MIN + 1) - 1, money::Units(INT64_MIN));
    EXPECT_EQ(-money::Units(INT64_MAX), money::Units(-INT64_MAX));
}

// The conversions at the edges of the range: the last amount that fits converts, the next one
// throws the same Overflow as a sum would, never an undefined cast.
TEST(Money, conversionsBeyondTheRangeThrowInsteadOfCasting) {
    // At 10,000 units per tenge, 1e15 tenge would be 1e19 units, past INT64_MAX of about 9.22e18,
    // while 9e14 gives 9e18 and fits. A tie at ...806.5 rounds to the even ...806. A divisor of
    // zero throws invalid_argument, not Overflow.
    const struct {
        const char* what;
        std::int64_t (*op)();
    } beyond[] = {
        {"tenge past the range", [] { return money::UnitsFromTenge(1e15); }},
        {"negative tenge past the range", [] { return money::UnitsFromTenge(-1e15); }},
        {"a huge amount of a reply", [] { return money::UnitsFromTenge(1.8e19); }},
        {"infinity", [] { return money::UnitsFromTenge(HUGE_VAL); }},
        {"NaN", [] { return money::UnitsFromTenge(std::nan("")); }},
        {"rounding to 2^63", [] { return money::RoundHalfEven(9223372036854775807.5L); }},
        {"rounding below -2^63", [] { return money::RoundHalfEven(-9223372036854775809.0L); }},
        {"rounding NaN", [] { return money::RoundHalfEven(std::nanl("")); }},
        {"product past the range", [] { return money::MulDiv(INT64_MAX, 3, 2); }},
        {"negative product past the range", [] { return money::MulDiv(INT64_MIN, 2, 1); }},
    };
    for (const auto& c : beyond) EXPECT_THROW(c.op(), money::Overflow) << c.what;

    EXPECT_EQ(money::UnitsFromTenge(9e14), INT64_C(9'000'000'000'000'000'000));
    EXPECT_EQ(money::UnitsFromTenge(-9e14), INT64_C(-9'000'000'000'000'000'000));
    EXPECT_EQ(money::RoundHalfEven(9223372036854775806.5L), INT64_MAX - 1);
    EXPECT_EQ(money::RoundHalfEven(-9223372036854775808.0L), INT64_MIN);
    EXPECT_EQ(money::MulDiv(INT64_MAX, 3, 3), INT64_MAX);
    EXPECT_EQ(money::MulDiv(INT64_MIN, 1, 1), INT64_MIN);
    EXPECT_THROW(money::MulDiv(1, 1, 0), std::invalid_argument);
}

}  // namespace
