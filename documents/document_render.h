#pragma once
// One document drawn from what the core sent, on any thread and as often as asked: a page draws
// it on its command call's worker before the viewer opens, and the same source drawn again gives
// the same bitmap, byte for byte (a copy from the journal, another paper in the viewer).

#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "documents/document_export.h"
#include "documents/model/paper.h"

namespace tellary::documents {

enum class TDocumentKind {
    Receipt,
    XReport,
    ZReport,
    SectionsReport,
    OperatorsReport,
    Deposit,
    Withdrawal,
};

// What a document is drawn from.
struct TDocumentSource {
    TDocumentKind kind = TDocumentKind::Receipt;
    // The reply as the core sent it: the whole envelope, or its response_data object.
    std::string reply;
    // A receipt's buyer (IIN or BIN) and advertising text, which the reply does not carry.
    std::string clientId;
    std::string advertisingText;

    bool operator==(const TDocumentSource&) const = default;
};

// How it is drawn.
struct TRenderOptions {
    // Drawn again for a copy: marked "КӨШІРМЕ / КОПИЯ" at the top and beside the fiscal data,
    // otherwise the same as the original, pixel for pixel.
    bool copy = false;

    // The designed page (A4 printers, the journal) or a roll printer's strip, laid out for it.
    TPaper paper = TPaper::Designed;
    bool operator==(const TRenderOptions&) const = default;
};

// The kind of a ZXReport reply's report_type; none for a type no template lays out.
std::optional<TDocumentKind> ReportKind(int reportType);

// Reads the reply and paints the document at 150 dpi. Throws json::ParseError or ReadError when
// the reply does not fit the document, proto::ConversionError for a date that does not exist,
// TemplateError for a damaged template; a null image when painting failed.
QImage RenderDocument(const TDocumentSource& source, const TRenderOptions& options = {});

// RenderDocument with the rows where the document's bands begin, so that printing can end a
// page only between bands. Throws as RenderDocument does.
TDrawnDocument DrawDocument(const TDocumentSource& source, const TRenderOptions& options = {});

// The layout DrawDocument paints, for tests and tools that look inside the drawing. Throws as
// RenderDocument does.
TLayout LayOutDocument(const TDocumentSource& source, const TRenderOptions& options = {});

// A drawn document and the bitmap file it was written to.
struct TRenderedDocument {
    TDocumentSource source;
    TRenderOptions options;
    QImage image;
    std::string path;  // empty when the file could not be written
    // Rows of the image where its bands begin (TDrawnDocument).
    std::vector<int> bandTops;
};

// RenderDocument, then the bitmap written into `folder` as "yyyymmddhhnnss.bmp" (created when
// missing). Throws as RenderDocument does; a document that cannot be painted has a null image
// and no path.
TRenderedDocument RenderDocumentFile(TDocumentSource source, const std::string& folder,
                                     const TRenderOptions& options = {});

}  // namespace tellary::documents
