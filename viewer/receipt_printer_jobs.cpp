#include "viewer/receipt_printer_jobs.h"

#include <exception>
#include <optional>

#include "ui/dialog_layout.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "viewer/receipt_printer_texts.h"
#include "viewer/receipt_printing.h"
#include "viewer/receipt_test_strip.h"

namespace tellary {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

escpos::TOutcome Failed(const std::exception& e) {
    return {escpos::TPrinterState::Broken, false, e.what()};
}

// Runs `job` on a worker and tells its end: the message when it failed, then `done`.
template <typename Job>
void Run(QObject* owner, QWidget* window, const TReceiptPrinter& printer, const TText& kept,
         Job job, TReceiptJobDone done) {
    RunOffThread(
        owner, [printer, job = std::move(job)]() { return job(printer); },
        [window, printer, kept, done = std::move(done)](const TReceiptJobResult& result) {
            if (!result.Printed()) {
                qCWarning(lcWindow) << "the receipt printer" << Q(printer.Name)
                                    << "did not print:" << Q(result.outcome.detail);
                if (window != nullptr)
                    ShowMessageDialog(window, TText::translate("TReceiptPrinter", "Принтер чеков"),
                                      kept.isEmpty() ? ReceiptJobProblem(printer, result)
                                                     : ReceiptJobProblem(printer, result) +
                                                           TText(QStringLiteral(" ")) + kept,
                                      nullptr, TDialogKind::dkOk);
            }
            if (done) done(result);
        });
}

}  // namespace

const TReceiptPrinter* AutoPrintPrinter(const TSettings& settings) {
    for (const TReceiptPrinter& p : settings.ReceiptPrinters)
        if (p.AutoPrint) return &p;
    return nullptr;
}

const TReceiptPrinter* DrawerPrinter(const TSettings& settings) {
    const TReceiptPrinter* automatic = AutoPrintPrinter(settings);
    if (automatic != nullptr && automatic->OpenDrawer) return automatic;
    for (const TReceiptPrinter& p : settings.ReceiptPrinters)
        if (p.OpenDrawer) return &p;
    return nullptr;
}

TText ReceiptJobProblem(const TReceiptPrinter& printer, const TReceiptJobResult& result) {
    if (result.Printed()) return {};
    if (!result.drawn)
        return TText::translate("TReceiptPrinter",
                                "Документ не удалось подготовить для принтера «%1».")
            .arg(Q(printer.Name));
    return ReceiptPrinterProblem(Q(printer.Name), Q(printer.Address), result.outcome);
}

void PrintRegistered(QObject* owner, QWidget* window, const TReceiptPrinter& printer,
                     documents::TDocumentSource source, bool cash, TReceiptJobDone done) {
    const bool kick = cash && printer.OpenDrawer;
    Run(
        owner, window, printer,
        TText::translate("TReceiptPrinter",
                         "Документ зарегистрирован и сохранен в журнале документов: "
                         "распечатайте его оттуда, когда принтер будет готов."),
        [source = std::move(source), kick](const TReceiptPrinter& p) {
            TReceiptJobResult r{Q(p.Name), {}, true};
            try {
                const std::optional<escpos::TOutcome> outcome =
                    PrintOnReceiptPrinter(p, source, {}, kick);
                if (outcome)
                    r.outcome = *outcome;
                else
                    r.drawn = false;
            } catch (const std::exception& e) {
                // A reply the drawing cannot read: the document is registered all the same.
                qCWarning(lcWindow) << "drawing for the receipt printer failed:" << e.what();
                r.drawn = false;
            }
            return r;
        },
        std::move(done));
}

void KickDrawer(QObject* owner, QWidget* window, const TReceiptPrinter& printer,
                TReceiptJobDone done) {
    Run(
        owner, window, printer, TText(),
        [](const TReceiptPrinter& p) {
            TReceiptJobResult r{Q(p.Name), {}, true};
            try {
                r.outcome = OpenReceiptPrinterDrawer(p);
            } catch (const std::exception& e) {
                r.outcome = Failed(e);
            }
            return r;
        },
        std::move(done));
}

bool KickDrawerForCash(QObject* owner, QWidget* window, const TSettings& settings,
                       TReceiptJobDone done) {
    const TReceiptPrinter* printer = DrawerPrinter(settings);
    if (printer == nullptr) return false;
    KickDrawer(owner, window, *printer, std::move(done));
    return true;
}

void PrintTestStrip(QObject* owner, QWidget* window, const TReceiptPrinter& printer,
                    TReceiptJobDone done) {
    Run(
        owner, window, printer, TText(),
        [](const TReceiptPrinter& p) {
            TReceiptJobResult r{Q(p.Name), {}, true};
            try {
                const QImage strip = ReceiptTestStrip(p);
                if (strip.isNull())
                    r.drawn = false;
                else
                    r.outcome = PrintImageOnReceiptPrinter(p, strip, false);
            } catch (const std::exception& e) {
                r.outcome = Failed(e);
            }
            return r;
        },
        std::move(done));
}

}  // namespace tellary
