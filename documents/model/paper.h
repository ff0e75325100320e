#pragma once
// The papers a document is laid out for. The designed page is 95.25 mm wide at 150 dpi: A4
// printers print it at that size and the journal keeps it. Thermal roll printers print 8 dots a
// millimetre on a strip 48 mm (58 mm rolls) or 72 mm (80 mm rolls) wide; shrinking the designed
// page onto them leaves text under 2 mm high, so they get a layout of their own at their own
// resolution.

#include <optional>
#include <string_view>

namespace tellary::documents {

enum class TPaper { Designed, Roll80, Roll58 };

inline constexpr double kRollDotsPerMm = 8;  // 203.2 dpi
inline constexpr double kRollDpi = kRollDotsPerMm * 25.4;

// Dots across the printable width of a roll; 0 for the designed page.
constexpr int RollDots(TPaper paper) {
    switch (paper) {
        case TPaper::Roll80:
            return 576;
        case TPaper::Roll58:
            return 384;
        case TPaper::Designed:
            break;
    }
    return 0;
}

constexpr bool IsRoll(TPaper paper) { return RollDots(paper) > 0; }

// The printable width of a roll in 1/96 inch, the unit of the layout.
constexpr double RollWidthUnits(TPaper paper) { return RollDots(paper) / kRollDpi * 96; }

// "58", "80" or "A4", the names the settings file and tellary-render use ("A4" stands for the
// designed page on any sheet printer); nullopt for any other text.
std::optional<TPaper> PaperFromName(std::string_view name);
std::string_view PaperName(TPaper paper);

}  // namespace tellary::documents
