#pragma once
// The VAT choices of the position editor, the ticket page and the goods editor. An entry is a
// rate, never an index: its data is the percent, or vat::kNone for "Без НДС" (no VAT at all,
// not 0 %); the list is what core/vat_rates.h offers on the document's day.

#include <QString>
#include <vector>

#include "ui/tr_text.h"

class QComboBox;

namespace tellary {

// "Без НДС", "НДС 0%", "НДС 16%".
TText VatChoiceText(int rate);

// Replaces the entries of `box` with `rates`, in their order, and chooses `chosen` (adding an
// entry for it when the list lacks it: a return's rate no longer offered). No signal is sent;
// the caller recomputes what follows the choice.
void SetVatChoices(QComboBox* box, const std::vector<int>& rates, int chosen);
// Chooses `rate`, adding an entry for it when the list lacks it.
void ChooseVatRate(QComboBox* box, int rate);
// The chosen rate; vat::kNone when nothing is chosen.
int ChosenVatRate(const QComboBox* box);
// The rates the entries of `box` offer, in order.
std::vector<int> OfferedVatRates(const QComboBox* box);

}  // namespace tellary
