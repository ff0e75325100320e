#include "viewer/receipt_printing.h"

#include <QColor>
#include <algorithm>
#include <optional>

#include "escpos/address.h"
#include "escpos/raster.h"

namespace tellary {

documents::TPaper PaperOf(const TReceiptPrinter& printer) {
    return printer.Paper == "58" ? documents::TPaper::Roll58 : documents::TPaper::Roll80;
}

escpos::TBitmap PrinterBitmap(const QImage& image, int widthDots) {
    if (image.isNull() || widthDots <= 0) return {};
    QImage source = image;
    if (source.width() > widthDots)
        source = source.scaledToWidth(widthDots, Qt::SmoothTransformation);
    if (source.format() != QImage::Format_RGB32)
        source = source.convertToFormat(QImage::Format_RGB32);
    escpos::TBitmap dots(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint8_t* row = dots.Row(y);
        // Packed a byte at a time: a long receipt has millions of dots.
        for (int x = 0; x < source.width(); ++x) {
            if (qGray(pixels[x]) < 128) row[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
        }
    }
    return dots;
}

escpos::TOutcome PrintImageOnReceiptPrinter(const TReceiptPrinter& printer, const QImage& image,
                                            bool openDrawer, const escpos::TTimeouts& timeouts) {
    const std::optional<escpos::TAddress> address = escpos::ParseAddress(printer.Address);
    if (!address) return {escpos::TPrinterState::BadAddress, false, {}};
    const int dots = documents::RollDots(PaperOf(printer));
    const std::string job =
        escpos::EncodeJob(PrinterBitmap(image, dots), {dots, printer.Cut, openDrawer});
    return escpos::SendJob(*address, job, timeouts);
}

std::optional<escpos::TOutcome> PrintOnReceiptPrinter(const TReceiptPrinter& printer,
                                                      const documents::TDocumentSource& source,
                                                      documents::TRenderOptions options,
                                                      bool openDrawer,
                                                      const escpos::TTimeouts& timeouts) {
    options.paper = PaperOf(printer);
    const QImage image = documents::RenderDocument(source, options);
    if (image.isNull()) return std::nullopt;
    return PrintImageOnReceiptPrinter(printer, image, openDrawer, timeouts);
}

}  // namespace tellary
