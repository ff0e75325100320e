#pragma once
// Names that the system reads without regard to case (JSON members, HTTP header names) are
// ASCII: only A-Z fold, so no locale and no byte of a UTF-8 sequence changes the answer.

#include <string_view>

namespace tellary {

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    constexpr auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace tellary
