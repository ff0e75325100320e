#include "viewer/document_printing.h"

#include <QImage>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace tellary {
namespace {

constexpr double kMmPerInch = 25.4;
// Room below the strip's last row, so that rounding to device pixels never pushes it onto a
// page of its own.
constexpr double kStripSlackMm = 0.5;
// Qt's CUPS print engine hands job options to CUPS through this engine property; its own print
// dialog sets them the same way.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void AddCupsOption(QPrinter& printer, const QString& name, const QString& value) {
    QPrintEngine* engine = printer.printEngine();
    if (engine == nullptr) return;
    QStringList options = engine->property(kCupsOptions).toStringList();
    options << name << value;
    engine->setProperty(kCupsOptions, options);
}

}  // namespace

TPrintPlan PlanDocumentPrint(QSize document, QSize printable, int resolution, double documentDpi,
                             const std::vector<int>& bandTops) {
    TPrintPlan plan;
    if (document.isEmpty() || printable.isEmpty() || resolution <= 0 || documentDpi <= 0)
        return plan;
    const double natural = resolution / documentDpi;
    plan.scale = std::min(natural, static_cast<double>(printable.width()) / document.width());
    // Whole rows only: a row that does not fit entirely starts the next page.
    const int rowsPerPage =
        std::max(1, static_cast<int>(std::floor(printable.height() / plan.scale)));
    for (int top = 0; top < document.height();) {
        int end = std::min(document.height(), top + rowsPerPage);
        if (end < document.height()) {
            // The last band that begins on this page begins the next one instead.
            const auto after = std::upper_bound(bandTops.begin(), bandTops.end(), end);
            if (after != bandTops.begin() && *(after - 1) > top) end = *(after - 1);
        }
        plan.pages.push_back({top, end - top});
        top = end;
    }
    return plan;
}

bool PaintDocument(const QImage& document, QPrinter& printer) {
    return PaintDocument(TPrintedDocument{&document, kDocumentDpi, {}}, printer);
}

bool PaintDocument(const TPrintedDocument& document, QPrinter& printer) {
    if (document.image == nullptr || document.image->isNull()) return false;
    const QImage& image = *document.image;
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const TPrintPlan plan = PlanDocumentPrint(image.size(), printable.size(), printer.resolution(),
                                              document.dpi, document.bandTops);
    if (plan.pages.empty()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double width = image.width() * plan.scale;
    // The painter's origin is the printable area's top-left corner.
    const double left = std::max(0.0, (printable.width() - width) / 2);
    bool ok = true;
    for (std::size_t i = 0; i < plan.pages.size() && ok; ++i) {
        if (i > 0) ok = printer.newPage();
        const TPrintSlice& slice = plan.pages[i];
        painter.drawImage(QRectF(left, 0, width, slice.rows * plan.scale), image,
                          QRectF(0, slice.top, image.width(), slice.rows));
    }
    return painter.end() && ok;
}

QPageSize StripPageSize(QSize document, double documentDpi, const TPrinterMedia& media) {
    if (!media.customSizes || document.isEmpty() || documentDpi <= 0) return {};
    const double width = media.WidthMm();
    const QMarginsF& margins = media.customMargins;
    const double printableWidth = width - margins.left() - margins.right();
    const double documentWidth = document.width() / documentDpi * kMmPerInch;
    // A document wider than the strip is scaled down to it, as on any paper.
    const double scale =
        printableWidth > 0 && documentWidth > printableWidth ? printableWidth / documentWidth : 1.0;
    const double length = margins.top() + document.height() / documentDpi * kMmPerInch * scale +
                          margins.bottom() + kStripSlackMm;
    if (width <= 0 || length > media.maxLength) return {};
    return QPageSize(QSizeF(width, length), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

bool PrintOnRoll(const TPrintedDocument& document, const TPrinterMedia& media, QPrinter& printer) {
    if (document.image == nullptr || document.image->isNull()) return false;
    const QPageSize strip = StripPageSize(document.image->size(), document.dpi, media);
    if (!strip.isValid() || !printer.setPageSize(strip)) {
        const QPageSize longest = media.longest.isValid() ? media.longest : media.media;
        if (longest.isValid()) printer.setPageSize(longest);
    }
    if (media.cutAfterJob != 0)
        AddCupsOption(printer, QStringLiteral("finishings"), QString::number(media.cutAfterJob));
    return PaintDocument(document, printer);
}

}  // namespace tellary
