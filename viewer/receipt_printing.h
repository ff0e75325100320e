#pragma once
// A document on a receipt printer the configurator drives itself, without a print queue
// (TReceiptPrinter in the settings): the roll layout drawn for the printer's paper, its dots
// handed to the ESC/POS encoder as they are and sent over the network or to the USB device.
// The printer's own fonts are never used: its code pages have no Kazakh letters.
//
// Everything here blocks (drawing, the printer's answers, the transfer): call it on a worker.

#include <QImage>
#include <optional>

#include "core/settings.h"
#include "documents/document_render.h"
#include "escpos/bitmap.h"
#include "escpos/transfer.h"

namespace tellary {

// The roll the printer's paper is: a 58 mm roll for "58", an 80 mm one otherwise.
documents::TPaper PaperOf(const TReceiptPrinter& printer);

// The picture as the print head's dots. A roll drawing is black and white at the head's own
// resolution and goes dot for dot; any other picture (the designed page, a bitmap from a file)
// is first scaled down to the head's width, then split at half grey. A picture narrower than the
// head stays at its size, on the left as a roll drawing is laid out.
escpos::TBitmap PrinterBitmap(const QImage& image, int widthDots);

// Prints `image` on `printer`: asks its state, sends the job (cut when the printer cuts, the
// drawer kicked first when `openDrawer`), asks again. BadAddress when its address cannot be
// read.
escpos::TOutcome PrintImageOnReceiptPrinter(const TReceiptPrinter& printer, const QImage& image,
                                            bool openDrawer,
                                            const escpos::TTimeouts& timeouts = {});

// Opens the cash drawer on `printer`'s drawer port, printing nothing: asks its state, sends
// the kick when it is ready. BadAddress as above.
escpos::TOutcome OpenReceiptPrinterDrawer(const TReceiptPrinter& printer,
                                          const escpos::TTimeouts& timeouts = {});

// Draws the document from its reply for the printer's paper (`options` as for the viewer, its
// paper replaced), then prints it as above; nullopt, with nothing sent, when the document could
// not be painted. Throws as documents::DrawDocument does.
std::optional<escpos::TOutcome> PrintOnReceiptPrinter(const TReceiptPrinter& printer,
                                                      const documents::TDocumentSource& source,
                                                      documents::TRenderOptions options,
                                                      bool openDrawer,
                                                      const escpos::TTimeouts& timeouts = {});

}  // namespace tellary
