#include "documents/document_export.h"

#include <QSaveFile>
#include <QString>
#include <exception>

#include "documents/band_painter.h"
#include "documents/log.h"

namespace tellary::documents {

std::string DocumentFileName(const std::string& folder, DateTime moment) {
    std::string path = folder;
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

bool SaveDocumentImage(const QImage& image, const std::string& path) {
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

bool ExportDocument(const TReportTemplate& report, const TReportData& data,
                    const std::string& path) {
    return SaveDocumentImage(PaintDocument(report, data), path);
}

}  // namespace tellary::documents
