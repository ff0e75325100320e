// Painting a document to BMP against the cost of writing a blank BMP of the same size: the
// difference is what the band engine, the fonts and the QR code cost. Each side counts the
// bytes of the file it writes; the ratio of each pair is printed at the end.
//
// Drawing the same documents laid out for 58 and 80 mm rolls against drawing their designed
// page, from the same filled tables: what the roll layout costs over today's drawing (the
// target is at most 1.2 times).

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include "bench/pair_ratio.h"
#include "documents/dm_report.h"
#include "documents/model/paper.h"
#include "tests/documents/document_fixtures.h"

namespace {

using namespace tellary;
using namespace tellary::fixtures;
using proto::common::TOperationTypeEnum;

// Set by main to its QTemporaryDir before any benchmark runs, and null until then; Path
// dereferences it, so only benchmark bodies may call Path.
QTemporaryDir* gDir = nullptr;

std::string Path(const char* name) { return gDir->filePath(QString::fromUtf8(name)).toStdString(); }

// 100 positions, every tenth with a discount.
void MakeReceipt(TicketFixture& tk) {
    // Each of the 100 commodities is named with its number, and a discount modifier follows items
    // 1, 11, ..., 91, so itemsList ends with 110 entries.
    for (int i = 0; i < 100; ++i) {
        tk.t.itemsList.push_back(Commodity("Тауар / Товар №" + std::to_string(i + 1), 1500,
                                           Money(120, 50), Money(180, 75), "796", 12000,
                                           Money(19, 37)));
        if (i % 10 == 0)
            tk.t.itemsList.push_back(
                Modifier(proto::ticket::TItemTypeEnum::ITEM_TYPE_DISCOUNT, Money(5)));
    }
    // The amounts are set, not summed from the items: taken 20000 less total 18075 gives the
    // change 1925.
    tk.t.amounts.total = Money(18075);
    tk.t.amounts.taken = Money(20000);
    tk.t.amounts.change = Money(1925);
    tk.t.shift_document_number = 42;
    // A QR payload on the response makes the drawing include a QR code, which is part of the cost
    // measured against the blank floor.
    tk.response.qr_code =
        "https://check.example.kz/t?i=923456781234&f=010101012345&s=18075.00&t=20240517T093000";
}

// Builds the fixture and a new TdmReport on every call, so a BM_Document iteration times filling,
// layout, painting and writing the file at path together; it returns whatever BuildTicket returns.
std::string RenderReceipt(const std::string& path) {
    TicketFixture tk;
    MakeReceipt(tk);
    TdmReport dm("");
    dm.SetOutputPath(path);
    return dm.BuildTicket(tk.response, tk.request, tk.regInfo, tk.vat, "850101300123",
                          "Жеңілдіктер апталығы!");
}

// 32 sections with running totals.
proto::report::TZXReport MakeZReport() {
    proto::report::TZXReport r;
    r.shift_number = 12;
    r.date_time = Moment(2024, 5, 17, 21, 5);
    // Each of the 32 sections holds one sell row and one sell-return row.
    for (int i = 0; i < 32; ++i)
        r.sectionsList.push_back(Section(
            std::to_string(i + 1), {{TOperationTypeEnum::OPERATION_SELL, 30, Money(31200, 25)},
                                    {TOperationTypeEnum::OPERATION_SELL_RETURN, 1, Money(1220)}}));
    // Four operation types, each with the same sum, go into both the start-of-shift list and the
    // current non-nullable list, giving four entries in each.
    for (auto op :
         {TOperationTypeEnum::OPERATION_BUY, TOperationTypeEnum::OPERATION_BUY_RETURN,
          TOperationTypeEnum::OPERATION_SELL, TOperationTypeEnum::OPERATION_SELL_RETURN}) {
        proto::report::TNonNullableSum s;
        s.operation = op;
        s.sum = Money(2431630, 50);
        r.start_shift_non_nullable_sumsList.push_back(s);
        r.non_nullable_sumsList.push_back(s);
    }
    return r;
}

// Only the organization's title and INN are filled; every other member of the registration keeps
// its default.
TRegInfo ZReportRegistration() {
    TRegInfo reg;
    reg.org.title = "ЖШС «Береке Трейд» / ТОО «Береке Трейд»";
    reg.org.inn = "180340012345";
    return reg;
}

std::string RenderZReport(const std::string& path) {
    TdmReport dm("");
    dm.SetOutputPath(path);
    return dm.BuildZXReport(MakeZReport(), proto::report::TReportTypeEnum::REPORT_Z,
                            ZReportRegistration());
}

// The tables filled once; each iteration lays the document out and paints it.
std::string FillReceipt(TdmReport& dm) {
    TicketFixture tk;
    MakeReceipt(tk);
    return dm.FillTicket(tk.response, tk.request, tk.regInfo, tk.vat, "850101300123",
                         "Жеңілдіктер апталығы!");
}

// Like FillReceipt, fills the tables of a TdmReport that the caller owns and returns the name that
// BM_Draw passes to Draw.
std::string FillZReport(TdmReport& dm) {
    return dm.FillZXReport(MakeZReport(), proto::report::TReportTypeEnum::REPORT_Z,
                           ZReportRegistration());
}

// Fills the tables once, outside the timed loop, then times only Draw for one paper. The image is
// kept past the loop so the counters report the size of the last drawing.
template <std::string (*Fill)(TdmReport&), documents::TPaper Paper>
void BM_Draw(benchmark::State& state) {
    TdmReport dm("");
    const std::string name = Fill(dm);
    QImage image;
    for (auto _ : state) {
        image = dm.Draw(name, Paper).image;
        benchmark::DoNotOptimize(image);
    }
    state.counters["width_px"] = image.width();
    state.counters["height_px"] = image.height();
}

// QSaveFile writes to a temporary file and commit() puts it in place of path, so every iteration
// replaces the whole file.
void WriteBlank(const QSize& size, const std::string& path) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    QSaveFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    image.save(&file, "BMP");
    file.commit();
}

