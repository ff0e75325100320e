#include "documents/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace tellary::documents {

std::optional<TQrMatrix> EncodeQr(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // 8-bit mode: the checking address goes in byte for byte, whatever characters it holds.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code) return std::nullopt;
    TQrMatrix m;
    m.size = code->width;
    m.dark.resize(static_cast<std::size_t>(m.size) * m.size);
    for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

}  // namespace tellary::documents
