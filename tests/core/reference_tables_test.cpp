/*
 * Checks the fixed lookup tables: unit-of-measure names in three forms by code, user-facing error
 * texts by numeric code, and operator role names. A code or role the tables do not hold yields an
 * empty string. The last test counts each table's entries and checks that their codes are
 * distinct.
 */
#include "core/reference_tables.h"

#include <gtest/gtest.h>

#include <set>

using namespace tellary;

namespace {

// Codes compare as text: 006 is found but 6 is not, 021 is found but 21 is not, and a trailing
// space also misses.
TEST(ReferenceTables, measureLookupsCompareCodesAsExactText) {
    const struct {
        const char* code;
        const char* name;
        const char* kaz;
        const char* shortName;
    } cases[] = {
        {"796", "Штука", "Дана", "шт"},
        {"021", "Погонный метр", "Өткел қума метр", "пог.м"},
        {"5114", "Услуга", "Қызмет", "усл"},
        {"113", "Метр кубический", "Куб метр", "м3"},
        {"006", "Метр", "Метр", "м"},
        {"6", "", "", ""},
        {"21", "", "", ""},
        {"", "", "", ""},
        {"796 ", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMeasureNameByCode(c.code), c.name) << c.code;
        EXPECT_EQ(GetMeasureKazNameByCode(c.code), c.kaz) << c.code;
        EXPECT_EQ(GetMeasureShortNameByCode(c.code), c.shortName) << c.code;
    }
}

TEST(ReferenceTables, errorTextsByCode) {
    const struct {
        std::int32_t code;
        const char* text;
    } cases[] = {
        {5, "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН"},
        {403, "Введен неправильный ПИН-код. Проверьте и введите правильный ПИН."},
        {1, "Произошла непредвиденная ошибка. Пожалуйста, попробуйте снова"},
        {84,
         "Оператор фискальных данных сообщил об ошибке. Проверьте данные или обратитесь в "
         "поддержку."},
        {0, ""},
        {6, ""},
        {999, ""},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetErrorTextByCode(c.code), c.text) << c.code;
}

TEST(ReferenceTables, roleNames) {
    EXPECT_EQ(GetOperatorRoleName(TKKMOperatorRole::lrAdministrator), "Администратор");
    EXPECT_EQ(GetOperatorRoleName(TKKMOperatorRole::lrSeniorCashier), "Старший кассир");
    EXPECT_EQ(GetOperatorRoleName(TKKMOperatorRole::lrCashier), "Кассир");
    EXPECT_EQ(GetOperatorRoleName(TKKMOperatorRole::lrUnknown), "");
    // The int overload maps 2 to the senior cashier and gives empty text for 0, 4, -1 and 255.
    for (int role : {0, 4, -1, 255}) EXPECT_EQ(GetOperatorRoleName(role), "") << role;
    EXPECT_EQ(GetOperatorRoleName(2), "Старший кассир");
}

// The lookups return the first hit, which is only right while codes stay unique.
TEST(ReferenceTables, tablesAreCompleteWithUniqueCodes) {
    // A set drops repeated codes, so a set as large as its table, 33 units and 67 error entries,
    // shows that each code occurs once.
    std::set<std::string_view> units;
    for (const auto& u : MeasureUnits()) units.insert(u.code);
    EXPECT_EQ(units.size(), 33u);
    EXPECT_EQ(MeasureUnits().size(), 33u);
    std::set<std::int32_t> errors;
    for (const auto& e : ErrorEntries()) errors.insert(e.error_code);
    EXPECT_EQ(errors.size(), 67u);
    EXPECT_EQ(ErrorEntries().size(), 67u);
}

}  // namespace
