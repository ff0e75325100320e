#include "viewer/printer_media.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace tellary {
namespace {

// Rolls are sold as 57-58 and 79-80 mm; anything wider is a sheet.
constexpr double kWidest58 = 62;
constexpr double kWidest80 = 84;
// Sizes of one roll differ by rounding only.
constexpr double kSameWidthMm = 1;

struct TCutters {
    int afterJob = 0;
};

// The cut a queue advertises among its IPP finishings (CUPS maps a driver's cutter options to
// them); after the whole job, so that a document printed on several pages is never cut inside.
TCutters ReadCutters(const QString& printer) {
    TCutters cutters;
    const QByteArray name = printer.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = printer.section(u'/', 1, 1).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (dest == nullptr) return cutters;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        ipp_attribute_t* finishings =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_FINISHINGS);
        for (const ipp_finishings_t cut :
             {IPP_FINISHINGS_TRIM_AFTER_JOB, IPP_FINISHINGS_TRIM_AFTER_DOCUMENTS,
              IPP_FINISHINGS_TRIM_AFTER_COPIES}) {
            if (finishings != nullptr && ippContainsInteger(finishings, cut)) {
                cutters.afterJob = cut;
                break;
            }
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return cutters;
}

// Where the printer cannot print on a page of `size`, mm.
QMarginsF MarginsOn(QPrinter& printer, const QPageSize& size) {
    printer.setPageSize(size);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

}  // namespace

TPrinterMedia ReadPrinterMedia(const QString& printer) {
    TPrinterMedia media;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull()) return media;
    media.known = true;
    media.media = info.defaultPageSize();
    if (!media.media.isValid()) return media;
    QPrinter device(info, QPrinter::HighResolution);
    device.setFullPage(false);
    media.margins = MarginsOn(device, media.media);

    const double width = media.WidthMm();
    media.longest = media.media;
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        if (std::abs(mm.width() - width) < kSameWidthMm &&
            mm.height() > media.longest.size(QPageSize::Millimeter).height())
            media.longest = size;
    }
    if (info.supportsCustomPageSizes()) {
        const QSizeF largest = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
        if (largest.width() >= width - kSameWidthMm) {
            media.customSizes = true;
            media.maxLength = largest.height();
            media.customMargins = MarginsOn(
                device, QPageSize(QSizeF(width, std::max(1.0, media.maxLength / 2)),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        }
    }
    media.cutAfterJob = ReadCutters(printer).afterJob;
    return media;
}

documents::TPaper PaperOfMedia(const TPrinterMedia& media) {
    const double width = media.WidthMm();
    if (width <= 0) return documents::TPaper::Designed;
    if (width <= kWidest58) return documents::TPaper::Roll58;
    if (width <= kWidest80) return documents::TPaper::Roll80;
    return documents::TPaper::Designed;
}

}  // namespace tellary
