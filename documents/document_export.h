#pragma once
// Turns a template and its data into a picture file: "yyyymmddhhnnss.bmp" in the temporary
// folder, one image for the whole document at 150 dpi.

#include <QImage>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "documents/model/band_layout.h"
#include "documents/model/paper.h"

namespace tellary::documents {

// `folder` (with or without a trailing separator) + the moment as yyyymmddhhnnss + ".bmp".
// Two documents made within one second share the name; the later one replaces the earlier.
std::string DocumentFileName(const std::string& folder, DateTime moment);

// Lays out and paints the document; a null image when any step fails.
QImage PaintDocument(const TReportTemplate& report, const TReportData& data);

// A document painted for one paper, with the rows of its image where its bands begin, first to
// last: a page that cannot hold it all ends at one of them, never through a line of text or
// the QR code.
struct TDrawnDocument {
    QImage image;
    std::vector<int> bandTops;
};

// Lays out and paints the document for `paper`: the designed page exactly as PaintDocument
// paints it, a roll by its own layout (roll_painter.h). A null image when any step fails.
TDrawnDocument DrawDocument(const TReportTemplate& report, const TReportData& data, TPaper paper);

// The layout DrawDocument paints, measured by the painter of that paper. Throws TemplateError
// for data the template does not fit; the layout points into `report`.
TLayout LayOutFor(const TReportTemplate& report, const TReportData& data, TPaper paper);

// Writes `image` to `path`, BMP unless the path ends in ".png". Returns false and leaves no file
// (and any earlier file of that name untouched) when the write fails.
bool SaveDocumentImage(const QImage& image, const std::string& path);

// Lays out, paints and writes the document; BMP unless `path` ends in ".png". Returns false and
// leaves no file (and any earlier file of that name untouched) when any step fails.
bool ExportDocument(const TReportTemplate& report, const TReportData& data,
                    const std::string& path);

}  // namespace tellary::documents
