/*
 * Converts between integer amounts in ten-thousandths of tenge and their text. AmountText formats
 * a stored amount with at least two decimals. ParseTypedAmount reduces a typed amount to plain
 * digits and one '.', then money::ParseUnits reads it.
 */
#include "store/amount_text.h"

#include "core/money.h"

namespace tellary::store {

std::string AmountText(std::int64_t units) {
    const bool negative = units < 0;
    // Magnitude in unsigned arithmetic: INT64_MIN has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const auto scale = static_cast<std::uint64_t>(money::kScale);
    // Adding the scale before printing keeps the leading zeros. For 15005000 the remainder is
    // 5000, printed as 15000, cut to 5000 and trimmed to 50, giving 1500.50. A remainder of 7
    // gives 10007, so 0007.
    std::string fraction = std::to_string(magnitude % scale + scale).substr(1);  // 4 digits
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
    return (negative ? "-" : "") + std::to_string(magnitude / scale) + "." + fraction;
}

std::optional<std::int64_t> ParseTypedAmount(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    bool separatorSeen = false;
    bool digitBefore = false;  // a space must stand between two digits of the whole part
    int decimals = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t blank = 0;
        if (b == ' ') blank = 1;
        if (text.substr(i, 2) == "\xC2\xA0") blank = 2;  // U+00A0
        // These three-byte blanks count as spaces too; blank holds the number of bytes to skip.
        if (text.substr(i, 3) == "\xE2\x80\xAF" || text.substr(i, 3) == "\xE2\x80\x87") blank = 3;
        if (blank != 0) {
            i += blank;
            const bool digitAfter = i < text.size() && text[i] >= '0' && text[i] <= '9';
            // A blank is accepted only after a digit, before a digit and before the separator. So
            // 1 500,5 passes, while 1 , 5 and 15,0 0 are refused.
            if (separatorSeen || !digitBefore || !digitAfter) return std::nullopt;
            continue;
        }
        if (b == '.' || b == ',') {
            if (separatorSeen) return std::nullopt;
            separatorSeen = true;
            plain += '.';
        } else if (b >= '0' && b <= '9') {
            plain += static_cast<char>(b);
            // A fifth decimal cannot be held in ten-thousandths, so 1,23456 is refused rather than
            // rounded.
            if (separatorSeen && ++decimals > 4) return std::nullopt;
            digitBefore = true;
        } else {
            return std::nullopt;
        }
        ++i;
    }
    return money::ParseUnits(plain);
}

}  // namespace tellary::store
