#pragma once
// Texts that the core library (plain C++, Russian) hands to the window: the error table, the
// role names and the measure units. They are translated here, where the window shows them, with
// the core's Russian text as the source; the units carry their Kazakh names in the table itself.

#include <QString>
#include <cstdint>
#include <string_view>

#include "ui/tr_text.h"

namespace tellary {

// The error table's text for `code` in the interface language; empty for a code not in it.
TText CoreErrorText(std::int32_t code);

// "Администратор", "Старший кассир", "Кассир" in the interface language; empty outside 1..3.
TText OperatorRoleText(int role);

// The unit's name in the interface language (the table's Kazakh name in Kazakh); empty for a
// code not in the table.
QString MeasureUnitName(std::string_view code);
TText MeasureUnitText(std::string_view code);
// The unit as a ticket position shows it under its name: the table's short name ("шт"); in
// Kazakh the Kazakh name, the table having no Kazakh short names.
QString MeasureUnitShortName(std::string_view code);

}  // namespace tellary
