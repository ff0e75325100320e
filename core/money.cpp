#include "core/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace tellary::money {

namespace {

// The 64-bit range as long doubles: INT64_MAX itself is not representable in a double, but it is
// in the 64-bit mantissa of a long double; the upper bound is exclusive.
constexpr long double kLowest = -9223372036854775808.0L;
constexpr long double kBeyond = 9223372036854775808.0L;

std::int64_t Narrow(Wide value) {
    if (value < static_cast<Wide>(INT64_MIN) || value > static_cast<Wide>(INT64_MAX))
        throw Overflow();
    return static_cast<std::int64_t>(value);
}

}  // namespace

std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t den) {
    if (den <= 0) throw std::invalid_argument("MulDiv needs a positive denominator");
    const Wide num = static_cast<Wide>(a) * b;
    Wide q = num / den;
    Wide r = num % den;
    if (r < 0) {
        r = -r;
    }
    const Wide twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0))) q += (num < 0) ? -1 : 1;
    return Narrow(q);
}

std::int64_t RoundHalfEven(long double value) {
    // NaN fails both comparisons as well: it is no amount at all.
    if (!(value >= kLowest && value < kBeyond - 0.5L)) throw Overflow();
    const long double fl = std::floor(value);
    const long double diff = value - fl;
    long double r = fl;
    if (diff > 0.5L) {
        r = fl + 1;
    } else if (diff == 0.5L) {
        r = (std::fmod(fl, 2.0L) == 0) ? fl : fl + 1;
    }
    return static_cast<std::int64_t>(r);
}

std::optional<std::int64_t> ParseUnits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t whole = 0;
    std::size_t i = 0;
    std::size_t intDigits = 0;
    std::size_t significant = 0;  // leading zeros aside
    for (; i < text.size() && text[i] != '.'; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        ++intDigits;
        if ((whole != 0 || c != '0') && ++significant > 14) return std::nullopt;
        whole = whole * 10 + (c - '0');
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    bool stickyAfter = false;
    if (i < text.size()) {
        ++i;                                                          // the "."
        if (intDigits == 0 && i == text.size()) return std::nullopt;  // "." alone
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c < '0' || c > '9') return std::nullopt;
            if (fracDigits < 4) {
                frac = frac * 10 + (c - '0');
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = c - '0';
            } else if (c != '0') {
                stickyAfter = true;
            }
        }
    }
    for (int k = fracDigits; k < 4; ++k) frac *= 10;
    std::int64_t units = whole * kScale + frac;
    if (roundDigit > 5 || (roundDigit == 5 && (stickyAfter || units % 2 != 0))) ++units;
    return units;
}

bool TooLargeAmountText(std::string_view text) {
    const std::string_view whole = text.substr(0, text.find('.'));
    for (const char c : whole)
        if (c < '0' || c > '9') return false;
    const std::size_t first = whole.find_first_not_of('0');
    return first != std::string_view::npos && whole.size() - first > 14;
}

std::int64_t UnitsFromTenge(double tenge) {
    if (std::isnan(tenge) || std::isinf(tenge)) throw Overflow();
    if (tenge == 0) return 0;
    const double magnitude = std::fabs(tenge);
    if (magnitude < 1e14) {
        // Round the decimal that the double stands for (15 significant digits, as the wire
        // writer prints it): 0.00005 is a tie as typed, not the binary value just above it.
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        const int decimals = std::clamp(14 - exponent, 0, 24);
        char buf[64];
        const auto res =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
        if (const auto units = ParseUnits(std::string_view(buf, res.ptr)))
            return tenge < 0 ? -*units : *units;
    }
    return RoundHalfEven(static_cast<long double>(tenge) * kScale);
}

double TengeFromUnits(std::int64_t units) {
    return static_cast<double>(static_cast<long double>(units) / kScale);
}

std::string FormatAmount(double tenge, int decimals) {
    if (!std::isfinite(tenge)) tenge = 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, tenge, std::chars_format::fixed, decimals);
    std::string out(buf, res.ptr);
    // "-0.00" reads as a sign on nothing; print it as zero.
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}

std::string FormatTenge(double tenge) {
    return FormatAmount(tenge, 2) + " " + std::string(kTengeSign);
}

std::ostream& operator<<(std::ostream& out, Units u) { return out << u.value() << " units"; }

}  // namespace tellary::money
