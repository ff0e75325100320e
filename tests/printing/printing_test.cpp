// Real printing: the viewer prints through Qt's print support on queues of a private CUPS
// scheduler (with_private_cups.sh) that write PDF, and the PDF is read back with poppler. A
// receipt bitmap keeps its designed width or shrinks to a roll's printable width, its QR code
// still scans from the printed page, a long Z report runs over several pages without losing or
// repeating a row, and the printer used is chosen again by the next viewer. A document drawn
// from its reply is drawn again for the printer's roll and prints as one strip of its own
// length, cut after the job, that a customer (and tesseract) reads; a roll without pages of any
// length gets its longest page, broken between bands.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "core/settings.h"
#include "documents/dm_report.h"
#include "documents/document_render.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"
#include "printed_output.h"
#include "shift/shift_page_fixture.h"
#include "support/qr_reader.h"
#include "support/required_fonts.h"
#include "tests/documents/document_sources.h"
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
constexpr Queue kRoll58Paged{"tellary-roll58-paged", 14.17, 0, 150.24 - 14.17};
constexpr double kRoll80WidthPt = 226.77;
constexpr double kRoll58WidthPt = 164.41;
constexpr double kRollDpi = 203.2;
constexpr int kTrimAfterJob = 63;          // IPP finishings
constexpr double kRollMaxLengthPt = 9000;  // the longest page the roll queues' drivers take
constexpr int kEndOfStripRows = 2400;      // 300 mm at 203 dpi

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
    // A document drawn from its reply, as the pages open it: the viewer can draw it again.
    TfmDocumentImage* OpenDrawn(const documents::TDocumentSource& source) {
        const documents::TRenderedDocument rendered =
            documents::RenderDocumentFile(source, documents.path().toStdString());
        EXPECT_TRUE(ShowDocument(&owner, settings, QStringLiteral("Документ"), rendered));
        TfmDocumentImage* viewer = owner.findChild<TfmDocumentImage*>();
        EXPECT_NE(viewer, nullptr);
        return viewer;
    }
    // Chooses `queue` as a user would and waits until the viewer knows its paper and has drawn
    // the document for it.
    static void ChoosePrinter(TfmDocumentImage* viewer, const QString& queue) {
        auto* printers = viewer->findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
        printers->setCurrentIndex(printers->findText(queue));
        EXPECT_TRUE(test::WaitUntil([&] { return !viewer->busy(); }, 60000));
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
        ChoosePrinter(viewer, queue);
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
        EXPECT_TRUE(test::WaitUntil([&] { return !viewer->busy(); }, 60000));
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
            if (scanned.empty()) scanned = test::ReadQr(page);
        EXPECT_EQ(scanned, qr);
    }
}

