#pragma once
// Amounts of tenge. Page arithmetic is fixed-point in 1/10000 tenge held in int64_t, each step
// rounded half to even; doubles appear only where the wire format carries them. Text is read
// and written with "." as the decimal point whatever the process locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tellary::money {

inline constexpr std::int64_t kScale = 10000;  // units per tenge

// a * b / den rounded half to even (den > 0); no intermediate overflow.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t den);
// Nearest integer, a tie to the even one, computed in extended precision.
std::int64_t RoundHalfEven(long double value);

// Text of digits with at most one "." (nothing else, no sign) to 1/10000 tenge, rounded half to
// even beyond four decimals. nullopt for empty or malformed text or a value beyond 10^14 tenge.
std::optional<std::int64_t> ParseUnits(std::string_view text);
// The same text read as a double (for the wire), nullopt when malformed.
std::optional<double> ParseAmount(std::string_view text);

std::int64_t UnitsFromTenge(double tenge);  // half to even
double TengeFromUnits(std::int64_t units);

// Fixed notation with "." and `decimals` digits: FormatAmount(1500.5) == "1500.50".
std::string FormatAmount(double tenge, int decimals = 2);
std::string FormatUnits(std::int64_t units, int decimals = 2);
// "1500.50 ₸": the form of every amount shown or printed.
std::string FormatTenge(double tenge);

inline constexpr std::string_view kTengeSign = "\u20B8";

}  // namespace tellary::money
