#pragma once
// The designed templates reflowed for a roll printer's narrow strip. The designed page is 312
// units wide and generous with space; on a strip of 48 or 72 mm its rows are rebuilt instead of
// shrunk, so that one set of templates serves every paper:
//  - objects of a band that overlap from top to bottom form a row, and the objects of a row that
//    overlap from side to side a column of it (two texts one above the other beside a QR code);
//  - a row keeps its designed columns, scaled to the strip, while every column has room for its
//    longest line; otherwise the columns after the widest take only the width their lines need
//    (those before it at least their scaled width) and the widest wraps in what is left, when
//    its text fits there on one line or what is left is at least kWidestShare of the row;
//    otherwise the columns stack, each across the row, in their order from left to right (a QR
//    code centred);
//  - every text wraps, long words too, and the row grows with it: nothing is clipped;
//  - texts take the printer's sizes (RollFont), a QR code the side the painter gives it;
//  - the designed space above, between and below rows shrinks to kRollSpaceScale of it (paper
//    is the roll's to save: a Z report of 32 sections is metres long); a text alone in its row
//    keeps kRollHeadingScale of its designed height (a heading keeps some air).
// Bands print in the same order and under the same conditions as on the designed page.

#include <functional>
#include <string>

#include "documents/model/band_layout.h"

namespace tellary::documents {

inline constexpr double kRollSpaceScale = 0.35;
inline constexpr double kRollHeadingScale = 0.5;
inline constexpr double kWidestShare = 0.6;
// Body text: an em of 3 mm, the height of a roll printer's own 12 x 24-dot font.
inline constexpr double kRollBodySize = 8.5;

// What only the painter knows, in 1/96 inch.
struct TRollMetrics {
    // Height of `text` in `font`, wrapped (long words too) into `width`.
    std::function<double(const TFontSpec& font, const std::string& text, double width)> height;
    // Width of the longest line of `text` in `font`, unwrapped.
    std::function<double(const TFontSpec& font, const std::string& text)> width;
    // Side of the QR code holding `text`; 0 when no code can hold it.
    std::function<double(const std::string& text)> qrSide;
};

// The size a designed font prints at on a roll: body text (10 and 12 pt) at the printer's body
// size, larger texts (the total, a slip's sum) three quarters of their designed size.
TFontSpec RollFont(const TFontSpec& designed);

// The document laid out `width` units wide (RollWidthUnits). Throws TemplateError as LayOut
// does; the layout points into `report`, which must outlive it.
TLayout LayOutRoll(const TReportTemplate& report, const TReportData& data, double width,
                   const TRollMetrics& metrics);

}  // namespace tellary::documents
