// Every kind of document drawn for 58 and 80 mm rolls: a strip as wide as the roll's printable
// width at 8 dots a millimetre, every object inside the strip and inside its band, bands one
// after the other, texts neither overlapping nor cut (no ink at the strip's edges but lines and
// the QR code), and the receipt's QR code scanning from the 203-dpi bitmap at least 20 mm wide.
// The designed page stays what it was.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "documents/dm_report.h"
#include "documents/document_render.h"
#include "documents/roll_painter.h"
#include "support/gtest_run.h"
#include "support/qr_reader.h"
#include "tests/documents/document_sources.h"

namespace tellary {
namespace {

using documents::TDocumentKind;
using documents::TDocumentSource;
using documents::TPaper;

constexpr double kEpsilon = 0.01;

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

bool Overlap(const documents::TLaidObject& a, const documents::TLaidObject& b) {
    return a.x < b.x + b.width - kEpsilon && b.x < a.x + a.width - kEpsilon &&
           a.y < b.y + b.height - kEpsilon && b.y < a.y + a.height - kEpsilon;
}

struct Document {
    const char* what;
    TDocumentSource source;
    std::string qr;  // what its QR code holds; empty when it has none
};

std::vector<Document> Documents() {
    const auto qr = [](const TDocumentSource& receipt) {
        return std::string(
            json::Find(*json::Find(json::Parse(receipt.reply), "response_data"), "qr_code")
                ->get<std::string>());
    };
    const TDocumentSource receipt = test::LongReceipt(40);
    return {
        {"receipt of 40 positions with long names, a buyer and advertising", receipt, qr(receipt)},
        {"X report", test::FixtureSource(TDocumentKind::XReport, "zx_report_x_reply.json"), {}},
        {"Z report of 32 sections", test::LongZReport(32), {}},
        {"sections report",
         test::FixtureSource(TDocumentKind::SectionsReport, "zx_report_sections_reply.json"),
         {}},
        {"cashiers report",
         test::FixtureSource(TDocumentKind::OperatorsReport, "zx_report_operators_reply.json"),
         {}},
        {"deposit",
         test::FixtureSource(TDocumentKind::Deposit, "money_placement_deposit_reply.json"),
         {}},
        {"withdrawal",
         test::FixtureSource(TDocumentKind::Withdrawal, "money_placement_withdrawal_reply.json"),
         {}},
    };
}

TEST(RollLayout, everyDocumentStaysInsideTheStripAndItsBands) {
    for (const TPaper paper : {TPaper::Roll58, TPaper::Roll80}) {
        const documents::TRollPainter painter(paper);
        const double width = painter.WidthUnits();
        const double s = painter.PixelsPerUnit();
        const auto metrics = painter.Metrics();
        for (const Document& d : Documents()) {
            SCOPED_TRACE(std::string(documents::PaperName(paper)) + " mm: " + d.what);
            documents::TRenderOptions options;
            options.paper = paper;
            const documents::TLayout layout = documents::LayOutDocument(d.source, options);
            const documents::TDrawnDocument drawn = documents::DrawDocument(d.source, options);
            const QImage& image = drawn.image;
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), documents::RollDots(paper));
            EXPECT_EQ(image.dotsPerMeterX(), 8000);
            EXPECT_EQ(image.height(), static_cast<int>(std::ceil(layout.height * s)));

            double next = 0;
            std::vector<int> lineRows, qrRows;
            for (const documents::TLaidBand& band : layout.bands) {
                EXPECT_NEAR(band.top, next, kEpsilon) << band.band->name << " overlaps or gaps";
                next = band.top + band.height;
                for (const documents::TLaidObject& o : band.objects) {
                    EXPECT_GE(o.x, -kEpsilon) << o.text;
                    EXPECT_LE(o.x + o.width, width + kEpsilon) << o.text;
                    EXPECT_GE(o.y, -kEpsilon) << o.text;
                    EXPECT_LE(o.y + o.height, band.height + kEpsilon)
                        << band.band->name << ": " << o.text;
                    const int top = static_cast<int>(std::floor((band.top + o.y) * s));
                    const int bottom = static_cast<int>(std::ceil((band.top + o.y + o.height) * s));
                    switch (o.object->kind) {
                        case documents::TObjectKind::Line:
                            for (int y = top; y < top + documents::kRollLineDots; ++y)
                                lineRows.push_back(y);
                            break;
                        case documents::TObjectKind::QrCode:
                            for (int y = top; y <= bottom; ++y) qrRows.push_back(y);
                            EXPECT_GE(o.width * s, documents::kRollQrMinMm * 8 - 0.5);
                            break;
                        case documents::TObjectKind::Text:
                            EXPECT_LE(
                                metrics.height(o.font, o.text, o.width - 2 * documents::kTextGapX) +
                                    2 * documents::kTextGapY,
                                o.height + kEpsilon)
                                << "cut: " << o.text;
                            break;
                    }
                }
                for (std::size_t i = 0; i < band.objects.size(); ++i)
                    for (std::size_t j = i + 1; j < band.objects.size(); ++j)
                        if (band.objects[i].object->kind != documents::TObjectKind::Line &&
                            band.objects[j].object->kind != documents::TObjectKind::Line) {
                            EXPECT_FALSE(Overlap(band.objects[i], band.objects[j]))
                                << band.objects[i].text << " | " << band.objects[j].text;
                        }
            }
            EXPECT_NEAR(layout.height, next, kEpsilon);

            // A text running past its frame would reach the strip's edges; only separator lines
            // and a QR code flush with the edge may ink them.
            for (int y = 0; y < image.height(); ++y) {
                if (std::find(lineRows.begin(), lineRows.end(), y) != lineRows.end() ||
                    std::find(qrRows.begin(), qrRows.end(), y) != qrRows.end())
                    continue;
                for (const int x : {0, 1, image.width() - 2, image.width() - 1})
                    ASSERT_FALSE(Dark(image, x, y)) << "ink at the edge, row " << y;
            }
            if (!d.qr.empty()) {
                EXPECT_EQ(test::ReadQr(image), d.qr);
            }
        }
    }
}

