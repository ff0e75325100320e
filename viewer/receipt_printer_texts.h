#pragma once
// What the cashier is told when a receipt printer did not print: what is wrong in the words of
// the shop (paper, cover, cable, switched off), which printer it is, and what to do about it.

#include <QString>

#include "escpos/status.h"
#include "ui/tr_text.h"

namespace tellary {

// The message for `outcome` of a job on the printer `name` at `address` (as the user wrote
// it); empty when the job printed.
TText ReceiptPrinterProblem(const QString& name, const QString& address,
                            const escpos::TOutcome& outcome);

}  // namespace tellary
