/*
 * Exercises GoodsCatalog against a real database from StoreFixture: adding, updating and deleting
 * goods, barcode uniqueness, the checks that CheckGood and Add share, case-insensitive search with
 * paging in listing order, and import by barcode. Each call builds a fresh GoodsCatalog on db(),
 * so everything a test reads back comes from the database. Calling reopen() between steps shows
 * that the data survives closing the file. Goods come from MakeGood, which fills only barcode,
 * name and price; every other field keeps its default, and the "fine" check case shows those
 * defaults are accepted as they are.
 */
#include "store/goods.h"

#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

// The default price of 10'000 units keeps the good valid; tests that care about the price pass
// their own.
Good MakeGood(std::string barcode, std::string name, std::int64_t price = 10'000) {
    Good g;
    g.barcode = std::move(barcode);
    g.name = std::move(name);
    g.priceUnits = price;
    return g;
}

// Reduces a result list to its names in the order returned, so one EXPECT_EQ compares both order
// and content.
std::vector<std::string> Names(const std::vector<Good>& goods) {
    std::vector<std::string> out;
    for (const Good& g : goods) out.push_back(g.name);
    return out;
}

class GoodsTest : public test::StoreFixture {
protected:
    // Returns a catalog by value around the fixture's database; nothing is cached between calls.
    GoodsCatalog goods() { return GoodsCatalog(db()); }
};

TEST_F(GoodsTest, addUpdateDeleteAreKeptAcrossRestarts) {
    Good milk = MakeGood("4870001234567", "Молоко 2,5%", 45'000'000);
    milk.section = 3;
    milk.unitCode = "112";
    milk.vat = 12;
    milk.productId = "0123456789";
    milk.markingRequired = true;
    // Add reports the new id in GoodWrite. Copying it into milk lets the whole struct, id
    // included, be compared with what Get returns.
    const GoodWrite added = goods().Add(milk);
    ASSERT_TRUE(added.ok());
    milk.id = added.id;
    reopen();
    // Get's result is compared with the whole Good, so every field set above, marking and product
    // id included, must survive the reopen.
    EXPECT_EQ(goods().Get(milk.id), milk);

    milk.priceUnits = 46'000'000;
    milk.unitCode = "006";
    EXPECT_EQ(goods().Update(milk), GoodProblem::None);
    reopen();
    EXPECT_EQ(goods().Get(milk.id), milk);

    EXPECT_TRUE(goods().Delete(milk.id));
    reopen();
    // After deletion Get yields an empty result, a second Delete reports false, and Update reports
    // NotFound rather than recreating the good.
    EXPECT_FALSE(goods().Get(milk.id));
    EXPECT_FALSE(goods().Delete(milk.id));
    EXPECT_EQ(goods().Update(milk), GoodProblem::NotFound);
    EXPECT_EQ(goods().Count(), 0);
}

