/*
 * Keeps the dots in one vector, row after row, BytesPerRow bytes each, so dot (x, y) is bit 7 − x
 * % 8 of byte x / 8 in row y.
 */
#include "escpos/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace tellary::escpos {

TBitmap::TBitmap(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0) throw std::invalid_argument("a bitmap of negative size");
    // Offset(height) is the whole buffer's size, and zero bytes make every dot white.
    bits_.assign(Offset(height), 0);
}

bool TBitmap::Black(int x, int y) const { return (Row(y)[x / 8] & (0x80U >> (x % 8))) != 0; }

void TBitmap::SetBlack(int x, int y, bool black) {
    std::uint8_t& byte = Row(y)[x / 8];
    const auto bit = static_cast<std::uint8_t>(0x80U >> (x % 8));
    byte = black ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

bool TBitmap::RowIsBlank(int y) const {
    const std::uint8_t* row = Row(y);
    return std::all_of(row, row + BytesPerRow(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace tellary::escpos