TEST_F(PrintingTest, onA4EveryRowIsPrintedOnceAtItsDesignedSizeAtTheTopCentre) {
    struct Case {
        const char* what;
        QString path;
        std::optional<documents::TDocumentSource> source;
        int pages;
    };
    // The receipt is a little longer than the A4 printable height, the report several times.
    const Case cases[] = {
        {"receipt from its file: a page ends after any row", RenderReceipt(), std::nullopt, 2},
        {"Z report drawn from its reply: a page ends where a band begins",
         {},
         test::LongZReport(8),
         4},
    };
    const double fullPage = 817.89 / 72 * 150;  // the printable height in rows at 150 dpi
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfmDocumentImage* viewer =
            c.source ? OpenDrawn(*c.source) : OpenViewer(c.path, QStringLiteral("Документ"));
        const QString pdf = PrintFrom(viewer, QString::fromUtf8(kA4.name));
        EXPECT_EQ(viewer->paper(), documents::TPaper::Designed);
        const QImage bitmap = viewer->document().convertToFormat(QImage::Format_Grayscale8);
        const std::vector<int> bands = viewer->bandTops();
        EXPECT_EQ(bands.empty(), !c.source);
        CloseViewer(viewer);

        const std::vector<test::PdfImage> slices = test::PdfImages(pdf);
        EXPECT_GE(test::PdfPageCount(pdf), c.pages);
        ASSERT_EQ(static_cast<int>(slices.size()), test::PdfPageCount(pdf))
            << "one slice of the document per page";
        int top = 0;
        for (std::size_t i = 0; i < slices.size(); ++i) {
            EXPECT_EQ(slices[i].page, static_cast<int>(i) + 1);
            EXPECT_NEAR(slices[i].xPpi, 150, 1) << "printed at the designed size";
            if (i + 1 < slices.size()) {
                if (bands.empty()) {
                    EXPECT_NEAR(slices[i].height, fullPage, 1.5) << "a full page of rows";
                } else {
                    EXPECT_LE(slices[i].height, fullPage + 1);
                }
            }
            if (i > 0 && !bands.empty()) {
                EXPECT_NE(std::find(bands.begin(), bands.end(), top), bands.end())
                    << "page " << i + 1 << " starts inside a band, at row " << top;
            }
            top += slices[i].height;
        }
        // Put back together, the printed slices are the bitmap again: a row lost or printed
        // twice at a page break would shift everything under it.
        const QImage printed = StackImages(test::ExtractPdfImages(pdf));
        ASSERT_EQ(printed.size(), bitmap.size());
        EXPECT_LE(LargestPixelDifference(printed, bitmap), 2);

        // The first page shows the document at the top of the printable area, centred.
        const std::vector<QImage> pages = test::RenderPdf(pdf, 150);
        ASSERT_FALSE(pages.empty());
        const double centring = (kA4.printableWidthPt / 72 * 150 - bitmap.width()) / 2;
        const QPoint margin(qRound(kA4.leftPt / 72 * 150 + centring), qRound(kA4.topPt / 72 * 150));
        const QPoint printedInk = InkBounds(pages.front()).topLeft();
        const QPoint designedInk = InkBounds(bitmap).topLeft() + margin;
        EXPECT_LE((printedInk - designedInk).manhattanLength(), 2)
            << printedInk.x() << "," << printedInk.y() << " instead of " << designedInk.x() << ","
            << designedInk.y();
    }
}

struct RollCase {
    const char* what;
    Queue queue;
    double mediaWidthPt;
    documents::TPaper paper;
    documents::TDocumentSource source;
    std::string qr;  // what the document's QR code holds, empty when it has none
};

std::string QrOf(const documents::TDocumentSource& receipt) {
    return json::Find(*json::Find(json::Parse(receipt.reply), "response_data"), "qr_code")
        ->get<std::string>();
}

std::vector<RollCase> RollCases() {
    const documents::TDocumentSource receipt = test::LongReceipt(40);
    const documents::TDocumentSource z = test::LongZReport(32);
    const documents::TDocumentSource deposit = test::FixtureSource(
        documents::TDocumentKind::Deposit, "money_placement_deposit_reply.json");
    std::vector<RollCase> cases;
    for (const auto& [queue, width, paper] :
         {std::tuple{kRoll58, kRoll58WidthPt, documents::TPaper::Roll58},
          std::tuple{kRoll80, kRoll80WidthPt, documents::TPaper::Roll80}}) {
        cases.push_back({"receipt of 40 positions", queue, width, paper, receipt, QrOf(receipt)});
        cases.push_back({"Z report of 32 sections", queue, width, paper, z, {}});
        cases.push_back({"deposit slip", queue, width, paper, deposit, {}});
    }
    return cases;
}

