#include "documents/qr_code.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

#include "core/shared_library.h"

namespace tellary::documents {
namespace {

// libqrencode, opened by the first document drawn rather than at start-up
// (core/shared_library.h says why). A library that cannot be loaded throws, so the drawing
// fails instead of printing a receipt without its code.
struct TQrencodeApi {
    TSharedLibrary qrencode{"libqrencode.so.4"};
    TELLARY_LIBRARY_FUNCTION(qrencode, QRcode_encodeString);
    TELLARY_LIBRARY_FUNCTION(qrencode, QRcode_encodeData);
    TELLARY_LIBRARY_FUNCTION(qrencode, QRcode_free);
};

const TQrencodeApi& Qrencode() {
    static const TQrencodeApi api;
    return api;
}

}  // namespace

std::optional<TQrMatrix> EncodeQr(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const TQrencodeApi& api = Qrencode();
    using Code = std::unique_ptr<QRcode, decltype(api.QRcode_free)>;
    // The encoder picks the mode of each run itself (numeric, alphanumeric, 8-bit), which
    // gives the smallest symbol for a checking address full of digits; case is kept. Its
    // string form stops at a NUL byte, so a text holding one goes in as 8-bit data whole.
    Code code(text.find('\0') == std::string::npos
                  ? api.QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)
                  : api.QRcode_encodeData(static_cast<int>(text.size()),
                                          reinterpret_cast<const unsigned char*>(text.data()), 0,
                                          QR_ECLEVEL_L),
              api.QRcode_free);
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
