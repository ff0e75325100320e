#pragma once
// Amounts of tenge. Arithmetic is fixed-point in 1/10000 tenge (Units), each step rounded half
// to even; doubles appear only where the wire format carries them. Text is read and written
// with "." as the decimal point whatever the process locale.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tellary::money {

inline constexpr std::int64_t kScale = 10000;  // units per tenge

// The width of intermediate products (a * b before / den): GCC's and Clang's 128-bit integer.
__extension__ typedef __int128 Wide;

// An amount that left the range the program accounts in. Thrown by Units' arithmetic: a sum of
// amounts that each fit can pass the 64-bit range (enough positions, deposits or tickets), and
// a wrapped sum would be a plausible wrong amount.
class Overflow : public std::overflow_error {
public:
    Overflow() : std::overflow_error("an amount is beyond the range of the accounts") {}
};

// An amount in 1/10000 tenge. Every sum, difference and multiple is checked and throws Overflow
// instead of wrapping; there is no implicit way back to a bare integer, so a sum can only be
// taken through these operators.
class Units {
public:
    constexpr Units() = default;
    // Implicit on purpose: literals, table values and database columns are amounts already.
    constexpr Units(std::int64_t value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    constexpr std::int64_t value() const { return value_; }

    friend constexpr bool operator==(const Units&, const Units&) = default;
    friend constexpr auto operator<=>(const Units&, const Units&) = default;

    friend constexpr Units operator+(Units a, Units b) {
        std::int64_t out = 0;
        if (__builtin_add_overflow(a.value_, b.value_, &out)) throw Overflow();
        return Units(out);
    }
    friend constexpr Units operator-(Units a, Units b) {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(a.value_, b.value_, &out)) throw Overflow();
        return Units(out);
    }
    friend constexpr Units operator-(Units a) { return Units(0) - a; }
    friend constexpr Units operator*(Units a, std::int64_t k) {
        std::int64_t out = 0;
        if (__builtin_mul_overflow(a.value_, k, &out)) throw Overflow();
        return Units(out);
    }
    friend constexpr Units operator*(std::int64_t k, Units a) { return a * k; }

    constexpr Units& operator+=(Units b) { return *this = *this + b; }
    constexpr Units& operator-=(Units b) { return *this = *this - b; }

    friend std::ostream& operator<<(std::ostream& out, Units u);

private:
    std::int64_t value_ = 0;
};

// a * b / den rounded half to even (den > 0, std::invalid_argument otherwise); no intermediate
// overflow, and Overflow when the result is beyond 64 bits.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t den);
// Nearest integer, a tie to the even one, computed in extended precision; Overflow beyond 64
// bits and for NaN.
std::int64_t RoundHalfEven(long double value);

// Text of digits with at most one "." (nothing else, no sign) to 1/10000 tenge, rounded half to
// even beyond four decimals. nullopt for empty or malformed text or a value beyond 10^14 tenge.
std::optional<std::int64_t> ParseUnits(std::string_view text);
// True when `text` is refused by ParseUnits for its size alone: a whole part of more digits
// (leading zeros aside) than an amount can have. Such a sum is refused with a mark, never read
// as 0.
bool TooLargeAmountText(std::string_view text);

// Half to even; Overflow for an amount beyond the range of Units (about 922 trillion tenge),
// infinity or NaN: a conversion never wraps into a plausible wrong amount.
std::int64_t UnitsFromTenge(double tenge);
double TengeFromUnits(std::int64_t units);

// Fixed notation with "." and `decimals` digits: FormatAmount(1500.5) == "1500.50".
std::string FormatAmount(double tenge, int decimals = 2);
// "1500.50 ₸": the form of every amount shown or printed.
std::string FormatTenge(double tenge);

inline constexpr std::string_view kTengeSign = "\u20B8";

}  // namespace tellary::money
