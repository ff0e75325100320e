#pragma once
// A document as bytes for a receipt printer that speaks ESC/POS: the picture as raster bands
// (GS v 0), then a feed and the cut (GS V) when asked, and the cash drawer's kick (ESC p). No
// text goes as characters: the printers' code pages have no Kazakh letters, so every letter
// travels as dots the document's painter already drew.
//
// A band is kBandRows rows: the height of the printer's own text and bit-image line, the unit
// every ESC/POS printer is built to take and print as it comes. At 576 dots a band is 1.7 KB,
// inside the receive buffer of the smallest printers, so none has to hold more than it can
// before it prints, and the eight bytes that head a band add half a percent. Many printers
// limit the height of one raster command (to a couple of thousand rows, some to 255, yH = 0),
// which a whole receipt of a metre would pass; bands of 24 rows pass none of them.

#include <string>

#include "escpos/bitmap.h"

namespace tellary::escpos {

inline constexpr int kBandRows = 24;
// Dots across a 58 mm roll's printable 48 mm and an 80 mm roll's 72 mm.
inline constexpr int kDots58 = 384;
inline constexpr int kDots80 = 576;
// Lines fed after the document (about 21 mm at the printer's default spacing of 1/6 inch): far
// enough that the last row has passed the cutter or the tear-off bar, which stand 10 to 20 mm
// above the head on the common printers.
inline constexpr int kFeedLines = 5;
// The drawer kick's pulse on the drawer connector's pin 2, the pin drawers are wired to: 50 ms
// on, 500 ms off (in units of 2 ms), what drawer solenoids are made for.
inline constexpr unsigned char kDrawerPin2 = 0;
inline constexpr unsigned char kDrawerOnTime = 25;
inline constexpr unsigned char kDrawerOffTime = 250;

struct TJobOptions {
    int widthDots = kDots80;  // kDots58 or kDots80
    bool cut = false;         // a partial cut after the feed
    bool openDrawer = false;  // the kick first, so the drawer opens while the receipt prints
};

// The job's bytes: reset, the drawer's kick when asked, the picture in bands of kBandRows
// rows, each row widthDots wide (a narrower picture is padded with white on the right), the
// feed and the cut when asked. An empty picture prints nothing but still feeds (a drawer kick
// alone sends no feed). Throws std::invalid_argument for another width or a wider picture.
std::string EncodeJob(const TBitmap& picture, const TJobOptions& options);

// Only the drawer's kick.
std::string EncodeDrawerKick();

}  // namespace tellary::escpos
