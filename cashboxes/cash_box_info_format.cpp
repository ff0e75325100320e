#include "cashboxes/cash_box_info_format.h"

#include <QCoreApplication>

#include "core/money.h"

namespace tellary {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TCashBoxInfo", text); }

QString Moment(DateTime value) {
    return QString::fromStdString(FormatPattern(value, "yyyy-mm-dd hh:nn:ss"));
}

}  // namespace

QString NoDataText() { return Tr("Нет данных"); }

QString ShiftStatusText(const TKKMObject& box) {
    QString status = NoDataText();
    if (box.get_shift_open_date().ms > 0)
        status = Tr("Открыта") + QStringLiteral(", ") + Moment(box.get_shift_open_date());
    if (box.get_shift_close_date().ms > 0)
        status = Tr("Закрыта") + QStringLiteral(", ") + Moment(box.get_shift_close_date());
    return status;
}

QString TengeText(double tenge) { return QString::fromStdString(money::FormatTenge(tenge)); }

QString AmountText(double tenge) { return QString::fromStdString(money::FormatAmount(tenge, 2)); }

QString ManufactureYearText(DateTime made) {
    if (made.isZero()) return NoDataText();
    return QString::number(Split(made).year);
}

}  // namespace tellary