TEST_F(GoodsTest, barcodeIsUniqueWhenPresent) {
    const GoodWrite a = goods().Add(MakeGood("111", "Хлеб"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(goods().Add(MakeGood("111", "Батон")).problem, GoodProblem::DuplicateBarcode);
    // Blanks around a scan are not part of the code.
    EXPECT_EQ(goods().Add(MakeGood(" 111\r\n", "Батон")).problem, GoodProblem::DuplicateBarcode);
    // Empty and all-blank barcodes are not unique keys, so both goods are stored. That is why
    // Count below is 4 (Хлеб, Пакет, Пакет большой, Батон).
    EXPECT_TRUE(goods().Add(MakeGood("", "Пакет")).ok());
    EXPECT_TRUE(goods().Add(MakeGood("  ", "Пакет большой")).ok());
    const GoodWrite b = goods().Add(MakeGood("222", "Батон"));
    ASSERT_TRUE(b.ok());

    Good batonWithBreadCode = *goods().Get(b.id);
    batonWithBreadCode.barcode = "111";
    // A refused Update leaves the stored row unchanged, as the next line reads back.
    EXPECT_EQ(goods().Update(batonWithBreadCode), GoodProblem::DuplicateBarcode);
    EXPECT_EQ(goods().Get(b.id)->barcode, "222");

    // Lookup trims the same way Add does, so "111\n" finds the good stored as "111". "11" finds
    // nothing because the whole code must match, and an empty code never matches.
    EXPECT_EQ(goods().FindByBarcode("111\n")->id, a.id);
    EXPECT_EQ(goods().FindByBarcode("222")->name, "Батон");
    EXPECT_FALSE(goods().FindByBarcode("11"));
    EXPECT_FALSE(goods().FindByBarcode(""));
    EXPECT_EQ(goods().Count(), 4);
}

TEST_F(GoodsTest, checkRefusesWhatAPageMustNotSave) {
    // Each case changes one field of a valid good, and the same problem must come both from
    // CheckGood alone and from Add. Boundaries are paired: section 32 passes while 0 and 33 fail;
    // vat::kNone and the listed rates pass while 14 and -2 fail.
    const struct {
        const char* what;
        void (*change)(Good&);
        GoodProblem problem;
    } cases[] = {
        {"fine", [](Good&) {}, GoodProblem::None},
        {"blank name", [](Good& g) { g.name = " \t"; }, GoodProblem::EmptyName},
        {"negative price", [](Good& g) { g.priceUnits = -1; }, GoodProblem::NegativePrice},
        {"free", [](Good& g) { g.priceUnits = 0; }, GoodProblem::None},
        {"section 0", [](Good& g) { g.section = 0; }, GoodProblem::SectionOutOfRange},
        {"section 32", [](Good& g) { g.section = 32; }, GoodProblem::None},
        {"section 33", [](Good& g) { g.section = 33; }, GoodProblem::SectionOutOfRange},
        {"unit 006", [](Good& g) { g.unitCode = "006"; }, GoodProblem::None},
        {"unit 6", [](Good& g) { g.unitCode = "6"; }, GoodProblem::UnknownUnit},
        {"unit empty", [](Good& g) { g.unitCode = ""; }, GoodProblem::UnknownUnit},
        {"no vat", [](Good& g) { g.vat = vat::kNone; }, GoodProblem::None},
        {"vat 0 %", [](Good& g) { g.vat = 0; }, GoodProblem::None},
        {"vat 5 %", [](Good& g) { g.vat = 5; }, GoodProblem::None},
        {"vat 10 %", [](Good& g) { g.vat = 10; }, GoodProblem::None},
        {"vat 12 %, kept from before", [](Good& g) { g.vat = 12; }, GoodProblem::None},
        {"vat 16 %", [](Good& g) { g.vat = 16; }, GoodProblem::None},
        {"vat 14 %", [](Good& g) { g.vat = 14; }, GoodProblem::UnknownVat},
        {"vat -2", [](Good& g) { g.vat = -2; }, GoodProblem::UnknownVat},
    };
    for (const auto& c : cases) {
        // An empty barcode lets every accepted case be added without clashing with the one before
        // it.
        Good g = MakeGood("", "Товар");
        c.change(g);
        EXPECT_EQ(CheckGood(g), c.problem) << c.what;
        EXPECT_EQ(goods().Add(g).problem, c.problem) << c.what;
    }
}

TEST_F(GoodsTest, searchIgnoresCaseAndListsByTheKazakhAlphabet) {
    // Eleven goods without a barcode plus one with a barcode, so search can also be checked
    // against part of a code.
    for (const char* name : {"Бал", "Әйран", "айран", "Ірімшік", "Ыдыс", "Қымыз", "Кофе", "ҚҰРТ",
                             "Шұжық", "Apple juice", "ёлка", "Ель"})
        goods().Add(MakeGood("", name));
    goods().Add(MakeGood("4870001112223", "Нан"));

    // The listing order the catalog must keep, whatever the case of the letters: Latin before
    // Cyrillic, Ә after а, ё after е, Қ after К, and І after Ы.
    const std::vector<std::string> alphabet = {"Apple juice", "айран", "Әйран",  "Бал",   "Ель",
                                               "ёлка",        "Кофе",  "ҚҰРТ",   "Қымыз", "Нан",
                                               "Шұжық",       "Ыдыс",  "Ірімшік"};
    EXPECT_EQ(Names(goods().All()), alphabet);
    // An empty search text matches every good, and the limit cuts the list to its first three
    // names.
    EXPECT_EQ(Names(goods().Search("", 3)),
              std::vector<std::string>(alphabet.begin(), alphabet.begin() + 3));

    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"ӘЙРАН", {"Әйран"}},
        {"айран", {"айран"}},
        {"қ", {"ҚҰРТ", "Қымыз", "Шұжық"}},
        {"құрт", {"ҚҰРТ"}},
        {"ІРІМ", {"Ірімшік"}},
        {"APPLE", {"Apple juice"}},
        {"ел", {"Ель", "ёлка"}},  // ё is searched as е
        {"1112", {"Нан"}},        // a part of the barcode
        {"xyz", {}},
    };
    // Text matches anywhere in a name, so қ also finds Шұжық; hits come in listing order.
    for (const auto& c : cases) EXPECT_EQ(Names(goods().Search(c.text, 10)), c.names) << c.text;
    // The limit applies to hits: "а" matches more than two goods, but only two are returned.
    EXPECT_EQ(goods().Search("а", 2).size(), 2u);

    // Pages read one after another give the whole list once, in order.
    EXPECT_EQ(Names(goods().Search("", 4, 3)),
              std::vector<std::string>(alphabet.begin() + 3, alphabet.begin() + 7));
    // The third argument skips that many hits. Offset 3 with limit 4 gives alphabet[3..6], and
    // offset 12 leaves only the thirteenth and last name.
    EXPECT_EQ(Names(goods().Search("", 10, 12)), std::vector<std::string>{"Ірімшік"});
    EXPECT_EQ(Names(goods().Search("қ", 10, 1)), (std::vector<std::string>{"Қымыз", "Шұжық"}));
    // An offset past the three hits for "қ" gives an empty page, not an error.
    EXPECT_TRUE(goods().Search("қ", 10, 3).empty());
}