// The strip: one page as wide as the roll and as long as the document drawn for it, the bitmap
// printed dot for dot inside the printable width, the cut asked for after the job. A document
// longer than the longest page the driver takes (a Z report of 32 sections on 58 mm) prints on
// pages of that length instead, each ending where a band begins.
TEST_F(PrintingTest, onARollADocumentPrintsAsOneStripOfItsOwnLength) {
    for (const RollCase& c : RollCases()) {
        SCOPED_TRACE(std::string(c.queue.name) + ": " + c.what);
        TfmDocumentImage* viewer = OpenDrawn(c.source);
        const QString pdf = PrintFrom(viewer, QString::fromUtf8(c.queue.name));
        EXPECT_EQ(viewer->paper(), c.paper) << "the paper the queue's media says";
        const QImage drawn = viewer->document().convertToFormat(QImage::Format_Grayscale8);
        const std::vector<int> bands = viewer->bandTops();
        CloseViewer(viewer);
        EXPECT_EQ(drawn.width(), documents::RollDots(c.paper));

        const std::vector<QSizeF> sizes = test::PdfPageSizes(pdf);
        const double lengthPt = drawn.height() / kRollDpi * 72;
        ASSERT_FALSE(sizes.empty());
        if (lengthPt + 2 < kRollMaxLengthPt) {
            ASSERT_EQ(sizes.size(), 1u) << "one strip, no page breaks";
            EXPECT_GE(sizes[0].height(), lengthPt - 0.5);
            EXPECT_LE(sizes[0].height(), lengthPt + 3) << "no paper wasted after the document";
        } else {
            EXPECT_GE(sizes.size(), 2u);
            for (const QSizeF& size : sizes) {
                EXPECT_NEAR(size.height(), kRollMaxLengthPt, 1) << "the longest page it takes";
            }
        }
        for (const QSizeF& size : sizes) EXPECT_NEAR(size.width(), c.mediaWidthPt, 0.5);
        const std::vector<test::PdfImage> images = test::PdfImages(pdf);
        ASSERT_EQ(images.size(), sizes.size()) << "one slice of the document per page";
        int top = 0;
        for (const test::PdfImage& image : images) {
            EXPECT_EQ(image.width, drawn.width());
            EXPECT_NEAR(image.xPpi, kRollDpi, 1) << "dot for dot";
            if (top > 0) {
                EXPECT_NE(std::find(bands.begin(), bands.end(), top), bands.end())
                    << "a page starts inside a band, at row " << top;
            }
            top += image.height;
        }
        EXPECT_EQ(top, drawn.height());
        EXPECT_EQ(test::LastJobFinishings(QString::fromUtf8(c.queue.name)),
                  std::vector<int>{kTrimAfterJob})
            << "cut after the job";

        const std::vector<QImage> pages = test::RenderPdf(pdf, 203);
        ASSERT_EQ(pages.size(), sizes.size());
        const QRect ink = InkBounds(pages[0]);
        EXPECT_GE(ink.left(), c.queue.leftPt / 72 * 203 - 1) << "inside the printable width";
        EXPECT_LE(ink.right(), (c.queue.leftPt + c.queue.printableWidthPt) / 72 * 203 + 1);
        if (!c.qr.empty()) {
            EXPECT_EQ(test::ReadQr(pages.back()), c.qr) << "the QR code scans at 203 dpi";
        }
    }
}

// What a customer reads off the strip, read by tesseract from a 203-dpi raster of the printed
// page: the receipt's total and fiscal sign, the slip's sum.
TEST_F(PrintingTest, aStripReadsBackAsTheCustomerReadsIt) {
    QString why;
    if (!test::CanReadText(&why)) {
        if (test::RunningInCi()) FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    for (const RollCase& c : RollCases()) {
        std::vector<std::string> expected;
        if (!c.qr.empty()) expected = {test::kLongReceiptTotal, test::kFiscalSign};
        if (c.source.kind == documents::TDocumentKind::Deposit) expected = {"10000.00"};
        if (expected.empty()) continue;
        SCOPED_TRACE(std::string(c.queue.name) + ": " + c.what);
        TfmDocumentImage* viewer = OpenDrawn(c.source);
        const QString pdf = PrintFrom(viewer, QString::fromUtf8(c.queue.name));
        CloseViewer(viewer);
        const std::vector<QImage> pages = test::RenderPdf(pdf, 203);
        ASSERT_EQ(pages.size(), 1u);
        // The amounts and the footer, the end of the strip a customer checks (reading forty
        // positions as well would only make the test slow).
        const int rows = std::min(pages[0].height(), kEndOfStripRows);
        const QString text =
            test::ReadText(pages[0].copy(0, pages[0].height() - rows, pages[0].width(), rows));
        for (const std::string& wanted : expected) {
            EXPECT_TRUE(text.contains(QString::fromStdString(wanted))) << wanted << " in:\n"
                                                                       << text.toStdString();
        }
    }
}

// A roll printer that takes no page of any length gets its longest page of the roll's width;
// a page ends only where a band begins, and no cut is asked of a printer without a cutter.
TEST_F(PrintingTest, aRollWithFixedLengthsGetsItsLongestPageBrokenBetweenBands) {
    TfmDocumentImage* viewer = OpenDrawn(test::LongZReport(32));
    const QString pdf = PrintFrom(viewer, QString::fromUtf8(kRoll58Paged.name));
    EXPECT_EQ(viewer->paper(), documents::TPaper::Roll58);
    const QImage drawn = viewer->document().convertToFormat(QImage::Format_Grayscale8);
    const std::vector<int> bands = viewer->bandTops();
    CloseViewer(viewer);

    const std::vector<QSizeF> sizes = test::PdfPageSizes(pdf);
    ASSERT_GE(sizes.size(), 2u) << "the report is longer than 500 mm";
    for (const QSizeF& size : sizes) {
        EXPECT_NEAR(size.width(), kRoll58WidthPt, 0.5);
        EXPECT_NEAR(size.height(), 1417.32, 0.5) << "the longest page it offers";
    }
    const std::vector<test::PdfImage> slices = test::PdfImages(pdf);
    ASSERT_EQ(slices.size(), sizes.size());
    int top = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        EXPECT_NEAR(slices[i].xPpi, kRollDpi, 1);
        if (i > 0) {
            EXPECT_NE(std::find(bands.begin(), bands.end(), top), bands.end())
                << "page " << i + 1 << " starts inside a band, at row " << top;
        }
        top += slices[i].height;
    }
    const QImage printed = StackImages(test::ExtractPdfImages(pdf));
    ASSERT_EQ(printed.size(), drawn.size());
    EXPECT_LE(LargestPixelDifference(printed, drawn), 2);
    for (const int finishing : test::LastJobFinishings(QString::fromUtf8(kRoll58Paged.name)))
        EXPECT_NE(finishing, kTrimAfterJob);
}

