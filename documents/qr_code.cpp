#include "documents/qr_code.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace tellary::documents {

std::optional<TQrMatrix> EncodeQr(const std::string& text) {
    if (text.empty()) return std::nullopt;
    using Code = std::unique_ptr<QRcode, decltype(&QRcode_free)>;
    // The encoder picks the mode of each run itself (numeric, alphanumeric, 8-bit), which
    // gives the smallest symbol for a checking address full of digits; case is kept. Its
    // string form stops at a NUL byte, so a text holding one goes in as 8-bit data whole.
    Code code(text.find('\0') == std::string::npos
                  ? QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)
                  : QRcode_encodeData(static_cast<int>(text.size()),
                                      reinterpret_cast<const unsigned char*>(text.data()), 0,
                                      QR_ECLEVEL_L),
              &QRcode_free);
    if (!code) return std::nullopt;
    TQrMatrix m;
    m.size = code->width;
    m.dark.resize(static_cast<std::size_t>(m.size) * m.size);
    for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

void PaintQr(QPainter& painter, const TQrMatrix& qr, int left, int top, int module) {
    for (int y = 0; y < qr.size; ++y)
        for (int x = 0; x < qr.size; ++x)
            if (qr.at(x, y))
                painter.fillRect(left + x * module, top + y * module, module, module, Qt::black);
}

}  // namespace tellary::documents
