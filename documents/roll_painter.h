#pragma once
// Paints the roll layout of a document (model/roll_layout.h) as a thermal roll printer prints
// it: as wide as the roll's printable strip at its 8 dots a millimetre, in black and white only
// (a print head has no grey: the designed page's light grey lines would vanish and grey text
// edges would print as specks), texts that break even long words, QR codes of whole dots at
// least kRollQrMinMm wide. Needs a QGuiApplication (fonts).

#include <QImage>

#include "documents/model/paper.h"
#include "documents/model/roll_layout.h"

namespace tellary::documents {

inline constexpr double kRollQrMinMm = 20;
// Separator lines: two dots, as thin as a print head draws a line that does not fade.
inline constexpr int kRollLineDots = 2;

class TRollPainter {
public:
    // `paper` is a roll (IsRoll).
    explicit TRollPainter(TPaper paper);

    // Text widths and heights and QR sides as this painter will draw them, for LayOutRoll.
    TRollMetrics Metrics() const;
    // A null image when the document is too large to hold in memory.
    QImage Paint(const TLayout& layout) const;

    double WidthUnits() const { return RollWidthUnits(paper_); }
    int WidthDots() const { return RollDots(paper_); }
    double PixelsPerUnit() const { return kRollDpi / kUnitsPerInch; }

private:
    TPaper paper_;
};

}  // namespace tellary::documents
