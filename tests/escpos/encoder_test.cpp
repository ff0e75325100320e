// The bytes a receipt printer gets: bands of raster rows that every common printer takes, the
// feed, the cut and the drawer's kick where asked and nowhere else; the printer's status
// answers; the addresses a user writes.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "escpos/address.h"
#include "escpos/raster.h"
#include "escpos/status.h"

namespace tellary::escpos {
namespace {

const std::string kReset = "\x1b@";
// The explicit length 5 keeps the zero byte, which would end a plain C string literal.
const std::string kKick = std::string("\x1bp\x00\x19\xfa", 5);
// The literal is split so that the d after the escape is not read as one more hex digit of it.
const std::string kFeed =
    "\x1b"
    "d\x05";
const std::string kCut = std::string("\x1dV\x01", 3);

// One raster band as Split reads it: bytes per row, row count, and the rows' bytes.
struct Band {
    int bytesPerRow = 0;
    int rows = 0;
    std::string data;
};

// The job split as a printer reads it: what comes before the first band, the bands, what
// comes after the last.
struct Job {
    // head holds the reset and, where asked, the drawer kick; tail holds the feed and, where
    // asked, the cut.
    std::string head;
    std::vector<Band> bands;
    std::string tail;
};

// Walks the bands back to back, each an 8-byte header followed by its rows, and stops at the first
// byte that does not start a band.
Job Split(const std::string& bytes) {
    Job job;
    // The length 4 keeps the trailing zero byte in the marker.
    const std::string bandStart("\x1dv0\x00", 4);
    std::size_t at = bytes.find(bandStart);
    if (at == std::string::npos) at = bytes.rfind(kFeed);  // no picture: the feed follows
    job.head = bytes.substr(0, at);
    while (at != std::string::npos && bytes.compare(at, 4, bandStart) == 0) {
        const auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        Band band;
        // Both counts are two bytes, low byte first: 48 bytes per row arrives as 0x30 0x00, and 24
        // rows as 0x18 0x00.
        band.bytesPerRow = u(4) | (u(5) << 8);
        band.rows = u(6) | (u(7) << 8);
        // A band of 24 rows at 48 bytes per row carries 1152 bytes; the next band starts 8 + 1152
        // bytes later.
        band.data = bytes.substr(at + 8, static_cast<std::size_t>(band.bytesPerRow) * band.rows);
        at += 8 + band.data.size();
        job.bands.push_back(std::move(band));
    }
    job.tail = bytes.substr(at);
    return job;
}

// A diagonal line, so that every row differs and a row moved, lost or repeated shows.
TBitmap Diagonal(int width, int height) {
    TBitmap picture(width, height);
    // One dot per row at x = y, wrapping at the width: in a 300-wide picture row 300 has its dot
    // at x 0 again.
    for (int y = 0; y < height; ++y) picture.SetBlack(y % width, y);
    return picture;
}

TEST(RasterEncoder, bandsOfTwentyFourRowsCutAndDrawerOnlyWhereAsked) {
    struct Case {
        const char* what;
        int width, height, paper;
        bool cut, drawer;
        std::vector<int> bands;
    };
    // An empty band list skips the row-count check; the dot-by-dot loop below still checks every
    // row, and with no bands the empty picture ends at y 0.
    const Case cases[] = {
        {"58 mm, one band", 384, 24, kDots58, false, false, {24}},
        {"80 mm, longer than a band", 576, 49, kDots80, true, false, {24, 24, 1}},
        {"a narrower picture is padded to the paper", 300, 25, kDots80, false, true, {24, 1}},
        {"a single row", 384, 1, kDots58, true, true, {1}},
        {"an empty picture still feeds", 384, 0, kDots58, true, false, {}},
        {"a receipt of a metre", 576, 8000, kDots80, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TBitmap picture = Diagonal(c.width, c.height);
        const std::string bytes = EncodeJob(picture, {c.paper, c.cut, c.drawer});
        const Job job = Split(bytes);
        // The kick is in the head only when drawer is asked; the feed always ends the job, the cut
        // only when asked.
        EXPECT_EQ(job.head, kReset + (c.drawer ? kKick : ""));
        EXPECT_EQ(job.tail, kFeed + (c.cut ? kCut : ""));
        if (!c.bands.empty()) {
            std::vector<int> rows;
            for (const Band& band : job.bands) rows.push_back(band.rows);
            EXPECT_EQ(rows, c.bands);
        }
        // Every row comes back where it was, as wide as the paper, white on the right.
        int y = 0;
        for (const Band& band : job.bands) {
            // A row is always paper / 8 bytes wide: 576 dots give 72, whatever the picture's
            // width.
            ASSERT_EQ(band.bytesPerRow, c.paper / 8);
            ASSERT_LE(band.rows, kBandRows);
            for (int r = 0; r < band.rows; ++r, ++y) {
                for (int x = 0; x < c.paper; ++x) {
                    const auto byte =
                        static_cast<unsigned char>(band.data[r * band.bytesPerRow + x / 8]);
                    // Dots run from the high bit: x 0 is 0x80 in its byte, x 7 is 0x01.
                    const bool black = (byte & (0x80U >> (x % 8))) != 0;
                    // Dots past the picture's width must be white, e.g. x 300 to 575 for a
                    // 300-wide picture on 576 dots.
                    const bool expected = x < c.width && picture.Black(x, y);
                    if (black != expected) FAIL() << "dot " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(y, c.height);
    }
}

TEST(RasterEncoder, aBlankRowTravelsAsARowOfZeros) {
    // Three rows of 384 dots make one band of three 48-byte rows; row 1 stays blank.
    TBitmap picture(384, 3);
    picture.SetBlack(0, 0);
    picture.SetBlack(383, 2);
    EXPECT_TRUE(picture.RowIsBlank(1));
    const Job job = Split(EncodeJob(picture, {kDots58, false, false}));
    ASSERT_EQ(job.bands.size(), 1u);
    EXPECT_EQ(job.bands[0].data.substr(48, 48), std::string(48, '\0'))
        << "a blank line keeps its place: skipping it would close the gap on paper";
    EXPECT_EQ(static_cast<unsigned char>(job.bands[0].data[0]), 0x80);
    // Dot (383, 2) is bit 383 % 8 = 7, 0x01, in byte 2 * 48 + 383 / 8 = 143, the last of the band.
    EXPECT_EQ(static_cast<unsigned char>(job.bands[0].data[3 * 48 - 1]), 0x01);
}

TEST(RasterEncoder, refusesWhatNoRollPrints) {
    // A paper width of 512 is refused, as is a picture one dot wider than its paper and a negative
    // width.
    EXPECT_THROW(EncodeJob(TBitmap(384, 10), {512, false, false}), std::invalid_argument);
    EXPECT_THROW(EncodeJob(TBitmap(577, 10), {kDots80, false, false}), std::invalid_argument);
    EXPECT_THROW(EncodeJob(TBitmap(385, 10), {kDots58, false, false}), std::invalid_argument);
    EXPECT_THROW(TBitmap(-1, 1), std::invalid_argument);
    EXPECT_EQ(EncodeDrawerKick(), kReset + kKick) << "no feed: the paper does not move";
}

TEST(PrinterStatus, answersAreReadByTheirBits) {
    struct Case {
        std::uint8_t answer;
        std::optional<TPrinterState> offlineCause, paperSensor;
    };
    // Each answer is read two ways and can mean different states: 0x52 is Failing as an offline
    // cause but PaperOut from the paper sensor; answers of the wrong form give no state for
    // either.
    const Case cases[] = {
        {0x12, TPrinterState::Ready, TPrinterState::Ready},
        {0x16, TPrinterState::CoverOpen, TPrinterState::Ready},
        {0x32, TPrinterState::PaperOut, TPrinterState::PaperOut},   // 0x20 in both
        {0x36, TPrinterState::CoverOpen, TPrinterState::PaperOut},  // the cover first
        {0x52, TPrinterState::Failing, TPrinterState::PaperOut},
        {0x72, TPrinterState::PaperOut, TPrinterState::PaperOut},
        {0x1E, TPrinterState::CoverOpen, TPrinterState::Ready},  // near end (0x0C) still prints
        {0x00, std::nullopt, std::nullopt},  // fixed bits wrong: no answer to the question
        {0x13, std::nullopt, std::nullopt},
        {0x92, std::nullopt, std::nullopt},
        {0xFF, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        EXPECT_EQ(StateOfOfflineCause(c.answer), c.offlineCause);
        EXPECT_EQ(StateOfPaperSensor(c.answer), c.paperSensor);
    }
    EXPECT_EQ(StateOfPaperSensor(0x1E), TPrinterState::Ready) << "paper near its end";
}

TEST(PrinterAddress, hostPortOrDevice) {
    using K = TAddress::TKind;
    struct Case {
        const char* text;
        std::optional<TAddress> address;
    };
    // A missing port means 9100, for a bare IPv6 address too; an IPv6 address with a port needs
    // brackets; spaces around are dropped; a device must be an absolute path; the port must be 1
    // to 65535 and all digits; a leading dash or shell characters are refused.
    const Case cases[] = {
        {"192.168.1.50", TAddress{K::Network, "192.168.1.50", 9100, ""}},
        {" printer.shop.kz:9101 ", TAddress{K::Network, "printer.shop.kz", 9101, ""}},
        {"[fe80::1]:9100", TAddress{K::Network, "fe80::1", 9100, ""}},
        {"fe80::1", TAddress{K::Network, "fe80::1", 9100, ""}},
        {"/dev/usb/lp0", TAddress{K::Device, "", 9100, "/dev/usb/lp0"}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"dev/usb/lp0", std::nullopt},  // relative: depends on where the program started
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:", std::nullopt},
        {"host:9100x", std::nullopt},
        {"-host", std::nullopt},
        {"printer;rm -rf", std::nullopt},
        {"[fe80::1", std::nullopt},
        {"[fe80::1]9100", std::nullopt},
        {"[zz::1]:9100", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAddress(c.text), c.address);
    }
}

}  // namespace
}  // namespace tellary::escpos
