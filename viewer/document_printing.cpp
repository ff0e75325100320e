#include "viewer/document_printing.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace tellary {

TPrintPlan PlanDocumentPrint(QSize document, QSize printable, int resolution) {
    TPrintPlan plan;
    if (document.isEmpty() || printable.isEmpty() || resolution <= 0) return plan;
    const double natural = resolution / kDocumentDpi;
    plan.scale = std::min(natural, static_cast<double>(printable.width()) / document.width());
    // Whole rows only: a row that does not fit entirely starts the next page.
    const int rowsPerPage =
        std::max(1, static_cast<int>(std::floor(printable.height() / plan.scale)));
    for (int top = 0; top < document.height(); top += rowsPerPage)
        plan.pages.push_back({top, std::min(rowsPerPage, document.height() - top)});
    return plan;
}

bool PaintDocument(const QImage& document, QPrinter& printer) {
    if (document.isNull()) return false;
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const TPrintPlan plan =
        PlanDocumentPrint(document.size(), printable.size(), printer.resolution());
    if (plan.pages.empty()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool ok = true;
    for (std::size_t i = 0; i < plan.pages.size() && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        const TPrintSlice& slice = plan.pages[i];
        // The painter's origin is the printable area's top-left corner.
        painter.drawImage(QRectF(0, 0, document.width() * plan.scale, slice.rows * plan.scale),
                          document, QRectF(0, slice.top, document.width(), slice.rows));
    }
    return painter.end() && ok;
}

}  // namespace tellary
