#include "viewer/document_printing.h"

#include <QImage>
#include <QPageLayout>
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

namespace {

// Sets up a page of the roll's width just long enough for the whole document, on the printer's
// narrowest margins. Qt rounds a page layout to whole points, so the length is checked against
// the plan the painting will follow, not only computed.
bool FitStrip(const TPrintedDocument& document, const TPrinterMedia& media, QPrinter& printer) {
    const QSize size = document.image->size();
    const double width = media.WidthMm();
    const QMarginsF& margins = media.customMargins;
    const double printableWidth = width - margins.left() - margins.right();
    const double documentWidth = size.width() / document.dpi * kMmPerInch;
    // A document wider than the strip is scaled down to it, as on any paper.
    const double scale =
        printableWidth > 0 && documentWidth > printableWidth ? printableWidth / documentWidth : 1.0;
    double length = margins.top() + size.height() / document.dpi * kMmPerInch * scale +
                    margins.bottom() + kStripSlackMm;
    const int resolution = printer.resolution();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (width <= 0 || length > media.maxLength) return false;
        if (!printer.setPageSize(QPageSize(QSizeF(width, length), QPageSize::Millimeter, QString(),
                                           QPageSize::ExactMatch)))
            return false;
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
        const QRect printable = printer.pageLayout().paintRectPixels(resolution);
        const QRect full = printer.pageLayout().fullRectPixels(resolution);
        const TPrintPlan plan = PlanDocumentPrint(size, printable.size(), resolution, document.dpi);
        if (plan.pages.size() == 1) return true;
        const double needed = size.height() * plan.scale + full.height() - printable.height() +
                              kStripSlackMm / kMmPerInch * resolution;
        length = needed / resolution * kMmPerInch;
    }
    return false;
}

}  // namespace

bool PrintOnRoll(const TPrintedDocument& document, const TPrinterMedia& media, QPrinter& printer) {
    if (document.image == nullptr || document.image->isNull()) return false;
    if (!media.customSizes || !FitStrip(document, media, printer)) {
        // Longer than any page the printer takes (a Z report of many sections on 58 mm runs
        // to metres), or a printer with fixed lengths only: its longest page, breaking between
        // bands.
        QPageSize longest = media.longest.isValid() ? media.longest : media.media;
        if (media.customSizes && media.maxLength > longest.size(QPageSize::Millimeter).height())
            longest = QPageSize(QSizeF(media.WidthMm(), media.maxLength), QPageSize::Millimeter,
                                QString(), QPageSize::ExactMatch);
        if (longest.isValid()) printer.setPageSize(longest);
        // Pages of a roll follow each other on the paper: no blank between them but the
        // printer's own.
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
    }
    if (media.cutAfterJob != 0)
        AddCupsOption(printer, QStringLiteral("finishings"), QString::number(media.cutAfterJob));
    return PaintDocument(document, printer);
}

}  // namespace tellary
