#include "viewer/receipt_printing.h"

#include <QColor>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "escpos/address.h"
#include "escpos/raster.h"

namespace tellary {
namespace {

// Darker than half grey, by the weights of qGray (11, 16, 5 of 32), in integers only.
inline unsigned Dark(QRgb p) {
    return ((p >> 16 & 0xFFU) * 11 + (p >> 8 & 0xFFU) * 16 + (p & 0xFFU) * 5) < 128U * 32U ? 1U
                                                                                           : 0U;
}

}  // namespace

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
    const int width = source.width();
    // One 0/1 byte a dot first, a loop the compiler turns into vector code, then eight of them
    // gathered into one byte by a multiplication: a receipt has millions of dots, and this is
    // all that printing adds to drawing it.
    std::vector<std::uint8_t> dark(static_cast<std::size_t>(width + 8), 0);
    for (int y = 0; y < source.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) dark[x] = Dark(pixels[x]);
        std::uint8_t* row = dots.Row(y);
        for (int b = 0; b < dots.BytesPerRow(); ++b) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, dark.data() + b * 8, sizeof eight);
            // The first dot (lowest address) lands in the highest bit, as the printer wants.
            row[b] = static_cast<std::uint8_t>((eight * 0x8040201008040201ULL) >> 56);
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

escpos::TOutcome OpenReceiptPrinterDrawer(const TReceiptPrinter& printer,
                                          const escpos::TTimeouts& timeouts) {
    const std::optional<escpos::TAddress> address = escpos::ParseAddress(printer.Address);
    if (!address) return {escpos::TPrinterState::BadAddress, false, {}};
    return escpos::SendJob(*address, escpos::EncodeDrawerKick(), timeouts);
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
