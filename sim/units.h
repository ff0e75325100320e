#pragma once
// Money of the simulated core in 1/10000 tenge, with checked arithmetic. Each amount on the wire
// is capped, but sums of them are not: enough lines, deposits or tickets would pass the 64-bit
// range. Every sum, difference and multiple is checked, and one that would leave the range throws
// SimError 2 inside the command's transaction, so the command is refused and nothing is written.
// There is deliberately no implicit conversion back to an integer: a sum of two amounts can only
// be taken through these operators.

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace tellary::sim {

// Throws SimError 2 (the amount is beyond what the core accounts in).
[[noreturn]] void ThrowMoneyOverflow();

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
        if (__builtin_add_overflow(a.value_, b.value_, &out)) ThrowMoneyOverflow();
        return Units(out);
    }
    friend constexpr Units operator-(Units a, Units b) {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(a.value_, b.value_, &out)) ThrowMoneyOverflow();
        return Units(out);
    }
    friend constexpr Units operator-(Units a) { return Units(0) - a; }
    friend constexpr Units operator*(Units a, std::int64_t k) {
        std::int64_t out = 0;
        if (__builtin_mul_overflow(a.value_, k, &out)) ThrowMoneyOverflow();
        return Units(out);
    }
    friend constexpr Units operator*(std::int64_t k, Units a) { return a * k; }

    constexpr Units& operator+=(Units b) { return *this = *this + b; }
    constexpr Units& operator-=(Units b) { return *this = *this - b; }

    friend std::ostream& operator<<(std::ostream& out, Units u);

private:
    std::int64_t value_ = 0;
};

}  // namespace tellary::sim
