#pragma once
// The strip "Пробная печать" prints, so that a shop can see a printer set up right: the
// printer's name and address, the paper width, a line in each language with the letters the
// printer's own code pages lack, a rule across the whole printable width (a wrong paper choice
// shows as a cut-off or a short rule) and a QR code of the printer's name to scan.

#include <QImage>

#include "core/settings.h"

namespace tellary {

// The strip at the head's resolution, as wide as the printer's dots; safe on a worker. A null
// image when it could not be drawn.
QImage ReceiptTestStrip(const TReceiptPrinter& printer);

}  // namespace tellary
