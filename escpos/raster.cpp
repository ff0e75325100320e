/*
 * Builds the ESC/POS job as one byte string: a reset, the optional drawer kick, the picture split
 * into bands that each carry their own raster command header, then the feed and the optional cut.
 */
#include "escpos/raster.h"

#include <algorithm>
#include <stdexcept>

namespace tellary::escpos {
namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;

void Reset(std::string& out) { out += {kEsc, '@'}; }

void KickDrawer(std::string& out) {
    out += {kEsc, 'p', static_cast<char>(kDrawerPin2), static_cast<char>(kDrawerOnTime),
            static_cast<char>(kDrawerOffTime)};
}

// Counts go low byte first: 300 rows are sent as 0x2C then 0x01.
void PutLowHigh(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// GS v 0 in normal density: the band's width in bytes and its height in rows, then the rows.
void PutBand(std::string& out, const TBitmap& picture, int top, int rows, int bytesPerRow) {
    out += {kGs, 'v', '0', 0};
    PutLowHigh(out, bytesPerRow);
    PutLowHigh(out, rows);
    const int stored = picture.BytesPerRow();
    for (int y = top; y < top + rows; ++y) {
        const auto* row = reinterpret_cast<const char*>(picture.Row(y));
        out.append(row, static_cast<std::size_t>(stored));
        // Each row is padded with zero (white) bytes to the paper's width: a 300-dot picture
        // stores 38 bytes a row, so on 576 dots 34 zero bytes follow.
        out.append(static_cast<std::size_t>(bytesPerRow - stored), '\0');
    }
}

}  // namespace

std::string EncodeJob(const TBitmap& picture, const TJobOptions& options) {
    if (options.widthDots != kDots58 && options.widthDots != kDots80)
        throw std::invalid_argument("a receipt printer prints 384 or 576 dots across");
    if (picture.Width() > options.widthDots)
        throw std::invalid_argument("the picture is wider than the paper");
    const int bytesPerRow = options.widthDots / 8;
    std::string out;
    // Ceiling division: 50 rows make 3 bands, of 24, 24 and 2 rows.
    const int bands = (picture.Height() + kBandRows - 1) / kBandRows;
    out.reserve(16 + static_cast<std::size_t>(picture.Height()) * bytesPerRow +
                static_cast<std::size_t>(bands) * 8);
    Reset(out);
    if (options.openDrawer) KickDrawer(out);
    // A zero-width picture sends no bands, not even white rows, whatever its height.
    if (picture.Width() > 0) {
        for (int top = 0; top < picture.Height(); top += kBandRows)
            PutBand(out, picture, top, std::min(kBandRows, picture.Height() - top), bytesPerRow);
    }
    out += {kEsc, 'd', static_cast<char>(kFeedLines)};
    if (options.cut) out += {kGs, 'V', 1};
    return out;
}

std::string EncodeDrawerKick() {
    std::string out;
    Reset(out);
    KickDrawer(out);
    return out;
}

}  // namespace tellary::escpos
