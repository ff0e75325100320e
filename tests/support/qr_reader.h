#pragma once
// Reads the QR code in a drawn or printed document as a customer's phone would: the image in
// gray, any one QR code in it. Header-only, so that a test links ZXing only when it reads codes.

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <string>

namespace tellary::test {

// The first QR code found, with where it stands; invalid when there is none.
inline ZXing::Result FindQr(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    return ZXing::ReadBarcode(view, hints);
}

// The code's bytes; empty when the image holds no readable QR code.
inline std::string ReadQr(const QImage& image) {
    const ZXing::Result result = FindQr(image);
    return result.isValid() ? std::string(result.bytes().begin(), result.bytes().end()) : "";
}

}  // namespace tellary::test
