#pragma once
// A 1-bit picture as a receipt printer's head prints it: rows of dots, eight to a byte, the
// leftmost dot in the highest bit, 1 a black (heated) dot. This is the layout the printer's
// raster command takes, so a row goes to the printer as it is stored.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tellary::escpos {

class TBitmap {
public:
    TBitmap() = default;
    // All white. Throws std::invalid_argument for a negative size.
    TBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BytesPerRow() const { return (width_ + 7) / 8; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    bool Black(int x, int y) const;
    void SetBlack(int x, int y, bool black = true);

    // The packed bytes of row `y`; the bits after the last dot are 0.
    const std::uint8_t* Row(int y) const { return bits_.data() + Offset(y); }
    std::uint8_t* Row(int y) { return bits_.data() + Offset(y); }
    bool RowIsBlank(int y) const;

    bool operator==(const TBitmap&) const = default;

private:
    std::size_t Offset(int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(BytesPerRow());
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace tellary::escpos
