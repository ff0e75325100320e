#include "viewer/document_pdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>
#include <exception>

#include "fiscal/document_listing.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

using documents::TDocumentKind;

const char* KindSource(TDocumentKind kind) {
    switch (kind) {
        case TDocumentKind::Receipt:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "Чек");
        case TDocumentKind::XReport:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "X-отчет");
        case TDocumentKind::ZReport:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "Z-отчет");
        case TDocumentKind::SectionsReport:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "Отчет по секциям");
        case TDocumentKind::OperatorsReport:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "Отчет по кассирам");
        case TDocumentKind::Deposit:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "Внесение");
        case TDocumentKind::Withdrawal:
            return QT_TRANSLATE_NOOP("TfmDocumentImage", "Изъятие");
    }
    return "";
}

double DpiOf(const QImage& image) {
    const double dpi = image.dotsPerMeterX() * 0.0254;
    return dpi > 1 ? dpi : 150;
}

}  // namespace

bool WriteDocumentPdf(const QImage& document, const QString& path, const QString& title) {
    if (document.isNull()) return false;
    const double dpi = DpiOf(document);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("TellaryConfig"));
        // A PDF page measures whole points: the nearest to the document's size, which the image
        // then fills edge to edge (less than half a point off at any size).
        const QSize points(static_cast<int>(std::lround(document.width() * 72.0 / dpi)),
                           static_cast<int>(std::lround(document.height() * 72.0 / dpi)));
        pdf.setPageLayout(QPageLayout(QPageSize(points, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(static_cast<int>(std::lround(dpi)));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return false;
        }
        // Without this hint the PDF engine keeps the bitmap as a JPEG, which blurs small print
        // and the QR code.
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), document);
        painter.end();
    }
    return file.commit();
}

TDocumentName NameOf(const documents::TDocumentSource& source) {
    TDocumentName name;
    name.kind = TText::translate("TfmDocumentImage", KindSource(source.kind)).toString();
    try {
        TDocumentListing listing;
        switch (source.kind) {
            case TDocumentKind::Receipt:
                listing = ListTicketReply(source.reply);
                break;
            case TDocumentKind::Deposit:
            case TDocumentKind::Withdrawal:
                listing = ListMoneyPlacementReply(source.reply);
                break;
            default:
                listing = ListReportReply(source.reply);
                break;
        }
        name.shift = listing.shiftNumber;
        name.document = listing.documentNumber;
    } catch (const std::exception&) {
        // A reply that cannot be listed still makes a document worth saving: only the kind.
    }
    return name;
}

QString PdfFileName(const TDocumentName& name) {
    QString stem = name.kind;
    if (name.shift != 0 || name.document != 0)
        stem += QStringLiteral("_%1-%2").arg(name.shift).arg(name.document);
    for (QChar& c : stem)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'_';
    return stem + QStringLiteral(".pdf");
}

QString PdfTitle(const TDocumentName& name) {
    if (name.shift == 0 && name.document == 0) return name.kind;
    return TText::translate("TfmDocumentImage", "%1 № %2, смена %3")
        .arg(name.kind)
        .arg(name.document)
        .arg(name.shift)
        .toString();
}

}  // namespace tellary
