// Printing a receipt on a receipt printer without a queue, against drawing it: from the sale's
// reply (the JSON the core sent) to the last byte the printer on 127.0.0.1 has taken, with its
// status asked before and after, beside drawing the same receipt's roll layout alone. The
// difference is the dots, the encoding and the transfer (the goal: at most 1.2 times).
//
// The window's side: pressing "Распечатать" in the viewer with a receipt printer chosen, timed
// until the press returns to the event loop (the job runs on a worker); the longest press is
// reported (the goal: never more than 50 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "bench/pair_ratio.h"
#include "core/settings.h"
#include "documents/document_render.h"
#include "escpos/address.h"
#include "escpos/raster.h"
#include "support/escpos_printer.h"
#include "tests/documents/document_sources.h"
#include "viewer/document_image.h"
#include "viewer/receipt_printing.h"

namespace {

using namespace tellary;

test::TEscposPrinter* gPrinter = nullptr;
QTemporaryDir* gDir = nullptr;

TReceiptPrinter Printer() { return {"Касса 1", gPrinter->Address(), "80", true, false, false}; }

void BM_DrawRollLayout(benchmark::State& state) {
    const documents::TDocumentSource receipt = test::LongReceipt(20);
    int rows = 0;
    for (auto _ : state) {
        const QImage image = documents::RenderDocument(receipt, {false, documents::TPaper::Roll80});
        rows = image.height();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = rows;
}

void BM_ReplyToLastByte(benchmark::State& state) {
    const documents::TDocumentSource receipt = test::LongReceipt(20);
    const TReceiptPrinter printer = Printer();
    const std::size_t before = gPrinter->Received();
    for (auto _ : state) {
        const auto outcome = PrintOnReceiptPrinter(printer, receipt, {}, true);
        if (!outcome || !outcome->Printed()) state.SkipWithError("the printer did not print");
    }
    state.counters["bytes"] = static_cast<double>(gPrinter->Received() - before) /
                              static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// The parts of the difference, each on the same receipt: its dots, their encoding, the
// transfer with the printer's answers.
void BM_Parts(benchmark::State& state) {
    const QImage image =
        documents::RenderDocument(test::LongReceipt(20), {false, documents::TPaper::Roll80});
    const escpos::TBitmap dots = PrinterBitmap(image, escpos::kDots80);
    const std::string job = escpos::EncodeJob(dots, {escpos::kDots80, true, false});
    const escpos::TAddress address = *escpos::ParseAddress(gPrinter->Address());
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(PrinterBitmap(image, escpos::kDots80).Row(0));
                break;
            case 1:
                benchmark::DoNotOptimize(
                    escpos::EncodeJob(dots, {escpos::kDots80, true, false}).data());
                break;
            default:
                if (!escpos::SendJob(address, job).Printed())
                    state.SkipWithError("the printer did not print");
        }
    }
}

void BM_PressPrintInViewer(benchmark::State& state) {
    TSettings settings(gDir->filePath(QStringLiteral("settings.config")).toStdString());
    settings.ReceiptPrinters = {Printer()};
    TfmDocumentImage viewer(settings);
    viewer.SetDocument(documents::RenderDocumentFile(
        test::LongReceipt(20), gDir->path().toStdString(), {false, documents::TPaper::Roll80}));
    viewer.show();
    auto* printers = viewer.findChild<QComboBox*>(QStringLiteral("cbPrinterId"));
    printers->setCurrentIndex(printers->findText(QStringLiteral("Касса 1")));
    while (viewer.busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    double longest = 0;
    for (auto _ : state) {
        QSignalSpy done(&viewer, &TfmDocumentImage::receiptPrinterDone);
        QElapsedTimer clock;
        clock.start();
        viewer.PrintDocument();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        state.SetIterationTime(ms / 1000);
        done.wait(30000);
    }
    state.counters["longest_ms"] = longest;
}

BENCHMARK(BM_DrawRollLayout)->Name("DrawRollLayout")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplyToLastByte)->Name("ReplyToLastByte")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parts)
    ->Name("Parts")
    ->ArgName("dots_encode_send")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressPrintInViewer)
    ->Name("PressPrintInViewer")
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    test::TEscposPrinter printer;
    gPrinter = &printer;
    return tellary::bench::RunWithRatios(argc, argv, {{"ReplyToLastByte", "DrawRollLayout"}});
}
