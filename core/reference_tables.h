#pragma once
// The configurator's own reference tables: measure units, operator role names, error texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellary {

enum class TKKMOperatorRole : std::int32_t {
    lrUnknown = 0,
    lrAdministrator = 1,
    lrSeniorCashier = 2,
    lrCashier = 3,
};

struct TMeasureUnit {
    std::string_view code;  // digits; leading zeros are significant
    std::string_view name;
    std::string_view name_kaz;
    std::string_view short_name;
};

struct TErrorEntry {
    std::int32_t error_code;
    std::string_view txt_const;
    std::string_view full_description_rus;
};

// All 33 units in table order (the position editor lists them in this order).
const std::vector<TMeasureUnit>& MeasureUnits();
// All 67 error entries in table order.
const std::vector<TErrorEntry>& ErrorEntries();

// Empty text when the code is not in the table; codes compare as exact texts ("6" != "006").
std::string GetMeasureNameByCode(std::string_view code);
std::string GetMeasureKazNameByCode(std::string_view code);
std::string GetMeasureShortNameByCode(std::string_view code);

std::string GetOperatorRoleName(TKKMOperatorRole role);
// Roles that arrive as numbers from the core; anything outside 1..3 has no name.
std::string GetOperatorRoleName(int role);

// The Russian text shown for a core error code; empty text for a code not in the table.
std::string GetErrorTextByCode(std::int32_t code);

}  // namespace tellary
