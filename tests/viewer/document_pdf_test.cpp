// A document saved as PDF: one page exactly as large as the drawn document (whole points), the
// bitmap inside kept losslessly (inflated, it is the document byte for byte), a title; and the
// viewer's "Сохранить PDF" proposing "<kind>_<shift>-<document>.pdf" in the documents folder.

#include "viewer/document_pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/json.h"
#include "core/settings.h"
#include "documents/document_render.h"
#include "tests/models/fixture.h"
#include "ui/ui_test_support.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

std::string Fixture(const std::string& name) { return testing::FixtureText(name); }

documents::TDocumentSource Receipt() {
    return {documents::TDocumentKind::Receipt, Fixture("trade_operation_reply.json"), "", ""};
}

// The dictionary of the first image XObject and its stream, as written.
struct PdfImage {
    QByteArray dictionary;
    QByteArray stream;
};
PdfImage FirstImage(const QByteArray& pdf) {
    const qsizetype at = pdf.indexOf("/Subtype /Image");
    if (at < 0) return {};
    const qsizetype open = pdf.lastIndexOf("<<", at);
    const qsizetype start = pdf.indexOf("stream\n", at);
    const qsizetype end = pdf.indexOf("\nendstream", start);
    if (open < 0 || start < 0 || end < 0) return {};
    return {pdf.mid(open, start - open), pdf.mid(start + 7, end - start - 7)};
}

int Member(const QByteArray& dictionary, const char* name) {
    const QRegularExpression number(QStringLiteral("/%1 (\\d+)").arg(QLatin1String(name)));
    const auto match = number.match(QString::fromLatin1(dictionary));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST(DocumentPdf, onePageOfTheDocumentsSizeWithTheBitmapLossless) {
    const QImage document = documents::RenderDocument(Receipt(), {.copy = true});
    ASSERT_FALSE(document.isNull());
    test::TempSettings files;
    const QString path = files.dir.filePath(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(WriteDocumentPdf(document, path, QStringLiteral("Чек № 7, смена 12")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));

    EXPECT_EQ(pdf.count("/Type /Page\n"), 1) << "one page";
    const auto box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                         .match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    // 150 dpi: 563 pixels are 270.24 points; a page measures whole points.
    EXPECT_NEAR(box.captured(1).toDouble(), document.width() * 72.0 / 150, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), document.height() * 72.0 / 150, 0.5);
    EXPECT_TRUE(pdf.contains("/Title")) << "a title";

    EXPECT_FALSE(pdf.contains("/DCTDecode")) << "no JPEG";
    const PdfImage image = FirstImage(pdf);
    ASSERT_FALSE(image.stream.isEmpty());
    EXPECT_EQ(Member(image.dictionary, "Width"), document.width());
    EXPECT_EQ(Member(image.dictionary, "Height"), document.height());
    EXPECT_EQ(Member(image.dictionary, "BitsPerComponent"), 8);
    EXPECT_TRUE(image.dictionary.contains("/FlateDecode"));
    // Inflated, the stream is the document's pixels as RGB, byte for byte.
    const qsizetype size = qsizetype{document.width()} * document.height() * 3;
    QByteArray sized(4, '\0');
    for (int i = 0; i < 4; ++i) sized[i] = static_cast<char>((size >> (8 * (3 - i))) & 0xff);
    const QByteArray pixels = qUncompress(sized + image.stream);
    ASSERT_EQ(pixels.size(), size);
    const QImage rgb = document.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        ASSERT_EQ(QByteArray::fromRawData(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                                          rgb.width() * 3),
                  pixels.mid(qsizetype{y} * rgb.width() * 3, rgb.width() * 3))
            << "row " << y;
}

TEST(DocumentPdf, aFolderThatCannotBeWrittenLeavesNoFile) {
    QImage document(40, 80, QImage::Format_RGB32);
    document.fill(Qt::white);
    EXPECT_FALSE(WriteDocumentPdf(document, QStringLiteral("/nonexistent/dir/x.pdf"), {}));
    EXPECT_FALSE(WriteDocumentPdf(QImage(), QDir::temp().filePath(QStringLiteral("x.pdf")), {}));
}

TEST(DocumentPdf, fileNameIsKindShiftAndDocument) {
    const struct {
        TDocumentName name;
        const char* file;
    } cases[] = {
        {{QStringLiteral("Чек"), 12, 7}, "Чек_12-7.pdf"},
        {{QStringLiteral("Z-отчет"), 3, 41}, "Z-отчет_3-41.pdf"},
        {{QStringLiteral("Документ"), 0, 0}, "Документ.pdf"},
        {{QStringLiteral("A/B:C"), 1, 2}, "A_B_C_1-2.pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(PdfFileName(c.name), QString::fromUtf8(c.file));
    const TDocumentName receipt = NameOf(Receipt());
    EXPECT_EQ(PdfFileName(receipt), QStringLiteral("Чек_12-7.pdf"));
    EXPECT_EQ(PdfTitle(receipt), QStringLiteral("Чек № 7, смена 12"));
    documents::TDocumentSource unreadable = Receipt();
    unreadable.reply = "{";
    EXPECT_EQ(PdfFileName(NameOf(unreadable)), QStringLiteral("Чек.pdf"));
}

TEST(DocumentPdf, viewerProposesTheNameInTheDocumentsFolderAndSaves) {
    test::TempSettings files;
    TSettings settings{files.path()};
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file left by an earlier run would make the dialog ask before overwriting it.
    QFile::remove(QDir(folder).filePath(QStringLiteral("Чек_12-7.pdf")));
    documents::TRenderedDocument rendered;
    rendered.source = Receipt();
    rendered.image = documents::RenderDocument(rendered.source);
    rendered.path = "drawn";
    TfmDocumentImage viewer(settings);
    ASSERT_TRUE(viewer.SetDocument(rendered));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    auto* save = viewer.findChild<QPushButton*>(QStringLiteral("btnSavePdf"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Сохранить PDF"));

    QSignalSpy saved(&viewer, &TfmDocumentImage::pdfSaved);
    test::Click(save);
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(test::WaitUntil(
        [&] { return (dialog = viewer.findChild<QFileDialog*>()) && dialog->isVisible(); }));
    EXPECT_TRUE(dialog->isModal());
    const QStringList proposed = dialog->selectedFiles();
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed.front(), QDir(folder).filePath(QStringLiteral("Чек_12-7.pdf")));
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's own "Save" does
    ASSERT_TRUE(test::WaitUntil([&] { return saved.count() == 1; }));
    EXPECT_EQ(saved.front().at(0).toString(), proposed.front());
    EXPECT_TRUE(saved.front().at(1).toBool());
    EXPECT_TRUE(QFile::exists(proposed.front()));
    EXPECT_TRUE(save->isEnabled());
}

}  // namespace
}  // namespace tellary
