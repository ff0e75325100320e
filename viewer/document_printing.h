#pragma once
// How a document bitmap lands on paper. Documents are painted at 150 dots per inch, so a pixel
// keeps that physical size on paper (a 563-pixel receipt is 95.25 mm wide); on a roll narrower
// than that (80 or 58 mm) the document is scaled down to the printable width. It starts at the
// top-left corner of the printable area and goes on over as many pages as it needs, each page
// holding whole bitmap rows, so that no row is cut, lost or printed twice at a page break.

#include <QSize>
#include <vector>

class QImage;
class QPrinter;

namespace tellary {

inline constexpr double kDocumentDpi = 150.0;
inline constexpr int kPrintDpi = 1200;

struct TPrintSlice {
    int top = 0;   // first bitmap row on the page
    int rows = 0;  // bitmap rows on the page
    bool operator==(const TPrintSlice&) const = default;
};

struct TPrintPlan {
    double scale = 0;  // device pixels per bitmap pixel
    std::vector<TPrintSlice> pages;
};

// The plan for a bitmap of `document` pixels on a printable area of `printable` device pixels
// at `resolution` dots per inch. Empty when either size is empty.
TPrintPlan PlanDocumentPrint(QSize document, QSize printable, int resolution);

// Paints `document` by that plan on `printer`, which is set up already (printer, resolution).
// False when the printer cannot be opened or refuses a page.
bool PaintDocument(const QImage& document, QPrinter& printer);

}  // namespace tellary
