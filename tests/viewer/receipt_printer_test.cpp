// The viewer and a receipt printer driven without a queue: the in-test ESC/POS printer on
// 127.0.0.1 gets the receipt as raster dots, and what it printed is read back as a customer
// would: the QR code scans, the total reads. A printer that cannot print is named in the error
// the cashier sees, and nothing of the job reaches it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "core/settings.h"
#include "support/escpos_printer.h"
#include "support/qr_reader.h"
#include "support/required_fonts.h"
#include "support/text_reader.h"
#include "tests/documents/document_sources.h"
#include "ui/ui_test_support.h"
#include "viewer/document_image.h"
#include "viewer/receipt_printer_texts.h"
#include "viewer/receipt_printing.h"

namespace tellary {
namespace {

// The name the test printers are configured under. PrintReceipt selects the printer by this text,
// and the error tests look for it in the message.
const QString kCounter = QStringLiteral("Касса 1");

// What the printer printed, as a picture.
QImage PrintedImage(const test::TPrintedJob& job) {
    // Rebuilds the printed raster as a picture: one image row per printed row, black dots as 0 and
    // everything else as 255.
    QImage image(job.widthDots, job.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < job.rows; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < job.widthDots; ++x) line[x] = job.Black(x, y) ? 0 : 255;
    }
    return image;
}

// The QR content that the reply's response_data carries; the scanned strip must decode to exactly
// this.
std::string QrOf(const documents::TDocumentSource& receipt) {
    return json::Find(*json::Find(json::Parse(receipt.reply), "response_data"), "qr_code")
        ->get<std::string>();
}

class ReceiptPrinterViewerTest : public ::testing::Test {
protected:
    // The owner is shown before each test, so viewers opened by ShowDocument or PrintReceipt have
    // an exposed parent window.
    void SetUp() override {
        owner.resize(800, 600);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // Adds one receipt printer under kCounter with the given address and roll, "80" unless stated
    // otherwise.
    void AddPrinter(const std::string& address, const char* paper = "80") {
        settings.ReceiptPrinters.push_back(
            {kCounter.toStdString(), address, paper, true, true, false});
    }

    // Opens the receipt drawn from its reply, chooses the receipt printer and presses
    // "Распечатать"; returns the viewer once the job has ended.
    TfmDocumentImage* PrintReceipt(const documents::TDocumentSource& source) {
        const documents::TRenderedDocument rendered =
            documents::RenderDocumentFile(source, folder.path().toStdString());
        EXPECT_TRUE(ShowDocument(&owner, settings, QStringLiteral("Чек"), rendered));
        auto* viewer = owner.findChild<TfmDocumentImage*>();
        auto* printers = viewer->findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
        printers->setCurrentIndex(printers->findText(kCounter));
        EXPECT_TRUE(viewer->receiptPrinterChosen());
        EXPECT_TRUE(test::WaitUntil([&] { return !viewer->busy(); }, 60000));
        // The spy is created before the click, so the done signal cannot be missed whenever it
        // comes.
        QSignalSpy done(viewer, &TfmDocumentImage::receiptPrinterDone);
        auto* print = viewer->findChild<QPushButton*>(QStringLiteral("btnPrintDocument"));
        EXPECT_TRUE(print->isEnabled());
        test::Click(print);
        // The job is on a worker: the window is free and the button waits for the job's end.
        EXPECT_EQ(done.count(), 0);
        // The button stays disabled from the click until receiptPrinterDone, and is enabled again
        // afterwards.
        EXPECT_FALSE(print->isEnabled()) << "a second press would print twice";
        EXPECT_TRUE(done.wait(30000));
        EXPECT_TRUE(print->isEnabled());
        // The viewer stays open and is owned by owner; each test closes or inspects it itself.
        return viewer;
    }

    QWidget owner;
    QTemporaryDir folder;
    test::TempSettings files;
    TSettings settings{files.path()};
};

TEST_F(ReceiptPrinterViewerTest, aReceiptPrintsAsDotsThatScanAndRead) {
    test::TEscposPrinter printer;
    AddPrinter(printer.Address());
    const documents::TDocumentSource receipt = test::LongReceipt(20);
    TfmDocumentImage* viewer = PrintReceipt(receipt);
    // On failure, the text of any error dialog is printed.
    EXPECT_FALSE(test::DialogOf(viewer).visible) << test::DialogOf(viewer).text.toStdString();
    // The paper follows the printer's configured "80" roll, and the paper box is locked while a
    // receipt printer is chosen.
    EXPECT_EQ(viewer->paper(), documents::TPaper::Roll80) << "the printer's own roll";
    EXPECT_FALSE(viewer->findChild<QComboBox*>(QStringLiteral("cbPaperWidth"))->isEnabled());
    EXPECT_EQ(settings.PrinterName, kCounter.toStdString()) << "chosen again next time";

    const std::vector<test::TPrintedJob> jobs = printer.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const test::TPrintedJob& job = jobs[0];
    // 576 dots is the same width the viewer draws for 80 mm paper.
    EXPECT_EQ(job.widthDots, 576);
    EXPECT_EQ(job.rows, viewer->document().height()) << "the strip as drawn, every row";
    EXPECT_EQ(job.strayBytes, 0u) << "no text through the printer's code page";
    EXPECT_EQ(job.cuts, 1);
    EXPECT_EQ(job.drawerKicks, 0) << "a reprint opens no drawer";
    EXPECT_GT(job.feedLines, 0);

    const QImage strip = PrintedImage(job);
    EXPECT_EQ(test::ReadQr(strip), QrOf(receipt));
    QString why;
    // Without a text reader the check is skipped locally but fails in CI, so it cannot pass there
    // unread.
    if (!test::CanReadText(&why)) {
        if (test::RunningInCi()) FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    // The end of the strip, where a customer looks for the total: reading every position as
    // well would only make the test slow.
    const int rows = std::min(strip.height(), 1600);
    const QString text = test::ReadText(strip.copy(0, strip.height() - rows, strip.width(), rows));
    EXPECT_TRUE(text.contains(QString::fromUtf8(test::kLongReceiptTotal))) << text.toStdString();
}

// Each case starts a new printer in a given state. The switched-off case destroys the printer
// after its address has been stored, so that address refuses connections.
TEST_F(ReceiptPrinterViewerTest, whatStopsThePrinterIsToldNamingIt) {
    struct Case {
        const char* what;
        test::TPrinterMood mood;
        bool running;  // false: the printer is switched off
        const char* told;
    };
    const Case cases[] = {
        {"paper out", test::TPrinterMood::PaperOut, true, "закончилась бумага"},
        {"cover open", test::TPrinterMood::CoverOpen, true, "открыта крышка"},
        {"switched off", test::TPrinterMood::Ready, false, "не принимает подключение"},
    };
    const documents::TDocumentSource slip = test::FixtureSource(
        documents::TDocumentKind::Deposit, "money_placement_deposit_reply.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = std::make_unique<test::TEscposPrinter>();
        printer->SetMood(c.mood);
        // Each case starts with only this printer configured and no name remembered, which is what
        // the empty-name check below relies on.
        settings.ReceiptPrinters.clear();
        settings.PrinterName.clear();
        AddPrinter(printer->Address(), "58");
        if (!c.running) printer.reset();
        TfmDocumentImage* viewer = PrintReceipt(slip);
        const test::ShownDialog dialog = test::DialogOf(viewer);
        EXPECT_TRUE(dialog.visible);
        EXPECT_TRUE(dialog.text.contains(kCounter)) << dialog.text.toStdString();
        EXPECT_TRUE(dialog.text.contains(QString::fromUtf8(c.told))) << dialog.text.toStdString();
        EXPECT_EQ(settings.PrinterName, "") << "nothing printed, nothing remembered";
        // A printer that is still running has recorded no job: the failure is found before
        // anything reaches it.
        if (printer) {
            EXPECT_TRUE(printer->Jobs().empty());
        }
        test::PressDialogButton(viewer, 0);
        // The test waits until the viewer is deleted, not just hidden, so the next case's
        // findChild on owner finds only the new viewer.
        QPointer<TfmDocumentImage> guard(viewer);
        viewer->close();
        EXPECT_TRUE(test::WaitUntil([&] { return guard.isNull(); }));
    }
}

TEST_F(ReceiptPrinterViewerTest, receiptPrintersFollowTheQueuesAndKeepTheirRoll) {
    // Two configured receipt printers: a network address on a 58 roll and a device path on an 80
    // roll.
    settings.ReceiptPrinters = {{"Бар", "10.0.0.9", "58", false, false, false},
                                {"Касса 1", "/dev/usb/lp0", "80", true, true, true}};
    settings.PrinterName = "Бар";
    TfmDocumentImage viewer(settings);
    ASSERT_TRUE(viewer.SetDocument(
        documents::RenderDocumentFile(test::FixtureSource(documents::TDocumentKind::Deposit,
                                                          "money_placement_deposit_reply.json"),
                                      folder.path().toStdString())));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    auto* printers = viewer.findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
    auto* paper = viewer.findChild<QComboBox*>(QStringLiteral("cbPaperWidth"));
    ASSERT_EQ(printers->count(), 2) << "no queues here (CUPS_SERVER points nowhere)";
    EXPECT_EQ(printers->itemText(0), QStringLiteral("Бар"));
    EXPECT_EQ(printers->currentText(), QStringLiteral("Бар")) << "the printer used last";
    // The remembered first printer is chosen at open, which starts a redraw to its 58 roll at 384
    // pixels wide.
    ASSERT_TRUE(test::WaitUntil([&] { return !viewer.busy(); }, 60000));
    EXPECT_EQ(viewer.paper(), documents::TPaper::Roll58);
    EXPECT_EQ(viewer.document().width(), 384);
    // Switching to the second printer redraws for its 80 roll and locks the paper box on "80 мм".
    printers->setCurrentIndex(1);
    ASSERT_TRUE(test::WaitUntil([&] { return !viewer.busy(); }, 60000));
    EXPECT_EQ(viewer.paper(), documents::TPaper::Roll80);
    EXPECT_EQ(paper->currentText(), QStringLiteral("80 мм"));
    EXPECT_FALSE(paper->isEnabled());
    EXPECT_TRUE(settings.PaperWidths.empty()) << "a receipt printer's roll is its settings'";
}

// The dots of a picture that is no roll drawing: scaled down to the head, split at half grey.
TEST(PrinterBitmap, scalesDownToTheHeadAndSplitsAtHalfGrey) {
    // A white picture with a black row at y = 5, a darker-than-half grey at (0, 0) and a
    // lighter-than-half grey at (2, 0).
    QImage designed(563, 10, QImage::Format_RGB32);
    designed.fill(Qt::white);
    for (int x = 0; x < 563; ++x) designed.setPixel(x, 5, qRgb(0, 0, 0));
    designed.setPixel(0, 0, qRgb(100, 100, 100));
    designed.setPixel(2, 0, qRgb(200, 200, 200));
    const escpos::TBitmap narrow = PrinterBitmap(designed, 384);
    EXPECT_EQ(narrow.Width(), 384);
    // 10 × 384 / 563 is about 6.8, which becomes 7 rows.
    EXPECT_EQ(narrow.Height(), 7);  // 10 × 384 / 563
    const escpos::TBitmap same = PrinterBitmap(designed, 576);
    EXPECT_EQ(same.Width(), 563) << "never enlarged";
    // The grey of 100 is below half and becomes a dot; the grey of 200 is above half and stays
    // white.
    EXPECT_TRUE(same.Black(0, 0));
    EXPECT_FALSE(same.Black(2, 0));
    for (int x = 0; x < 563; ++x) ASSERT_TRUE(same.Black(x, 5));
    // The white bottom row produces no dots at all.
    EXPECT_TRUE(same.RowIsBlank(9));
}

// A name the user chose is shown as typed, whatever it holds, beside the address.
TEST(ReceiptPrinterProblem, namesThePrinterAsTyped) {
    // The name holds a "%2" and quotation marks; the message must show them exactly as typed.
    const QString name = QStringLiteral("Касса %2 «1»");
    const QString address = QStringLiteral("10.0.0.9:9100");
    // A refused connection is reported; the other two fields are left false and empty.
    const QString text =
        ReceiptPrinterProblem(name, address, {escpos::TPrinterState::Refused, false, {}})
            .toString();
    EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_TRUE(text.contains(address)) << text.toStdString();
}

}  // namespace
}  // namespace tellary
