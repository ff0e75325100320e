#include "store/search_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "store/amount_text.h"

using namespace tellary::store;

namespace {

TEST(SearchText, foldsCaseOfKazakhRussianAndLatinLetters) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"ӘҒҚҢӨҰҮҺІ", "әғқңөұүһі"},
        {"әғқңөұүһі", "әғқңөұүһі"},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
        {"Ёлка ёлка", "елка елка"},
        {"ЇЄЎЂ", "їєўђ"},
        {"Milk 2.5% ABC", "milk 2.5% abc"},
        {"ÄĞÑÖŪÜŞ İı", "äğñöūüş ii"},
        {"  a \t\r\n b\xC2\xA0\xC2\xA0"
         "c  ",
         "a b c"},
        {"x\xE2\x80\xAFy", "x y"},
        {"bad\xFF"
         "byte",
         "bad\xEF\xBF\xBD"
         "byte"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

TEST(SearchText, nameOrderFollowsTheKazakhAlphabet) {
    const std::vector<std::string> ordered = {
        "123", "Zebra", "а", "Ә", "б", "в", "Г", "ғ", "д", "е", "ё", "ж", "з",  "и",   "й", "к",
        "Қ",   "л",     "м", "н", "ң", "о", "Ө", "п", "р", "с", "т", "у", "Ұ",  "ү",   "ф", "х",
        "һ",   "ц",     "ч", "ш", "щ", "ъ", "ы", "І", "ь", "э", "ю", "я", "Ақ", "ақша"};
    std::vector<std::string> sorted = ordered;
    std::reverse(sorted.begin(), sorted.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return NameOrderKey(a) < NameOrderKey(b);
    });
    // "Ақ" and "ақша" sort after "я" in this list only because they are longer words of а.
    std::vector<std::string> expected = ordered;
    expected.erase(expected.end() - 2, expected.end());
    expected.insert(expected.begin() + 3, {"Ақ", "ақша"});
    EXPECT_EQ(sorted, expected);
}

TEST(AmountText, writesAndReadsSpreadsheetAmounts) {
    const struct {
        std::int64_t units;
        const char* text;
    } written[] = {{15'005'000, "1500.50"}, {12'345, "1.2345"}, {12'340, "1.234"}, {0, "0.00"},
                   {-5'000, "-0.50"},       {1, "0.0001"}};
    for (const auto& c : written) EXPECT_EQ(AmountText(c.units), c.text);
    EXPECT_EQ(AmountText(INT64_MIN), "-922337203685477.5808");

    const struct {
        const char* text;
        std::optional<std::int64_t> units;
    } read[] = {
        {"1500.50", 15'005'000},
        {"1500,5", 15'005'000},
        {"1 500", 15'000'000},
        {"1\xC2\xA0"
         "500",
         15'000'000},
        {"1\xE2\x80\xAF"
         "500",
         15'000'000},
        {"0.0001", 1},
        {"0.00001", std::nullopt},
        {"-1", std::nullopt},
        {"1.5.0", std::nullopt},
        {"1 .5", std::nullopt},
        {" 1", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"100000000000000", std::nullopt},
    };
    for (const auto& c : read) EXPECT_EQ(ParseTypedAmount(c.text), c.units) << c.text;
}

}  // namespace
