#pragma once
// What a printer's queue says about its paper: the media it prints on unless told otherwise,
// with its printable area; whether it takes a page of any length (a roll printer's driver
// usually does) and otherwise the longest page of that width it offers; and whether it can cut
// the paper after a document. A roll printer is told from a sheet printer by its media's width.

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include "documents/model/paper.h"

namespace tellary {

struct TPrinterMedia {
    bool known = false;  // the queue answered
    QPageSize media;     // the default media
    QMarginsF margins;   // where it cannot print on that media, mm
    // A page of the media's width and any length up to maxLength (mm), with customMargins (mm).
    bool customSizes = false;
    double maxLength = 0;
    QMarginsF customMargins;
    // The longest page of the media's width among the sizes it offers.
    QPageSize longest;
    // The IPP "finishings" value that cuts after the whole job, 0 when the printer has no
    // cutter it lets us ask for.
    int cutAfterJob = 0;

    double WidthMm() const {
        return media.isValid() ? media.size(QPageSize::Millimeter).width() : 0;
    }
};

// Asks the print system about `printer` (a name QPrinterInfo lists). Safe on any thread; it
// takes as long as the print server takes to answer, so the window asks from a worker.
TPrinterMedia ReadPrinterMedia(const QString& printer);

// The paper the media is: a 58 or 80 mm roll by its width, otherwise the designed page (A4 and
// any other sheet). Unknown media is a sheet.
documents::TPaper PaperOfMedia(const TPrinterMedia& media);

}  // namespace tellary
