// Painted documents: the file the viewer loads, its size and resolution, the receipt's QR code
// read back by a scanner library, and Kazakh letters that really print.

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#include "documents/band_painter.h"
#include "documents/dm_report.h"
#include "documents/document_export.h"
#include "documents/document_render.h"
#include "documents/qr_code.h"
#include "fiscal/extended_response.h"
#include "support/gtest_run.h"
#include "support/qr_reader.h"

namespace tellary {
namespace {

using proto::report::TMoneyPlacementEnum;
using proto::report::TReportTypeEnum;

// Reads a reply file from the fixtures folder under TELLARY_SOURCE_DIR, or under the working
// directory when that variable is unset. It returns only the reply's response_data member, which
// the reply types' FromJSON then parse.
json::Json Fixture(const std::string& name) {
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return *json::Find(json::Parse(text.str()), "response_data");
}

// Rebuilds the request from the ticket carried in the reply itself, so the receipt is painted from
// the same data the core answered with. A fixed identifier and advertisement line go along with
// it. The returned string is the path of the painted file.
std::string RenderReceipt(TdmReport& dm, const TExtendedTicketResponse& reply) {
    proto::message::TRequest request;
    request.set_ticket(reply.Ticket());
    return dm.BuildTicket(reply, request, reply.reg_info, reply.vat_certificate, "850101300123",
                          "Жеңілдіктер апталығы!");
}

// A pixel counts as ink when its gray level is below 128. The loops are inclusive because
// QRect::right and bottom are the last column and row, not one past them.
bool HasInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// Each test gets its own temporary folder, removed together with the fixture, so file counts in it
// start at zero.
class DocumentImage : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The trailing slash lets file names be appended directly.
    std::string folder() const { return dir.path().toStdString() + "/"; }
};

// The receipt must land in the given folder under a fourteen-digit .bmp name, 562 or 563 pixels
// wide at 150 dpi, as the only file there. Its QR code must read back as the reply's qr_code.
TEST_F(DocumentImage, ReceiptIsOneBitmapAt150DpiWhoseQrScans) {
    const auto reply = TExtendedTicketResponse::FromJSON(Fixture("trade_operation_reply.json"));
    ASSERT_FALSE(reply.qr_code.empty());
    TdmReport dm(folder());
    const std::string path = RenderReceipt(dm, reply);
    EXPECT_TRUE(dm.LastExportSucceeded());
    const QFileInfo file(QString::fromStdString(path));
    EXPECT_EQ(file.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{14}\\.bmp$")).match(file.fileName()).hasMatch())
        << path;
    QImageReader reader(file.filePath());
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.width() == 562 || image.width() == 563) << image.width();
    // Converts dots per metre back to dots per inch at 0.0254 m an inch; 150 dpi is about 5906
    // dots per metre.
    EXPECT_EQ(qRound(image.dotsPerMeterX() * 0.0254), 150);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    const ZXing::Result result = test::FindQr(image);
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(std::string(result.bytes().begin(), result.bytes().end()), reply.qr_code);
    // Right-aligned in its box: the last dark column is the printable area's right edge.
    const int rightEdge = qRound((6.35 + 82.55) / 25.4 * 150);
    int lastDark = 0;
    // Scanning starts five pixels left of the symbol's top-right corner, one row below it. That
    // way it crosses the symbol's last dark column and anything further right, and lastDark ends
    // on the rightmost dark pixel.
    const QPoint corner(result.position().topRight().x, result.position().topRight().y);
    for (int x = corner.x() - 5; x < image.width(); ++x)
        if (qGray(image.pixel(x, corner.y() + 1)) < 128) lastDark = x;
    EXPECT_NEAR(lastDark, rightEdge - 1, 1);
}

TEST_F(DocumentImage, EveryDocumentPaints) {
    struct Case {
        const char* fixture;
        std::function<std::string(TdmReport&, const json::Json&)> build;
    };
    const Case cases[] = {
        {"zx_report_x_reply.json",
         [](TdmReport& dm, const json::Json& j) {
             const auto r = TExtendedReportResponse::FromJSON(j);
             return dm.BuildZXReport(r.Report(), TReportTypeEnum::REPORT_X, r.reg_info);
         }},
        {"zx_report_z_reply.json",
         [](TdmReport& dm, const json::Json& j) {
             const auto r = TExtendedReportResponse::FromJSON(j);
             return dm.BuildZXReport(r.Report(), TReportTypeEnum::REPORT_Z, r.reg_info);
         }},
        {"zx_report_sections_reply.json",
         [](TdmReport& dm, const json::Json& j) {
             const auto r = TExtendedReportResponse::FromJSON(j);
             return dm.BuildCustomReport(r.Report(), r.reg_info, TReportTypeEnum::REPORT_SECTIONS);
         }},
        {"zx_report_operators_reply.json",
         [](TdmReport& dm, const json::Json& j) {
             const auto r = TExtendedReportResponse::FromJSON(j);
             return dm.BuildCustomReport(r.Report(), r.reg_info, TReportTypeEnum::REPORT_OPERATORS);
         }},
        {"money_placement_deposit_reply.json",
         [](TdmReport& dm, const json::Json& j) {
             const auto r = TExtendedResponse::FromJSON(j);
             return dm.BuildMoneyPlacementReport(r.BodyAs<proto::report::TMoneyPlacementRequest>(),
                                                 r.reg_info,
                                                 TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // A fresh TdmReport for each case, so LastExportSucceeded speaks only for this document.
        TdmReport dm(folder());
        dm.SetOutputPath(folder() + c.fixture + ".png");
        const std::string path = c.build(dm, Fixture(c.fixture));
        EXPECT_TRUE(dm.LastExportSucceeded());
        QImageReader reader(QString::fromStdString(path));
        EXPECT_EQ(reader.format(), "png");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.width() == 562 || image.width() == 563);
        EXPECT_TRUE(HasInk(image, image.rect()));
    }
}

// Export into a folder that does not exist fails. The path returned still starts with that folder,
// yet no file exists at it.
TEST_F(DocumentImage, FailedPaintingLeavesNoFileButReturnsThePath) {
    const auto reply = TExtendedTicketResponse::FromJSON(Fixture("trade_operation_reply.json"));
    const std::string missing = folder() + "no/such/folder/";
    TdmReport dm(missing);
    const std::string path = RenderReceipt(dm, reply);
    EXPECT_FALSE(dm.LastExportSucceeded());
    // rfind from position 0 only tests whether path begins with missing.
    EXPECT_EQ(path.rfind(missing, 0), 0u) << path;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// Decodes a QR matrix drawn at four pixels a module with a quiet zone of four modules.
std::optional<std::string> DecodeMatrix(const documents::TQrMatrix& m) {
    constexpr int kScale = 4, kQuiet = 4;
    // For a 21-module symbol the side is (21 + 2 * 4) * 4 = 116 pixels.
    const int side = (m.size + 2 * kQuiet) * kScale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    // Each dark module becomes a 4 by 4 black block shifted by the quiet zone; everything else
    // stays white from fill(255).
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x)
            if (m.at(x, y))
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx)
                        image.setPixel((kQuiet + x) * kScale + dx, (kQuiet + y) * kScale + dy, 0);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Lum reads the one-byte gray pixels directly. bytesPerLine is passed as the stride because
    // QImage pads each row to a four-byte boundary.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(image.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // An unreadable symbol gives nullopt, so the comparison with the expected text fails instead
    // of reading a bad result.
    if (!result.isValid()) return std::nullopt;
    return std::string(result.bytes().begin(), result.bytes().end());
}

// The encoder chooses the mode of each run of the text: a long run of digits goes in numeric
// mode and needs a smaller symbol than as 8-bit data; whatever the mode, the text read back
// is the text given, letters' case and all.
TEST(QrCode, ModeIsChosenByTheEncoderAndTheTextStaysTheSame) {
    const struct {
        const char* what;
        std::string text;
        int size;  // modules per side, 0 when not checked
    } cases[] = {
        {"41 digits fit the smallest symbol (as bytes they need version 3)",
         "12345678901234567890123456789012345678901", 21},
        {"checking address",
         "https://consumer.oofd.kz?i=2024090514300012&f=010101012345&s=1500.00&t=20240905T143000",
         0},
        {"upper and lower case", "HTTPS://CHECK.EXAMPLE.KZ/t?I=ab12CD", 0},
        {"Cyrillic and the tenge sign", "Чек №42 на 1500 ₸ — Қазақстан", 0},
        {"a NUL byte inside", std::string("ab\0cd", 5), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must encode, and the text read back must be exactly the text given, embedded
        // NUL byte included.
        const auto matrix = documents::EncodeQr(c.text);
        ASSERT_TRUE(matrix.has_value());
        if (c.size != 0) {
            EXPECT_EQ(matrix->size, c.size);
        }
        EXPECT_EQ(DecodeMatrix(*matrix), c.text);
    }
    // Empty text yields no symbol at all.
    EXPECT_FALSE(documents::EncodeQr("").has_value());
}

TEST(DocumentFileName, TemporaryFolderAndMoment) {
    const DateTime moment = MakeDateTime(2024, 5, 17, 9, 3, 7, 999);
    // Milliseconds are dropped from the name: 09:03:07.999 still gives 090307.
    EXPECT_EQ(documents::DocumentFileName("/tmp/app/tmp/", moment),
              "/tmp/app/tmp/20240517090307.bmp");
    // A folder given without a trailing slash gets one before the name.
    EXPECT_EQ(documents::DocumentFileName("/tmp/app/tmp", moment),
              "/tmp/app/tmp/20240517090307.bmp");
}

// A letter the face lacks would print as the same empty box as every other missing letter, so
// each letter must leave ink and no two may look alike.
TEST(DocumentText, KazakhLettersAndTheTengeSignPrint) {
    const char* letters[] = {"Ә", "Ғ", "Қ", "Ң", "Ө", "Ұ", "Ү", "Һ", "І", "ә",
                             "ғ", "қ", "ң", "ө", "ұ", "ү", "һ", "і", "₸"};
    for (const char* family :
         {"IBM Plex Sans", "IBM Plex Sans SemiBold", "IBM Plex Mono SemiBold"}) {
        // A one-band template whose single text object prints the letter variable in the given
        // face; [letter] is filled from data.variables.
        const auto report = documents::ParseTemplate(
            std::string(R"({"bands": [{"kind": "title", "height": 40, "objects": [
                {"type": "text", "height": 40, "font": {"family": ")") +
            family + R"(", "size": 16}, "text": "[letter]"}]}]})");
        std::vector<QImage> seen;
        const documents::TBandPainter painter;
        for (const char* letter : letters) {
            documents::TReportData data;
            data.variables["letter"] = letter;
            const QImage image = painter.Paint(documents::LayOut(report, data, painter.Measure()));
            ASSERT_FALSE(image.isNull());
            EXPECT_TRUE(HasInk(image, image.rect())) << family << " " << letter;
            // Comparing against every earlier image of the same face catches the shared empty box
            // a missing letter would draw.
            for (const QImage& other : seen) EXPECT_NE(image, other) << family << " " << letter;
            seen.push_back(image);
        }
    }
}