// Each iteration renders the whole document to doc.bmp. Afterwards the file is read back for its
// height, and bytes processed are the iteration count times the file's size, for comparison with
// the floor's.
template <std::string (*Render)(const std::string&)>
void BM_Document(benchmark::State& state) {
    const std::string path = Path("doc.bmp");
    for (auto _ : state) benchmark::DoNotOptimize(Render(path));
    const QImage image(QString::fromStdString(path));
    state.counters["height_px"] = image.height();
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromStdString(path)).size());
}

// Renders once, untimed, only to learn the document's pixel size, then times writing a white image
// of that size to floor.bmp.
template <std::string (*Render)(const std::string&)>
void BM_Floor(benchmark::State& state) {
    const std::string path = Path("floor.bmp");
    Render(path);
    const QSize size = QImage(QString::fromStdString(path)).size();
    for (auto _ : state) WriteBlank(size, path);
    state.counters["height_px"] = size.height();
    state.SetBytesProcessed(state.iterations() * QFileInfo(QString::fromStdString(path)).size());
}

// These names are the ones main pairs for the ratios, so renaming a benchmark here needs the same
// change there.
BENCHMARK(BM_Document<RenderReceipt>)->Name("Receipt100Positions")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor<RenderReceipt>)
    ->Name("Receipt100Positions_Floor")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Document<RenderZReport>)->Name("ZReport32Sections")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor<RenderZReport>)->Name("ZReport32Sections_Floor")->Unit(benchmark::kMillisecond);

using documents::TPaper;
// Each roll drawing is paired in main with the Designed drawing of the same fill.
BENCHMARK(BM_Draw<FillReceipt, TPaper::Designed>)
    ->Name("DrawReceipt_Designed")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<FillReceipt, TPaper::Roll80>)
    ->Name("DrawReceipt_Roll80")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<FillReceipt, TPaper::Roll58>)
    ->Name("DrawReceipt_Roll58")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<FillZReport, TPaper::Designed>)
    ->Name("DrawZReport_Designed")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<FillZReport, TPaper::Roll80>)
    ->Name("DrawZReport_Roll80")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw<FillZReport, TPaper::Roll58>)
    ->Name("DrawZReport_Roll58")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Choosing the offscreen platform, unless one is already set, lets the run go without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    // dir lives on main's stack until RunWithRatios returns, so gDir stays valid for every
    // benchmark; the temporary files are removed with it when main returns.
    QTemporaryDir dir;
    gDir = &dir;
    // Each pair names a benchmark and the one it is measured against, spelled exactly as the
    // ->Name() strings above.
    return tellary::bench::RunWithRatios(argc, argv,
                                         {{"Receipt100Positions", "Receipt100Positions_Floor"},
                                          {"ZReport32Sections", "ZReport32Sections_Floor"},
                                          {"DrawReceipt_Roll80", "DrawReceipt_Designed"},
                                          {"DrawReceipt_Roll58", "DrawReceipt_Designed"},
                                          {"DrawZReport_Roll80", "DrawZReport_Designed"},
                                          {"DrawZReport_Roll58", "DrawZReport_Designed"}});
}
