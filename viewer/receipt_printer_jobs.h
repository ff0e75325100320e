#pragma once
// What the pages do with the receipt printers of the settings, beyond the viewer: a document
// printed by itself once it is registered (with the cash drawer opened when cash changed
// hands), the drawer opened on demand, a test strip. Each job runs off the window's thread and
// tells its end on the window's; a printer that did not print is shown as a message naming it.

#include <QObject>
#include <QString>
#include <functional>

#include "core/settings.h"
#include "documents/document_render.h"
#include "escpos/status.h"
#include "ui/tr_text.h"

class QWidget;

namespace tellary {

// The printer that prints registered documents by itself; null when none does. Only one may:
// the first of the list with automatic printing on.
const TReceiptPrinter* AutoPrintPrinter(const TSettings& settings);
// The printer whose drawer port holds the cash drawer: the automatic one when its drawer is
// on, otherwise the first with the drawer on; null when none has one.
const TReceiptPrinter* DrawerPrinter(const TSettings& settings);

// What became of a job: the printer's outcome, or that the document could not be drawn for it.
struct TReceiptJobResult {
    QString printer;
    escpos::TOutcome outcome;
    bool drawn = true;
    bool Printed() const { return drawn && outcome.Printed(); }
};
using TReceiptJobDone = std::function<void(const TReceiptJobResult&)>;

// Prints the registered document `source` on `printer` without the viewer, the drawer kicked
// first when `cash` and the printer's drawer is on. A failure is told on `window` with the
// reassurance that the document is kept in the journal and can be printed from there.
void PrintRegistered(QObject* owner, QWidget* window, const TReceiptPrinter& printer,
                     documents::TDocumentSource source, bool cash, TReceiptJobDone done = {});

// Opens the drawer on `printer` (nothing printed); a failure is told on `window`.
void KickDrawer(QObject* owner, QWidget* window, const TReceiptPrinter& printer,
                TReceiptJobDone done = {});

// After a registered document that moved cash and opens no automatic job: the drawer printer's
// kick alone, when there is such a printer. False when there is none.
bool KickDrawerForCash(QObject* owner, QWidget* window, const TSettings& settings,
                       TReceiptJobDone done = {});

// Prints the test strip (ReceiptPrinterTestStrip) on `printer`; a failure is told on `window`.
void PrintTestStrip(QObject* owner, QWidget* window, const TReceiptPrinter& printer,
                    TReceiptJobDone done = {});

// The message for a failed job; empty when it printed.
TText ReceiptJobProblem(const TReceiptPrinter& printer, const TReceiptJobResult& result);

}  // namespace tellary