// A copy is the original drawn again with the mark twice: take the two marks' rows out and what
// is left is the original, pixel for pixel (the same fiscal sign, the same QR code).
TEST(CopyImage, DiffersFromTheOriginalOnlyByItsTwoMarks) {
    using documents::TDocumentKind;
    const std::pair<const char*, TDocumentKind> cases[] = {
        {"trade_operation_reply.json", TDocumentKind::Receipt},
        {"zx_report_x_reply.json", TDocumentKind::XReport},
        {"zx_report_z_reply.json", TDocumentKind::ZReport},
        {"zx_report_sections_reply.json", TDocumentKind::SectionsReport},
        {"zx_report_operators_reply.json", TDocumentKind::OperatorsReport},
        {"money_placement_deposit_reply.json", TDocumentKind::Deposit},
        {"money_placement_withdrawal_reply.json", TDocumentKind::Withdrawal},
    };
    for (const auto& [fixture, kind] : cases) {
        SCOPED_TRACE(fixture);
        const documents::TDocumentSource source{kind, json::Write(Fixture(fixture)), "850101300123",
                                                "Жеңілдіктер апталығы!"};
        const QImage original = documents::RenderDocument(source);
        // Same source with copy set: the image must equal the original plus two 100-row marks.
        const QImage copy = documents::RenderDocument(source, {.copy = true});
        ASSERT_FALSE(original.isNull());
        ASSERT_FALSE(copy.isNull());
        const int mark = 100;  // pixels at 150 dpi
        ASSERT_EQ(copy.width(), original.width());
        // Two marks of 100 rows each make the copy exactly 200 rows taller.
        ASSERT_EQ(copy.height(), original.height() + 2 * mark);
        EXPECT_EQ(copy.dotsPerMeterX(), original.dotsPerMeterX());
        // Compares one whole scan line byte for byte, padding included, which works because both
        // images share width and format.
        const auto sameRow = [&](int copyRow, int originalRow) {
            return std::memcmp(copy.constScanLine(copyRow), original.constScanLine(originalRow),
                               static_cast<std::size_t>(original.bytesPerLine())) == 0;
        };
        // Below the first mark the copy runs one mark lower until the second mark begins...
        int split = 0;
        while (split < original.height() && sameRow(split + mark, split)) ++split;
        // split is the first original row that no longer matches one mark lower, which is where
        // the second mark starts. Reaching the end of the original means no second mark was found.
        // Example: an original of 1000 rows with split 700 puts the marks at copy rows 0–99 and
        // 800–899, and copy rows 900–1199 must then equal original rows 700–999.
        ASSERT_LT(split, original.height()) << "no second mark";
        // ...and two marks lower after it, to the end.
        for (int row = split; row < original.height(); ++row)
            ASSERT_TRUE(sameRow(row + 2 * mark, row)) << "row " << row;
        // The copy's first 100 rows hold the first mark.
        EXPECT_TRUE(HasInk(copy, QRect(0, 0, copy.width(), mark)));
        // The second mark occupies copy rows split + 100 through split + 199.
        EXPECT_TRUE(HasInk(copy, QRect(0, split + mark, copy.width(), mark)));
        // The second mark stands in the lower part, beside the fiscal data.
        EXPECT_GT(split, original.height() / 3);
    }
}