// Printing a document breaks pages only where a band begins: the drawing tells where, in rows
// of its own bitmap, first to last.
TEST(RollLayout, theDrawingTellsWhereItsBandsBegin) {
    for (const TPaper paper : {TPaper::Designed, TPaper::Roll58, TPaper::Roll80}) {
        SCOPED_TRACE(std::string(documents::PaperName(paper)));
        documents::TRenderOptions options;
        options.paper = paper;
        const TDocumentSource z = test::LongZReport(32);
        const documents::TLayout layout = documents::LayOutDocument(z, options);
        const documents::TDrawnDocument drawn = documents::DrawDocument(z, options);
        ASSERT_FALSE(drawn.bandTops.empty());
        EXPECT_EQ(drawn.bandTops.front(), 0);
        EXPECT_TRUE(std::is_sorted(drawn.bandTops.begin(), drawn.bandTops.end()));
        EXPECT_EQ(drawn.bandTops.size(), layout.bands.size());
        EXPECT_LT(drawn.bandTops.back(), drawn.image.height());
    }
}

// The designed page is what the journal keeps and compares: drawing it through the paper
// option gives the bitmap of the Build operations, byte for byte.
TEST(RollLayout, theDesignedPageIsUnchanged) {
    const TDocumentSource receipt =
        test::FixtureSource(TDocumentKind::Receipt, "trade_operation_reply.json");
    const auto data = *json::Find(json::Parse(receipt.reply), "response_data");
    const auto reply = TExtendedTicketResponse::FromJSON(data);
    proto::message::TRequest request;
    request.set_ticket(reply.Ticket());
    TdmReport dm{std::string()};
    const std::string name =
        dm.FillTicket(reply, request, reply.reg_info, reply.vat_certificate, {}, {});
    EXPECT_EQ(documents::RenderDocument(receipt), dm.Paint(name));
    EXPECT_EQ(documents::DrawDocument(receipt).image, dm.Paint(name));
}

}  // namespace
}  // namespace tellary

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return tellary::test::RunAllTests();
}