TEST_F(GoodsTest, importUpdatesByBarcodeKeepingFieldsNotCarried) {
    Good tea = MakeGood("100", "Чай");
    tea.section = 5;
    tea.unitCode = "116";
    tea.vat = 16;
    tea.productId = "P-1";
    tea.markingRequired = true;
    const std::int64_t teaId = goods().Add(tea).id;

    Good newTea = MakeGood("100", "Чай зелёный", 20'000);  // defaults elsewhere
    Good noCode = MakeGood("", "Пакет");
    // Only marking is carried from the imported rows. The existing tea keeps its section, unit,
    // vat and product id, while its name and price change and markingRequired takes newTea's
    // default false.
    const ImportCounts counts = goods().ImportByBarcode(
        {newTea, noCode, MakeGood("200", "Сахар"), MakeGood("200", "Сахар-песок")},
        GoodFields{
            .section = false, .unit = false, .vat = false, .productId = false, .marking = true});
    // Traced: newTea updates tea, noCode is added, the first "200" is added and the second "200"
    // updates it. That gives added 2, updated 2 and three goods in all.
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.updated, 2);

    Good expected = tea;
    expected.id = teaId;
    expected.name = "Чай зелёный";
    expected.priceUnits = 20'000;
    expected.markingRequired = false;
    EXPECT_EQ(goods().Get(teaId), expected);
    EXPECT_EQ(goods().FindByBarcode("200")->name, "Сахар-песок");
    EXPECT_EQ(goods().Count(), 3);

    // One good that cannot be stored: nothing is written.
    EXPECT_THROW(goods().ImportByBarcode({MakeGood("300", "Соль"), MakeGood("400", "")}, {}),
                 std::invalid_argument);
    EXPECT_FALSE(goods().FindByBarcode("300"));
}

}  // namespace
