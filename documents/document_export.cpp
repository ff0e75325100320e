#include "documents/document_export.h"

#include <QSaveFile>
#include <QString>
#include <exception>

#include "documents/band_painter.h"

namespace tellary::documents {

std::string DocumentFileName(const std::string& folder, DateTime moment) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + FormatPattern(moment, "yyyymmddhhnnss") + ".bmp";
}

bool ExportDocument(const TReportTemplate& report, const TReportData& data,
                    const std::string& path) {
    QImage image;
    try {
        const TBandPainter painter;
        image = painter.Paint(LayOut(report, data, painter.Measure()));
    } catch (const std::exception&) {
        return false;
    }
    if (image.isNull()) return false;
    const QString target = QString::fromStdString(path);
    const char* format =
        target.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    // Written beside the target and renamed, so a failed write never leaves half an image that
    // the viewer would load.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace tellary::documents