// The window draws documents on a worker: the bitmap must be the one the window's thread would
// draw, byte for byte, on every paper (fonts, QR code and layout do not depend on the thread).
TEST(OffThreadDrawing, SameBytesAsOnTheWindowsThread) {
    using documents::TDocumentKind;
    using documents::TPaper;
    const std::tuple<const char*, TDocumentKind, TPaper> cases[] = {
        {"trade_operation_reply.json", TDocumentKind::Receipt, TPaper::Designed},
        {"trade_operation_reply.json", TDocumentKind::Receipt, TPaper::Roll58},
        {"zx_report_z_reply.json", TDocumentKind::ZReport, TPaper::Roll80},
        {"money_placement_deposit_reply.json", TDocumentKind::Deposit, TPaper::Designed},
    };
    for (const auto& [fixture, kind, paper] : cases) {
        SCOPED_TRACE(fixture);
        const documents::TDocumentSource source{kind, json::Write(Fixture(fixture)), "850101300123",
                                                "Жеңілдіктер апталығы!"};
        const documents::TRenderOptions options{.paper = paper};
        const QImage here = documents::RenderDocument(source, options);
        QImage there;
        // Renders the same source and options on a new thread; join() comes before any check, so
        // there is complete when compared.
        std::thread worker([&] { there = documents::RenderDocument(source, options); });
        worker.join();
        ASSERT_FALSE(here.isNull());
        ASSERT_EQ(there.size(), here.size());
        ASSERT_EQ(there.format(), here.format());
        EXPECT_EQ(there.dotsPerMeterX(), here.dotsPerMeterX());
        // Stops at the first differing row and reports its number.
        for (int row = 0; row < here.height(); ++row)
            ASSERT_EQ(std::memcmp(there.constScanLine(row), here.constScanLine(row),
                                  static_cast<std::size_t>(here.bytesPerLine())),
                      0)
                << "row " << row;
    }
}

}  // namespace
}  // namespace tellary

int main(int argc, char** argv) {
    // Painting, fonts and image reading need a QGuiApplication alive before any test runs.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tellary::test::RunAllTests();
}
