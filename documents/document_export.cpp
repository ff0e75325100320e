/*
 * Links layout, painting and saving. LayOutFor chooses the roll layout or the band layout by
 * paper, and DrawDocument paints that layout with the matching painter and records where bands
 * begin in pixel rows. SaveDocumentImage writes through a temporary file that replaces the target
 * only when complete. PaintDocument and ExportDocument serve the designed page only. Exceptions
 * from layout or painting become null images, and a null image makes any save return false.
 */
#include "documents/document_export.h"

#include <QSaveFile>
#include <QString>
#include <cmath>
#include <exception>

#include "documents/band_painter.h"
#include "documents/log.h"
#include "documents/model/roll_layout.h"
#include "documents/roll_painter.h"

namespace tellary::documents {

std::string DocumentFileName(const std::string& folder, DateTime moment) {
    std::string path = folder;
    // A separator is added only when it is missing; an empty folder gives a bare file name.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + FormatPattern(moment, "yyyymmddhhnnss") + ".bmp";
}

QImage PaintDocument(const TReportTemplate& report, const TReportData& data) {
    try {
        const TBandPainter painter;
        return painter.Paint(LayOut(report, data, painter.Measure()));
    } catch (const std::exception& error) {
        qCWarning(lcDocuments) << "painting a document failed:" << error.what();
        return {};
    }
}

namespace {

// Each band's top is floored to a pixel row and kept only when it lies below the last kept row, so
// the list strictly increases. For example, tops of 0, 0.2 and 40 units at 2 px per unit give rows
// 0, 0 and 80, which yields {0, 80}.
std::vector<int> BandTops(const TLayout& layout, double pixelsPerUnit) {
    std::vector<int> tops;
    for (const TLaidBand& band : layout.bands) {
        const int top = static_cast<int>(std::floor(band.top * pixelsPerUnit));
        if (tops.empty() || top > tops.back()) tops.push_back(top);
    }
    return tops;
}

}  // namespace

TLayout LayOutFor(const TReportTemplate& report, const TReportData& data, TPaper paper) {
    if (IsRoll(paper)) {
        // The roll painter supplies both the width in units and the text metrics, so the roll
        // layout measures text as that painter will draw it.
        const TRollPainter painter(paper);
        return LayOutRoll(report, data, painter.WidthUnits(), painter.Metrics());
    }
    const TBandPainter painter;
    return LayOut(report, data, painter.Measure());
}

TDrawnDocument DrawDocument(const TReportTemplate& report, const TReportData& data, TPaper paper) {
    TDrawnDocument drawn;
    try {
        const TLayout layout = LayOutFor(report, data, paper);
        if (IsRoll(paper)) {
            // A painter for the same paper paints the layout and converts its band tops, so the
            // rows match the image.
            const TRollPainter painter(paper);
            drawn.image = painter.Paint(layout);
            drawn.bandTops = BandTops(layout, painter.PixelsPerUnit());
        } else {
            const TBandPainter painter;
            drawn.image = painter.Paint(layout);
            drawn.bandTops = BandTops(layout, painter.PixelsPerUnit());
        }
    } catch (const std::exception&) {
        return {};
    }
    // An image refused as too large also discards the band tops, giving an empty result.
    if (drawn.image.isNull()) return {};
    return drawn;
}

bool SaveDocumentImage(const QImage& image, const std::string& path) {
    if (image.isNull()) return false;
    const QString target = QString::fromStdString(path);
    // The extension check ignores case, so "A.PNG" is written as PNG.
    const char* format =
        target.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    // Written beside the target and renamed, so a failed write never leaves half an image that
    // the viewer would load.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, format)) {
        // Discards the temporary file, so the target is left as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ExportDocument(const TReportTemplate& report, const TReportData& data,
                    const std::string& path) {
    return SaveDocumentImage(PaintDocument(report, data), path);
}

}  // namespace tellary::documents
