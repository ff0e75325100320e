#pragma once
// Amounts in 1/10000 tenge as the store writes and reads them in text: the journal's search
// column and the goods spreadsheet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tellary::store {

// "." and two decimals, more when the amount has them: 15005000 -> "1500.50",
// 12345 -> "1.2345", 12340 -> "1.234".
std::string AmountText(std::int64_t units);

// An amount as a spreadsheet user writes it: "." or "," as the decimal separator, spaces
// (also no-break ones) between the digits of the whole part, at most four decimals, no sign.
// nullopt otherwise, and for more than 10^14 tenge.
std::optional<std::int64_t> ParseTypedAmount(std::string_view text);

}  // namespace tellary::store
