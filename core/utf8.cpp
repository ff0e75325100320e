/*
 * Decodes UTF-8 one code point at a time. An ill-formed sequence yields U+FFFD and consumes only
 * its first byte, so the next byte is decoded on its own. ToValidUtf8 runs this decoder over a
 * whole text and copies each well-formed sequence byte for byte.
 */
#include "core/utf8.h"

namespace tellary {

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Returns the six payload bits of the k-th byte after the lead, or -1 when that byte lies past
    // the end or is not of the form 10xxxxxx.
    auto cont = [&](std::size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte sets the length, its own payload bits and the smallest code point that length
    // may carry. For example, 0xC3 0xA9 gives len 2 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const int c = cont(static_cast<std::size_t>(k));
        if (c < 0) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | static_cast<char32_t>(c);
    }
    // Overlong forms fail the minimum check. For example, 0xC0 0x80 builds 0, which is below 0x80,
    // so only 0xC0 is consumed and 0x80 is then replaced on its own.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

std::string ToValidUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = DecodeUtf8(text, i);
        // U+FFFD sent as such is three well-formed bytes; only a replacement that consumed a
        // single byte stands for an ill-formed one.
        if (cp == 0xFFFD && i - start == 1)
            out += kReplacement;
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

}  // namespace tellary
