#pragma once
// A document saved as PDF, for an accountant or a customer who wants a file: one page exactly as
// large as the document at the resolution it was drawn at (no A4 sheet around it), the bitmap
// kept losslessly, and a title. Both calls may run on any thread.

#include <QImage>
#include <QString>

#include "documents/document_render.h"

namespace tellary {

// Writes the PDF atomically; false (and no file, an earlier one untouched) when it cannot.
bool WriteDocumentPdf(const QImage& document, const QString& path, const QString& title);

// What the document is called: its kind in the window's language and, when the reply says so,
// its shift and document numbers: {"Чек", 12, 7}. Reads the reply: keep it off the window's
// thread.
struct TDocumentName {
    QString kind;
    long long shift = 0;
    long long document = 0;
};
TDocumentName NameOf(const documents::TDocumentSource& source);

// "<kind>_<shift>-<document>.pdf" ("Чек_12-7.pdf"), "<kind>.pdf" without numbers; characters a
// file name cannot hold become "_".
QString PdfFileName(const TDocumentName& name);
// "Чек № 7, смена 12"
QString PdfTitle(const TDocumentName& name);

}  // namespace tellary
