#include "ui/shift_health_text.h"

#include <QString>

namespace tellary {
namespace {

QString Moment(DateTime value) {
    return QString::fromStdString(FormatPattern(value, "dd.mm.yyyy hh:nn"));
}

QString Hours(std::int64_t ms) { return QString::number(ms / kHourMs); }
QString Minutes(std::int64_t ms) {
    return QStringLiteral("%1").arg((ms % kHourMs) / kMinuteMs, 2, 10, QLatin1Char('0'));
}

}  // namespace

TText ShiftStateText(const TShiftHealth& h) {
    if (!h.shiftOpen) return TText::translate("TShiftHealth", "Закрыта");
    return TText::translate("TShiftHealth", "Открыта с %1, %2 ч %3 мин")
        .arg(Moment(h.shiftOpenDate))
        .arg(Hours(h.shiftAgeMs))
        .arg(Minutes(h.shiftAgeMs));
}

TText OfflineStateText(const TShiftHealth& h) {
    if (!h.offline) return TText::translate("TShiftHealth", "На связи с ОФД");
    return TText::translate("TShiftHealth", "Без связи с ОФД с %1, %2 ч")
        .arg(Moment(h.offlineStartDate))
        .arg(Hours(h.offlineAgeMs));
}

TText ShiftWarningText(const TShiftHealth& h) {
    TText text;
    const auto add = [&text](const TText& line) {
        text = text.isEmpty() ? line : text + TText(QStringLiteral("\n")) + line;
    };
    if (h.shiftRefused)
        add(TText::translate("TShiftHealth",
                             "Смена открыта больше 24 ч: чеки не принимаются. Закройте смену "
                             "(Z-отчёт)"));
    else if (h.shiftWarning)
        add(TText::translate("TShiftHealth", "Смена открыта %1 ч %2 мин: закройте смену до %3")
                .arg(Hours(h.shiftAgeMs))
                .arg(Minutes(h.shiftAgeMs))
                .arg(Moment(h.shiftDeadline)));
    if (h.offlineRefused)
        add(TText::translate("TShiftHealth",
                             "Без связи с ОФД больше 72 ч: операции запрещены. Подключите кассу "
                             "к сети"));
    else if (h.offlineWarning)
        add(TText::translate("TShiftHealth", "Без связи с ОФД %1 ч: подключите кассу к сети до %2")
                .arg(Hours(h.offlineAgeMs))
                .arg(Moment(h.offlineDeadline)));
    return text;
}

TText ClockSkewText(const TClockSkew& skew) {
    if (!skew.far) return {};
    const std::int64_t minutes = (skew.ms < 0 ? -skew.ms : skew.ms) / kMinuteMs;
    return TText::translate("TShiftHealth",
                            "Часы компьютера расходятся с часами сервера на %1 мин: "
                            "часы работы смен могут быть указаны неверно. "
                            "Проверьте время на компьютере")
        .arg(QString::number(minutes));
}

}  // namespace tellary
