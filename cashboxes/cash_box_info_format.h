#pragma once
// How the info sub-page (and the factory-number window) write a cash box's values. The texts
// that have words in them follow the interface language.

#include <QString>

#include "core/datetime.h"
#include "records/kkm_object.h"
#include "ui/tr_text.h"

namespace tellary {

// "Нет данных": what a value shows until it is known.
TText NoDataText();

// "Открыта, 2024-05-17 08:55:12" from the open date, "Закрыта, …" from the close date (the
// close date wins when both are set), "Нет данных" when neither is.
TText ShiftStatusText(const TKKMObject& box);

// "1234.50 ₸" and "1234.50": a point, two decimals, no thousands separator.
QString TengeText(double tenge);
QString AmountText(double tenge);

// The year of a date of manufacture; "Нет данных" for the zero date, which means no date (a
// factory number without its numeric tail) rather than the year 1899.
TText ManufactureYearText(DateTime made);

}  // namespace tellary
