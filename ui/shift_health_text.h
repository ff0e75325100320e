#pragma once
// The words of the shift and offline warnings, the same on the overview and on the ticket page,
// so a cashier refused at the till has read the same sentence before.

#include "records/shift_health.h"
#include "ui/tr_text.h"

namespace tellary {

// "Открыта с 14.12.2026 09:30, 2 ч 05 мин" or "Закрыта".
TText ShiftStateText(const TShiftHealth& health);
// "Без связи с ОФД с 12.12.2026 07:30, 50 ч" or "На связи с ОФД".
TText OfflineStateText(const TShiftHealth& health);
// What to do, a line per warning; empty when nothing needs doing.
TText ShiftWarningText(const TShiftHealth& health);
// Empty when the clocks agree well enough.
TText ClockSkewText(const TClockSkew& skew);

}  // namespace tellary
