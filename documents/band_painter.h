#pragma once
// Paints a laid-out document into one image: the paper's width at the given resolution, as
// high as the content. Needs a QGuiApplication (fonts).

#include <QImage>

#include "documents/model/band_layout.h"

namespace tellary::documents {

inline constexpr double kDocumentDpi = 150;

class TBandPainter {
public:
    explicit TBandPainter(double dpi = kDocumentDpi);

    // Text heights as this painter will draw them, for LayOut.
    TTextMeasure Measure() const;
    // A null image when the document is too large to hold in memory.
    QImage Paint(const TLayout& layout) const;

    int PageWidthPixels() const;
    double PixelsPerUnit() const { return dpi_ / kUnitsPerInch; }

private:
    double dpi_;
};

}  // namespace tellary::documents
