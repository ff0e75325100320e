// Real printing: the viewer prints through Qt's print support on queues of a private CUPS
// scheduler (with_private_cups.sh) that write PDF, and the PDF is read back with poppler. A
// receipt keeps its designed width or shrinks to a roll's printable width, its QR code still
// scans from the printed page, a long Z report runs over several pages without losing or
// repeating a row, and the printer used is chosen again by the next viewer.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "core/settings.h"
#include "documents/dm_report.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"
#include "printed_output.h"
#include "shift/shift_page_fixture.h"
#include "ui/ui_test_support.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

using test::DialogOf;

constexpr double kDesignedWidthMm = 563 / 150.0 * 25.4;  // 95.25 mm

// The queues of with_private_cups.sh with their printable areas (points from the page's
// top-left corner); keep the two in step.
struct Queue {
    const char* name;
    double leftPt, topPt, printableWidthPt;
};
constexpr Queue kA4{"tellary-a4", 12, 12, 583.28 - 12};
constexpr Queue kRoll80{"tellary-roll80", 11.34, 0, 215.43 - 11.34};
constexpr Queue kRoll58{"tellary-roll58", 14.17, 0, 150.24 - 14.17};

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::PrivateCupsDir().isEmpty())
            GTEST_SKIP() << "no private CUPS scheduler: run this test through "
                            "tests/printing/with_private_cups.sh (CTest does)";
        owner.resize(800, 600);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    QString RenderReceipt() {
        const auto reply = TExtendedTicketResponse::FromJSON(receiptReply);
        proto::message::TRequest request;
        request.set_ticket(reply.Ticket());
        TdmReport dm(documents.path().toStdString());
        const std::string path = dm.BuildTicket(reply, request, reply.reg_info,
                                                reply.vat_certificate, "850101300123", {});
        EXPECT_TRUE(dm.LastExportSucceeded());
        return QString::fromStdString(path);
    }

    // A Z report with as many sections as a busy shop has: several A4 pages long.
    QString RenderLongZReport(int sections) {
        json::Json data = test::FixtureData("zx_report_z_reply.json");
        json::Json& list = data["body"]["sectionsList"];
        for (int i = 1; i <= sections; ++i) {
            list.push_back({{"section_code", std::to_string(i)},
                            {"operationsList",
                             json::Json::array({{{"operation", 2},
                                                 {"count", i},
                                                 {"sum", {{"bills", 1000 * i}, {"coins", i}}}},
                                                {{"operation", 3},
                                                 {"count", 1},
                                                 {"sum", {{"bills", 50}, {"coins", 0}}}}})}});
        }
        const auto reply = TExtendedReportResponse::FromJSON(data);
        TdmReport dm(documents.path().toStdString());
        dm.SetOutputPath(documents.filePath(QStringLiteral("z.bmp")).toStdString());
        const std::string path = dm.BuildZXReport(
            reply.Report(), proto::report::TReportTypeEnum::REPORT_Z, reply.reg_info);
        EXPECT_TRUE(dm.LastExportSucceeded());
        return QString::fromStdString(path);
    }

    TfmDocumentImage* OpenViewer(const QString& path, const QString& caption) {
        EXPECT_TRUE(ShowDocumentImage(&owner, settings, caption, path));
        TfmDocumentImage* viewer = owner.findChild<TfmDocumentImage*>();
        EXPECT_NE(viewer, nullptr);
        return viewer;
    }
    static void CloseViewer(TfmDocumentImage* viewer) {
        QPointer<TfmDocumentImage> guard(viewer);
        viewer->close();
        EXPECT_TRUE(test::WaitUntil([&] { return guard.isNull(); }));
    }

    // Chooses `queue` in the viewer as a user would, presses "Распечатать" and waits until the
    // scheduler has finished the job; returns the PDF the queue wrote.
    QString PrintFrom(TfmDocumentImage* viewer, const QString& queue) {
        const int before = test::JobCount(queue);
        auto* printers = viewer->findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
        printers->setCurrentIndex(printers->findText(queue));
        auto* print = viewer->findChild<QPushButton*>(QStringLiteral("btnPrintDocument"));
        EXPECT_TRUE(print->isEnabled());
        test::Click(print);
        EXPECT_FALSE(DialogOf(viewer).visible) << DialogOf(viewer).text.toStdString();
        EXPECT_TRUE(test::WaitForCompletedJobs(queue, before + 1)) << "the job did not complete";
        return test::QueueOutput(queue);
    }

    QWidget owner;
    QTemporaryDir documents;
    test::TempSettings files;
    TSettings settings{files.path()};
    const json::Json receiptReply = test::FixtureData("trade_operation_reply.json");
};

