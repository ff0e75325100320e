#include "store/search_text.h"

#include <array>

#include "core/utf8.h"

namespace tellary::store {

namespace {

char32_t Lower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131) return U'i';
        if (c == 0x178) return 0xFF;
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool paired = c <= 0x137 || oddUpper || (c >= 0x14A && c <= 0x177);
        if (paired && (c % 2 == (oddUpper ? 1u : 0u))) return c + 1;
        return c;
    }
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x460 && c <= 0x52F) {
        if (c == 0x4C0) return 0x4CF;  // palochka
        if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 1 ? c + 1 : c;
        const bool paired = c <= 0x481 || c >= 0x48A;
        if (paired && c % 2 == 0) return c + 1;
    }
    return c;
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0 ||
           c == 0x2007 || c == 0x202F;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Lower case with blanks collapsed; `map` turns each folded character into its output.
template <typename Map>
std::string Fold(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        if (IsBlank(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        map(out, Lower(c));
    }
    return out;
}

// Rank of each lower-case Cyrillic letter of the Kazakh alphabet (the Russian one inside it).
constexpr std::array<char32_t, 42> kAlphabet = {
    U'а', U'ә', U'б', U'в', U'г', U'ғ', U'д', U'е', U'ё', U'ж', U'з', U'и', U'й', U'к',
    U'қ', U'л', U'м', U'н', U'ң', U'о', U'ө', U'п', U'р', U'с', U'т', U'у', U'ұ', U'ү',
    U'ф', U'х', U'һ', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'і', U'ь', U'э', U'ю', U'я'};

}  // namespace

std::string FoldForSearch(std::string_view text) {
    return Fold(text, [](std::string& out, char32_t c) { AppendUtf8(out, c == U'ё' ? U'е' : c); });
}

std::string NameOrderKey(std::string_view text) {
    // Private-use characters of one UTF-8 length stand for the ranks, so comparing bytes compares
    // ranks; other Cyrillic letters follow the alphabet in code order.
    return Fold(text, [](std::string& out, char32_t c) {
        if (c >= 0x400 && c <= 0x52F) {
            for (std::size_t rank = 0; rank < kAlphabet.size(); ++rank) {
                if (kAlphabet[rank] == c) {
                    AppendUtf8(out, 0xE000 + static_cast<char32_t>(rank));
                    return;
                }
            }
            AppendUtf8(out, 0xE100 + (c - 0x400));
            return;
        }
        AppendUtf8(out, c);
    });
}

}  // namespace tellary::store
