/*
 * Writes cash box values as the texts the info sub-page shows. Dates go through one fixed pattern
 * and money through the money library. A missing value shows the shared "no data" text.
 */
#include "cashboxes/cash_box_info_format.h"

#include <QCoreApplication>

#include "core/money.h"

namespace tellary {
namespace {

QString Moment(DateTime value) {
    return QString::fromStdString(FormatPattern(value, "yyyy-mm-dd hh:nn:ss"));
}

}  // namespace

TText NoDataText() { return TText::translate("TCashBoxInfo", "Нет данных"); }

TText ShiftStatusText(const TKKMObject& box) {
    TText status = NoDataText();
    if (box.get_shift_open_date().ms > 0)
        status =
            TText::translate("TCashBoxInfo", "Открыта, %1").arg(Moment(box.get_shift_open_date()));
    // Tested after the open date, so a set close date replaces the open status.
    if (box.get_shift_close_date().ms > 0)
        status =
            TText::translate("TCashBoxInfo", "Закрыта, %1").arg(Moment(box.get_shift_close_date()));
    return status;
}

QString TengeText(double tenge) { return QString::fromStdString(money::FormatTenge(tenge)); }

QString AmountText(double tenge) { return QString::fromStdString(money::FormatAmount(tenge, 2)); }

TText ManufactureYearText(DateTime made) {
    // The zero date is checked before Split, so it never yields a year.
    if (made.isZero()) return NoDataText();
    return TText(QString::number(Split(made).year));
}

}  // namespace tellary