// The user corrects the paper a queue says: that printer keeps it, in the settings file too, and
// the next viewer draws for it; other printers keep the paper of their media.
TEST_F(PrintingTest, aPaperChosenForAPrinterIsKeptForIt) {
    const documents::TDocumentSource receipt = test::LongReceipt(3);
    TfmDocumentImage* viewer = OpenDrawn(receipt);
    ChoosePrinter(viewer, QString::fromUtf8(kRoll58.name));
    EXPECT_EQ(viewer->paper(), documents::TPaper::Roll58);
    EXPECT_EQ(viewer->document().width(), 384);
    auto* paper = viewer->findChild<QComboBox*>(QStringLiteral("cbPaperWidth"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->currentText(), QStringLiteral("58 мм"));
    paper->setCurrentIndex(paper->findText(QStringLiteral("80 мм")));
    EXPECT_TRUE(test::WaitUntil([&] { return !viewer->busy(); }, 60000));
    EXPECT_EQ(viewer->document().width(), 576) << "drawn again for the paper chosen";
    EXPECT_EQ(settings.PaperWidths.at(kRoll58.name), "80");
    CloseViewer(viewer);

    TSettings later = files.ReadBack();
    EXPECT_EQ(later.PaperWidths, (std::map<std::string, std::string>{{kRoll58.name, "80"}}));
    const documents::TRenderedDocument rendered =
        documents::RenderDocumentFile(receipt, documents.path().toStdString());
    ASSERT_TRUE(ShowDocument(&owner, later, QStringLiteral("Чек"), rendered));
    viewer = owner.findChild<TfmDocumentImage*>();
    const struct {
        const char* queue;
        documents::TPaper paper;
        int width;
    } cases[] = {
        {kRoll58.name, documents::TPaper::Roll80, 576},
        {kA4.name, documents::TPaper::Designed, rendered.image.width()},
        {kRoll58Paged.name, documents::TPaper::Roll58, 384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        ChoosePrinter(viewer, QString::fromUtf8(c.queue));
        EXPECT_EQ(viewer->paper(), c.paper);
        EXPECT_EQ(viewer->document().width(), c.width);
    }
    EXPECT_EQ(later.PaperWidths.size(), 1u) << "nothing remembered that the user did not choose";
    CloseViewer(viewer);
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
    EXPECT_TRUE(test::WaitUntil([&] { return !viewer->busy(); }, 60000));
    EXPECT_TRUE(viewer->findChild<QPushButton*>(QStringLiteral("btnPrintDocument"))->isEnabled());
    CloseViewer(viewer);
}

TEST_F(PrintingTest, aPrinterRemovedWhileTheViewerIsOpenPrintsNothingElsewhere) {
    settings.PrinterName = "tellary-a4";
    TfmDocumentImage* viewer = OpenViewer(RenderReceipt(), QStringLiteral("Чек"));
    ChoosePrinter(viewer, QStringLiteral("tellary-spare"));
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
