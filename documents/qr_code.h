#pragma once
// The receipt's QR code: error-correction level L, the encoding mode chosen by the encoder,
// no quiet zone (the receipt's white paper is the quiet zone).

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace tellary::documents {

struct TQrMatrix {
    int size = 0;            // modules per side
    std::vector<bool> dark;  // size * size, row by row
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y) * size + x]; }
};

// nullopt when the text cannot be encoded (empty or too long for any version).
std::optional<TQrMatrix> EncodeQr(const std::string& text);

// Paints the dark modules as black squares of `module` whole pixels, the first at (left, top):
// whole-pixel modules keep the code readable at any scale a painter uses.
void PaintQr(QPainter& painter, const TQrMatrix& qr, int left, int top, int module);

}  // namespace tellary::documents
