// How a document is cut into pages: at 150 dpi it keeps its physical size, a narrower printable
// width scales it down, and the pages hold whole rows that add up to the document exactly.

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <numeric>

#include "viewer/document_printing.h"

namespace tellary {
namespace {

// Printable areas in device pixels at 1200 dpi.
QSize Printable(double widthMm, double heightMm) {
    return {static_cast<int>(widthMm / 25.4 * 1200), static_cast<int>(heightMm / 25.4 * 1200)};
}

TEST(PrintPlan, keepsTheDesignedSizeScalesDownToNarrowRollsAndLosesNoRow) {
    struct Case {
        const char* what;
        QSize document;
        QSize printable;
        double scale;
        int pages;
    };
    const Case cases[] = {
        // A 563-pixel receipt is 95.25 mm: printed as is on A4 (8 device pixels per pixel).
        {"receipt on A4", {563, 1500}, Printable(202, 289), 8.0, 1},
        {"long Z report on A4", {563, 6000}, Printable(202, 289), 8.0, 4},
        // An 80 mm roll prints 72 mm, a 58 mm roll 48 mm: the receipt shrinks to that width.
        {"receipt on an 80 mm roll", {563, 1500}, Printable(72, 297), 3401.0 / 563, 1},
        {"long receipt on a 58 mm roll", {563, 3000}, Printable(48, 210), 2267.0 / 563, 2},
        {"exactly one page of rows", {563, 1706}, {4504, 1706 * 8}, 8.0, 1},
        {"one row more than a page", {563, 1707}, {4504, 1706 * 8}, 8.0, 2},
        {"a page lower than one row", {563, 3}, {4504, 5}, 8.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPrintPlan plan = PlanDocumentPrint(c.document, c.printable, kPrintDpi);
        EXPECT_NEAR(plan.scale, c.scale, 1e-9);
        EXPECT_LE(c.document.width() * plan.scale, c.printable.width() + 1e-9);
        ASSERT_EQ(static_cast<int>(plan.pages.size()), c.pages);
        int next = 0;
        for (const TPrintSlice& slice : plan.pages) {
            EXPECT_EQ(slice.top, next) << "no row lost or doubled between pages";
            EXPECT_GT(slice.rows, 0);
            if (&slice != &plan.pages.back() && c.printable.height() >= plan.scale) {
                EXPECT_LE(slice.rows * plan.scale, c.printable.height());
            }
            next = slice.top + slice.rows;
        }
        EXPECT_EQ(next, c.document.height());
    }
}

TEST(PrintPlan, nothingToPrintGivesNoPage) {
    EXPECT_TRUE(PlanDocumentPrint({0, 0}, Printable(202, 289), kPrintDpi).pages.empty());
    EXPECT_TRUE(PlanDocumentPrint({563, 100}, {0, 0}, kPrintDpi).pages.empty());
}

// The plan on a real paged device: Qt's PDF printer, one page per slice.
TEST(PrintPlan, paintDocumentOpensOnePagePerSlice) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("z.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    printer.setResolution(kPrintDpi);
    QImage document(563, 4000, QImage::Format_Grayscale8);
    document.fill(Qt::white);
    ASSERT_TRUE(PaintDocument(document, printer));
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 3)
        << "4000 rows at 1703 rows per A4 page";
    EXPECT_FALSE(PaintDocument(QImage(), printer));
}

}  // namespace
}  // namespace tellary
