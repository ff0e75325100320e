#pragma once
// How a document bitmap lands on paper. A pixel keeps its physical size on paper: the designed
// page is painted at 150 dots per inch (a 563-pixel receipt is 95.25 mm wide), a roll layout at
// the roll printer's 8 dots a millimetre. A bitmap wider than the printable width is scaled
// down to it.
//
// On sheets the document stands at the top of the printable area, centred from side to side,
// and goes on over as many pages as it needs, each page holding whole bitmap rows so that no
// row is cut, lost or printed twice at a page break; where the document's bands are known, a
// page ends only where a band begins, so a page break never runs through a line of text or the
// QR code.
//
// On a roll the document prints as one strip: one page of the roll's width and the document's
// own length, when the printer takes a page of that length; otherwise on the longest page of
// that width it takes, breaking between bands as on sheets. The printer cuts after the job when
// it has a cutter it lets us ask for.

#include <QSize>
#include <vector>

#include "viewer/printer_media.h"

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

// A bitmap as printing takes it.
struct TPrintedDocument {
    const QImage* image = nullptr;
    double dpi = kDocumentDpi;  // the bitmap's own resolution
    // Rows where the document's bands begin, ascending; empty when unknown (a bitmap from a
    // file), and then a page may end after any row.
    std::vector<int> bandTops;
};

// The plan for a bitmap of `document` pixels at `documentDpi` on a printable area of
// `printable` device pixels at `resolution` dots per inch; a page that cannot hold the rest of
// the document ends at the last of `bandTops` it holds, or after its last whole row when it
// holds none (a band longer than a page). Empty when either size is empty.
TPrintPlan PlanDocumentPrint(QSize document, QSize printable, int resolution,
                             double documentDpi = kDocumentDpi,
                             const std::vector<int>& bandTops = {});

// Paints `document` (150 dpi, bands unknown) by that plan on `printer`, which is set up already
// (printer, page, resolution). False when the printer cannot be opened or refuses a page.
bool PaintDocument(const QImage& document, QPrinter& printer);
// The same for a document of any resolution with its bands.
bool PaintDocument(const TPrintedDocument& document, QPrinter& printer);

// Sets `printer` (its printer and resolution chosen) up for one strip of the document on the
// roll `media` describes, or the printer's longest page of the roll's width, asks for the cut
// after the job, and paints. False as PaintDocument.
bool PrintOnRoll(const TPrintedDocument& document, const TPrinterMedia& media, QPrinter& printer);

}  // namespace tellary