// The images one above the other, as one grey image as wide as the first.
QImage StackImages(const std::vector<QImage>& parts) {
    int height = 0;
    for (const QImage& part : parts) height += part.height();
    if (parts.empty()) return {};
    QImage stacked(parts.front().width(), height, QImage::Format_Grayscale8);
    stacked.fill(Qt::white);
    int top = 0;
    for (const QImage& part : parts) {
        const QImage grey = part.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y)
            std::copy_n(grey.constScanLine(y), std::min(grey.width(), stacked.width()),
                        stacked.scanLine(top + y));
        top += grey.height();
    }
    return stacked;
}

int LargestPixelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest,
                               std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return largest;
}

// The smallest rectangle around every dark pixel of a grey image.
QRect InkBounds(const QImage& grey) {
    QRect bounds;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST_F(PrintingTest, theListShowsTheQueuesAndFollowsTheRememberedPrinter) {
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    for (const Queue& queue : {kA4, kRoll80, kRoll58})
        EXPECT_TRUE(installed.contains(QString::fromUtf8(queue.name))) << queue.name;
    struct Case {
        const char* remembered;
        bool selected;
    };
    const QString receipt = RenderReceipt();
    for (const Case& c :
         {Case{"", false}, Case{"tellary-roll80", true}, Case{"tellary-removed-long-ago", false}}) {
        SCOPED_TRACE(c.remembered);
        settings.PrinterName = c.remembered;
        TfmDocumentImage* viewer = OpenViewer(receipt, QStringLiteral("Чек"));
        auto* printers = viewer->findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
        EXPECT_EQ(printers->count(), installed.size());
        EXPECT_EQ(printers->currentIndex() >= 0, c.selected);
        if (c.selected) {
            EXPECT_EQ(printers->currentText(), QString::fromUtf8(c.remembered));
        }
        EXPECT_EQ(viewer->findChild<QPushButton*>(QStringLiteral("btnPrintDocument"))->isEnabled(),
                  c.selected);
        // The wheel never changes the choice.
        for (int delta : {120, -120, -120}) {
            QWheelEvent wheel(QPointF(5, 5), printers->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(printers, &wheel);
        }
        EXPECT_EQ(printers->currentIndex() >= 0, c.selected);
        CloseViewer(viewer);
    }
}

TEST_F(PrintingTest, aReceiptPrintsAtItsDesignedWidthOrTheRollsAndItsQrCodeScans) {
    const QString path = RenderReceipt();
    const QImage bitmap = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(bitmap.isNull());
    const std::string qr = TExtendedTicketResponse::FromJSON(receiptReply).qr_code;
    for (const Queue& queue : {kA4, kRoll80, kRoll58}) {
        SCOPED_TRACE(queue.name);
        TfmDocumentImage* viewer = OpenViewer(path, QStringLiteral("Чек"));
        const QString pdf = PrintFrom(viewer, QString::fromUtf8(queue.name));
        EXPECT_EQ(settings.PrinterName, queue.name);
        EXPECT_EQ(files.ReadBack().PrinterName, queue.name) << "remembered in the file";
        EXPECT_TRUE(viewer->isVisible()) << "the viewer stays open after printing";
        CloseViewer(viewer);

        // Every row printed once, at the width the paper allows.
        const std::vector<test::PdfImage> slices = test::PdfImages(pdf);
        ASSERT_FALSE(slices.empty()) << "no PDF from " << queue.name;
        EXPECT_EQ(static_cast<int>(slices.size()), test::PdfPageCount(pdf));
        const double widthMm = std::min(kDesignedWidthMm, queue.printableWidthPt / 72 * 25.4);
        int rows = 0;
        for (const test::PdfImage& slice : slices) {
            EXPECT_EQ(slice.width, bitmap.width());
            EXPECT_NEAR(bitmap.width() / slice.xPpi * 25.4, widthMm, widthMm * 0.01);
            rows += slice.height;
        }
        EXPECT_EQ(rows, bitmap.height());

        // The QR code read from the printed page is the one the core sent.
        std::string scanned;
        for (const QImage& page : test::RenderPdf(pdf, 300))
            if (scanned.empty()) scanned = test::DecodeQr(page);
        EXPECT_EQ(scanned, qr);
    }
}

TEST_F(PrintingTest, onA4EveryRowIsPrintedOnceAtItsDesignedSizeFromTheTopLeft) {
    struct Case {
        const char* what;
        QString path;
        int pages;
    };
    // The receipt is a little longer than the A4 printable height, the report several times.
    const Case cases[] = {
        {"receipt", RenderReceipt(), 2},
        {"Z report with many sections", RenderLongZReport(8), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage bitmap = QImage(c.path).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(bitmap.isNull());
        TfmDocumentImage* viewer = OpenViewer(c.path, QStringLiteral("Документ"));
        const QString pdf = PrintFrom(viewer, QString::fromUtf8(kA4.name));
        CloseViewer(viewer);

        const std::vector<test::PdfImage> slices = test::PdfImages(pdf);
        EXPECT_GE(test::PdfPageCount(pdf), c.pages);
        ASSERT_EQ(static_cast<int>(slices.size()), test::PdfPageCount(pdf))
            << "one slice of the document per page";
        for (std::size_t i = 0; i < slices.size(); ++i) {
            EXPECT_EQ(slices[i].page, static_cast<int>(i) + 1);
            EXPECT_NEAR(slices[i].xPpi, 150, 1) << "printed at the designed size";
            // A full page holds the printable height (817.89 pt) in whole rows at 150 dpi.
            if (i + 1 < slices.size()) {
                EXPECT_NEAR(slices[i].height, 817.89 / 72 * 150, 1.5);
            }
        }
        // Put back together, the printed slices are the bitmap again: a row lost or printed
        // twice at a page break would shift everything under it.
        const QImage printed = StackImages(test::ExtractPdfImages(pdf));
        ASSERT_EQ(printed.size(), bitmap.size());
        EXPECT_LE(LargestPixelDifference(printed, bitmap), 2);

        // The first page shows the document from the printable area's top-left corner.
        const std::vector<QImage> pages = test::RenderPdf(pdf, 150);
        ASSERT_FALSE(pages.empty());
        const QPoint margin(qRound(kA4.leftPt / 72 * 150), qRound(kA4.topPt / 72 * 150));
        const QPoint printedInk = InkBounds(pages.front()).topLeft();
        const QPoint designedInk = InkBounds(bitmap).topLeft() + margin;
        EXPECT_LE((printedInk - designedInk).manhattanLength(), 2)
            << printedInk.x() << "," << printedInk.y() << " instead of " << designedInk.x() << ","
            << designedInk.y();
    }
}

TEST_F(PrintingTest, theNextViewerChoosesThePrinterUsedLast) {
    const QString path = RenderReceipt();
    PrintFrom(OpenViewer(path, QStringLiteral("Чек")), QString::fromUtf8(kRoll58.name));
    CloseViewer(owner.findChild<TfmDocumentImage*>());

    // A later run: a fresh settings object reads the file.
    TSettings later = files.ReadBack();
    ASSERT_TRUE(ShowDocumentImage(&owner, later, QStringLiteral("Чек"), path));
    TfmDocumentImage* viewer = owner.findChild<TfmDocumentImage*>();
    auto* printers = viewer->findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
    EXPECT_EQ(printers->currentText(), QString::fromUtf8(kRoll58.name));
    EXPECT_TRUE(viewer->findChild<QPushButton*>(QStringLiteral("btnPrintDocument"))->isEnabled());
    CloseViewer(viewer);
}

TEST_F(PrintingTest, aPrinterRemovedWhileTheViewerIsOpenPrintsNothingElsewhere) {
    settings.PrinterName = "tellary-a4";
    TfmDocumentImage* viewer = OpenViewer(RenderReceipt(), QStringLiteral("Чек"));
    auto* printers = viewer->findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
    printers->setCurrentIndex(printers->findText(QStringLiteral("tellary-spare")));
    ASSERT_EQ(QProcess::execute(QStringLiteral("lpadmin"),
                                {QStringLiteral("-x"), QStringLiteral("tellary-spare")}),
              0);
    const int a4Jobs = test::JobCount(QString::fromUtf8(kA4.name));
    test::Click(viewer->findChild<QPushButton*>(QStringLiteral("btnPrintDocument")));
    const test::ShownDialog dialog = DialogOf(viewer);
    EXPECT_TRUE(dialog.visible);
    EXPECT_EQ(dialog.title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(dialog.text.contains(QStringLiteral("tellary-spare"))) << dialog.text.toStdString();
    EXPECT_EQ(settings.PrinterName, "tellary-a4") << "the gone printer is not remembered";
    EXPECT_EQ(test::JobCount(QString::fromUtf8(kA4.name)), a4Jobs);
    CloseViewer(viewer);
}

}  // namespace
}  // namespace tellary
