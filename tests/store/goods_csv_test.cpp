/*
 * Tests the goods table's round trip. ReadGoodsCsv turns bytes into rows and skipped rows, each
 * with the file line where it starts, or into a file-level problem with no rows. ReadGoodsCsvFile
 * first vets the file itself. TakeRatesOfDay then adjusts or refuses VAT rates for a given day.
 * ImportGoods writes the rows into a GoodsCatalog, matching on barcode, in batches. WriteGoodsCsv
 * and ExportGoodsCsvFile write a catalog out in the form the reader takes back.
 */
#include "store/goods_csv.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

struct Row {
    int line;
    std::string barcode;
    std::string name;
    std::int64_t price;
    int section = 1;
    std::string unit = "796";
    int vat = vat::kNone;
    std::string productId = "";
    bool marking = false;
};

// The row count must match before any field is compared, and the trace names both the index and
// the line, since a skipped row makes the two drift apart.
void ExpectRows(const GoodsCsv& csv, const std::vector<Row>& rows) {
    ASSERT_EQ(csv.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CsvRow& got = csv.rows[i];
        const Row& want = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " (line " + std::to_string(want.line) + ")");
        EXPECT_EQ(got.line, want.line);
        EXPECT_EQ(got.good.barcode, want.barcode);
        EXPECT_EQ(got.good.name, want.name);
        EXPECT_EQ(got.good.priceUnits, want.price);
        EXPECT_EQ(got.good.section, want.section);
        EXPECT_EQ(got.good.unitCode, want.unit);
        EXPECT_EQ(got.good.vat, want.vat);
        EXPECT_EQ(got.good.productId, want.productId);
        EXPECT_EQ(got.good.markingRequired, want.marking);
    }
}

using P = CsvRowProblem;

TEST(GoodsCsvReader, readsWhatSpreadsheetsWrite) {
    // The optional columns show the normalisation: unit codes are padded to three digits ("6" →
    // "006", "21" → "021"), and marking takes yes, Да and 1 as true. An unknown column is ignored.
    // The other cases show that, of a repeated barcode, the first row is kept; text after a
    // closing quote is Malformed; and a quote left open loses only its own row.
    const struct {
        const char* what;
        std::string bytes;
        char separator;
        std::vector<Row> rows;
        std::vector<SkippedRow> skipped;
    } cases[] = {
        {"BOM, semicolons, CR LF, columns in another order, names in any case",
         "\xEF\xBB\xBF Name ;PRICE;Barcode;Unit;Section;VAT;Product_ID\r\n"
         "Молоко;450,00;4870001;112;3;12%;P1\r\n"
         "Хлеб;120;;;;;\r\n",
         ';',
         {{2, "4870001", "Молоко", 4'500'000, 3, "112", 12, "P1"}, {3, "", "Хлеб", 1'200'000}},
         {}},
        {"commas, LF, quotes around separators and quotes, no line end at the end",
         "barcode,name,price\n"
         "1,\"Конфеты \"\"Рахат\"\", 1 кг\",\"1 500.5\"\n"
         "2, Чай ,10",
         ',',
         {{2, "1", "Конфеты \"Рахат\", 1 кг", 15'005'000}, {3, "2", "Чай", 100'000}},
         {}},
        {"line breaks inside quotes count for the lines after them",
         "name;price\r\n"
         "\"Шоколад\r\nмолочный\";100\r\n"
         "\"Три\nстроки\nтут\";дорого\r\n"
         "Сок;50\r\n",
         ';',
         {{2, "", "Шоколад\r\nмолочный", 1'000'000}, {7, "", "Сок", 500'000}},
         {{4, P::BadPrice}}},
        {"prices with a decimal comma and thousands blanks",
         "name;price\n"
         "a;1 500,50\nb;0,1234\nc;1\xC2\xA0"
         "000\nd;7.\ne;.5\nf;0\n"
         "g;-5\nh;1,23456\ni;12,5,0\nj;abc\nk;\nl;1  500\nm;1 500,5 0\n",
         ';',
         {{2, "", "a", 15'005'000},
          {3, "", "b", 1'234},
          {4, "", "c", 10'000'000},
          {5, "", "d", 70'000},
          {6, "", "e", 5'000},
          {7, "", "f", 0}},
         {{8, P::BadPrice},
          {9, P::BadPrice},
          {10, P::BadPrice},
          {11, P::BadPrice},
          {12, P::BadPrice},
          {13, P::BadPrice},
          {14, P::BadPrice}}},
        {"optional columns, their defaults, an unknown column",
         "barcode;name;price;section;unit;vat;product_id;marking;comment\n"
         "1;a;1;;;;;;x\n"
         "2;b;1;32;6;12 %;ID-2;yes;\n"
         "3;c;1;7;006;0;;Да\n"
         "4;d;1;1;5114;;;NO\n"
         "5;e;1;1;21;;;1\n",
         ';',
         {{2, "1", "a", 10'000},
          {3, "2", "b", 10'000, 32, "006", 12, "ID-2", true},
          {4, "3", "c", 10'000, 7, "006", 0, "", true},
          {5, "4", "d", 10'000, 1, "5114"},
          {6, "5", "e", 10'000, 1, "021", vat::kNone, "", true}},
         {}},
        {"bad rows are skipped by line",
         "barcode;name;price;section;unit;vat;marking\n"
         "1;a;1;0;;;\n"
         "2;b;1;33;;;\n"
         "3;c;1;x;;;\n"
         "4;d;1;;999;;\n"
         "5;e;1;;;7;\n"
         "6;f;1;;;;maybe\n"
         "4,87001E+12;g;1;;;;\n"
         "8;;1;;;;\n"
         "9;ok;1;;;;\n"
         "9;again;1;;;;\n"
         "\"10\"x;h;1;;;;\n"
         "11;last;2;;;;\n",
         ';',
         {{10, "9", "ok", 10'000}, {13, "11", "last", 20'000}},
         {{2, P::BadSection},
          {3, P::BadSection},
          {4, P::BadSection},
          {5, P::BadUnit},
          {6, P::BadVat},
          {7, P::BadMarking},
          {8, P::BadBarcode},
          {9, P::EmptyName},
          {11, P::RepeatedBarcode},
          {12, P::Malformed}}},
        {"a quote left open costs only its own row",
         "name;price\nA;1\n\"B;2\nC;3\n",
         ';',
         {{2, "", "A", 10'000}, {4, "", "C", 30'000}},
         {{3, P::Malformed}}},
        {"blank lines and rows of separators are not rows",
         "\r\nname;price\r\n\r\n;;\r\nA;1\r\n   \r\n",
         ';',
         {{5, "", "A", 10'000}},
         {}},
        {"old line ends of a lone CR",
         "name;price\rA;1\rB;2",
         ';',
         {{2, "", "A", 10'000}, {3, "", "B", 20'000}},
         {}},
    };
    // The separator is found from the header; every case here has to read without a file problem.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GoodsCsv csv = ReadGoodsCsv(c.bytes);
        ASSERT_EQ(csv.problem, CsvFileProblem::None) << csv.problemDetail;
        EXPECT_EQ(csv.separator, c.separator);
        ExpectRows(csv, c.rows);
        EXPECT_EQ(csv.skipped, c.skipped);
    }
}

// MissingColumn and RepeatedColumn name the column in the detail, and column names are compared
// without case (name and Name clash). Any file problem leaves the rows empty.
TEST(GoodsCsvReader, refusesAFileItCannotRead) {
    const struct {
        const char* what;
        std::string bytes;
        CsvFileProblem problem;
        std::string detail;
    } cases[] = {
        {"no name", "barcode;price\r\n1;1\r\n", CsvFileProblem::MissingColumn, "name"},
        {"no price", "barcode;name\r\n1;a\r\n", CsvFileProblem::MissingColumn, "price"},
        {"no price, commas", "barcode,name,unit\n", CsvFileProblem::MissingColumn, "price"},
        {"a column twice", "name,price,Name\n", CsvFileProblem::RepeatedColumn, "name"},
        {"empty", "", CsvFileProblem::NoHeader, ""},
        {"blank lines after a BOM", "\xEF\xBB\xBF\r\n \r\n", CsvFileProblem::NoHeader, ""},
        {"Windows-1251", "name;price\r\n\xCC\xEE\xEB\xEE\xEA\xEE;1\r\n", CsvFileProblem::NotUtf8,
         ""},
        {"UTF-16", std::string("\xFF\xFEn\0a\0m\0e\0", 10), CsvFileProblem::Binary, ""},
    };
    for (const auto& c : cases) {
        const GoodsCsv csv = ReadGoodsCsv(c.bytes);
        EXPECT_EQ(csv.problem, c.problem) << c.what;
        EXPECT_EQ(csv.problemDetail, c.detail) << c.what;
        EXPECT_TRUE(csv.rows.empty()) << c.what;
    }
}

class GoodsCsvTest : public test::StoreFixture {
protected:
    GoodsCatalog goods() { return GoodsCatalog(db()); }
};

// A folder is NotRegularFile. ImportGoods throws invalid_argument for a read that has a file
// problem instead of importing nothing.
TEST_F(GoodsCsvTest, fileThatCannotBeOpenedIsRefused) {
    EXPECT_EQ(ReadGoodsCsvFile(folder() / "absent.csv").problem, CsvFileProblem::CannotRead);
    EXPECT_EQ(ReadGoodsCsvFile(folder()).problem, CsvFileProblem::NotRegularFile);
    GoodsCatalog catalog(db());
    EXPECT_THROW(ImportGoods(catalog, ReadGoodsCsv("")), std::invalid_argument);
}

// The second file updates barcode 100 and adds 300 and a second Пакет, since a row without a
// barcode has nothing to match on. The row for 200 is skipped for its negative price, so 200 keeps
// 300. Columns missing from the file keep their stored values. The catalog ends with 3 + 2 = 5
// goods.
TEST_F(GoodsCsvTest, reimportUpdatesByBarcodeAndAddsTheRest) {
    GoodsCatalog catalog(db());
    const GoodsImport first =
        ImportGoods(catalog, ReadGoodsCsv("barcode;name;price;section;unit;vat\r\n"
                                          "100;Чай;500;4;116;12\r\n"
                                          "200;Сахар;300;4;116;\r\n"
                                          ";Пакет;10;;;\r\n"));
    EXPECT_EQ(first.added, 3);
    EXPECT_EQ(first.updated, 0);

    // A price list: barcode, name and price only.
    const GoodsImport second = ImportGoods(catalog, ReadGoodsCsv("Barcode;Name;Price\r\n"
                                                                 "100;Чай чёрный;550\r\n"
                                                                 "300;Соль;90\r\n"
                                                                 "200;Сахар;-1\r\n"
                                                                 ";Пакет;10\r\n"));
    EXPECT_EQ(second.added, 2);
    EXPECT_EQ(second.updated, 1);
    EXPECT_EQ(second.skipped, (std::vector<SkippedRow>{{4, P::BadPrice}}));

    const Good tea = *catalog.FindByBarcode("100");
    EXPECT_EQ(tea.name, "Чай чёрный");
    EXPECT_EQ(tea.priceUnits, 5'500'000);
    EXPECT_EQ(tea.section, 4);  // not in the second file: kept
    EXPECT_EQ(tea.unitCode, "116");
    EXPECT_EQ(tea.vat, 12);
    EXPECT_EQ(catalog.FindByBarcode("200")->priceUnits, 3'000'000);
    EXPECT_EQ(catalog.Count(), 5);  // the barcode-less Пакет twice
}

// The vat column on the import's day: a rate in force stays, the former standard rate becomes
// the standard rate of the day and is counted, another rate no longer in force is refused.
TEST(GoodsCsvVat, ratesMeanWhatTheyMeanOnTheImportsDay) {
    const std::string file =
        "name;price;vat\n"
        "a;1;16\n"
        "b;1;12\n"
        "c;1;10 %\n"
        "d;1;5%\n"
        "e;1;0\n"
        "f;1;\n"
        "g;1;12%\n"
        "h;1;7\n"
        "i;1;16.0\n";
    const struct {
        vat::Day day;
        std::vector<int> rates;  // of the rows a..g kept, in order
        int toStandard;
        std::vector<SkippedRow> skipped;
    } cases[] = {
        {{2025, 12, 31},
         {12, 0, vat::kNone, 12},
         0,
         {{2, P::BadVat}, {4, P::BadVat}, {5, P::BadVat}, {9, P::BadVat}, {10, P::BadVat}}},
        {{2026, 1, 1}, {16, 16, 10, 5, 0, vat::kNone, 16}, 2, {{9, P::BadVat}, {10, P::BadVat}}},
        {{2026, 12, 31}, {16, 16, 10, 5, 0, vat::kNone, 16}, 2, {{9, P::BadVat}, {10, P::BadVat}}},
        {{2027, 1, 1},
         {16, 16, 10, 0, vat::kNone, 16},
         2,
         {{5, P::BadVat}, {9, P::BadVat}, {10, P::BadVat}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day.year) + "-" + std::to_string(c.day.month));
        GoodsCsv csv = ReadGoodsCsv(file);
        TakeRatesOfDay(csv, c.day);
        std::vector<int> rates;
        for (const CsvRow& row : csv.rows) rates.push_back(row.good.vat);
        EXPECT_EQ(rates, c.rates);
        EXPECT_EQ(csv.vatToStandard, c.toStandard);
        EXPECT_EQ(csv.skipped, c.skipped);
    }
}

// The count of rates moved to the standard one carries from the read into the import's result, and
// the stored rate is the new one.
TEST_F(GoodsCsvTest, importReportsTheRowsReadAtTheStandardRate) {
    GoodsCatalog catalog(db());
    GoodsCsv csv = ReadGoodsCsv("barcode;name;price;vat\n1;Чай;500;12\n2;Кофе;900;16\n");
    TakeRatesOfDay(csv, {2026, 3, 2});
    const GoodsImport imported = ImportGoods(catalog, csv);
    EXPECT_EQ(imported.added, 2);
    EXPECT_EQ(imported.vatToStandard, 1);
    EXPECT_EQ(catalog.FindByBarcode("1")->vat, 16);
}

// A write that fails half-way (here a trigger refuses one row) leaves the catalog as it was.
TEST_F(GoodsCsvTest, failedWriteImportsNothing) {
    // The trigger is added through a separate connection and aborts the row named "boom" (row
    // 400). The import throws StoreError. The catalog keeps one good, and it keeps barcode 1's old
    // price even though the file's first row would have updated it.
    GoodsCatalog catalog(db());
    Good tea;
    tea.barcode = "1";
    tea.name = "Чай";
    tea.priceUnits = 10'000;
    ASSERT_TRUE(catalog.Add(tea).ok());
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER refuse BEFORE INSERT ON goods "
                               "WHEN NEW.name = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    std::string file = "barcode;name;price\n1;Чай;999\n";
    for (int i = 2; i < 500; ++i)
        file += std::to_string(i) + ";" + (i == 400 ? "boom" : "Товар") + ";1\n";

    EXPECT_THROW(ImportGoods(catalog, ReadGoodsCsv(file)), StoreError);
    EXPECT_EQ(catalog.Count(), 1);
    EXPECT_EQ(catalog.FindByBarcode("1")->priceUnits, 10'000);
}

// Prices are written with at least two decimals (15'005'000 → 1500.50, 1'234 → 0.1234). A cell is
// quoted, with its inner quotes doubled, when it holds a quote, the separator or a line break, or
// when it starts with a blank. "ID 1" needs no quotes. Empty fields are written as the reader's
// defaults.
TEST(GoodsCsvWriter, writesBomSemicolonsCrLfAndQuotesWhatNeedsIt) {
    Good a;
    a.barcode = "4870001";
    a.name = "Конфеты \"Рахат\"; 1 кг";
    a.priceUnits = 15'005'000;
    a.section = 2;
    a.unitCode = "006";
    a.vat = 16;
    a.productId = "ID 1";
    a.markingRequired = true;
    Good b;
    b.name = " Чай\nзелёный";
    b.priceUnits = 1'234;
    EXPECT_EQ(WriteGoodsCsv({a, b}),
              "\xEF\xBB\xBF"
              "barcode;name;price;section;unit;vat;product_id;marking\r\n"
              "4870001;\"Конфеты \"\"Рахат\"\"; 1 кг\";1500.50;2;006;16;ID 1;1\r\n"
              ";\" Чай\nзелёный\";0.1234;1;796;;;0\r\n");
}

// The rows cover separators, quotes and CR LF inside cells, two barcode-less goods with the same
// name, and a price of 10'000'000'000. Ids differ between the two databases, so they are zeroed
// before the catalogs are compared.
TEST_F(GoodsCsvTest, exportThenImportGivesTheSameCatalog) {
    const struct {
        const char* barcode;
        const char* name;
        std::int64_t price;
        int section;
        const char* unit;
        int vat;
        const char* productId;
        bool marking;
    } catalogRows[] = {
        {"4870001234567", "Қымыз «Сарыарқа» 0,5 л", 1'234'5678, 32, "112", 16, "KZ-1", true},
        {"", "Пакет; большой", 500, 1, "796", vat::kNone, "", false},
        {"", "Пакет; большой", 700, 1, "796", 0, "", false},
        {"  ", "Строка\r\nвторая \"в кавычках\"", 0, 5, "006", 5, "a,b", false},
        {"ABC-1", "Ірімшік", 10'000'000'000, 3, "5114", 10, ";", true},
    };
    GoodsCatalog source(db());
    for (const auto& r : catalogRows) {
        Good g;
        g.barcode = r.barcode;
        g.name = r.name;
        g.priceUnits = r.price;
        g.section = r.section;
        g.unitCode = r.unit;
        g.vat = r.vat;
        g.productId = r.productId;
        g.markingRequired = r.marking;
        ASSERT_TRUE(source.Add(g).ok()) << r.name;
    }
    const auto file = folder() / "goods.csv";
    ExportGoodsCsvFile(source, file);

    OpenResult other = LocalDatabase::Open(folder() / "other" / "tellary.db");
    ASSERT_TRUE(other.database);
    GoodsCatalog target(other.database);
    const GoodsImport imported = ImportGoods(target, ReadGoodsCsvFile(file));
    EXPECT_EQ(imported.added, 5);
    EXPECT_TRUE(imported.skipped.empty());

    auto withoutIds = [](std::vector<Good> goods) {
        for (Good& g : goods) g.id = 0;
        return goods;
    };
    EXPECT_EQ(withoutIds(target.All()), withoutIds(source.All()));
}

// Names a spreadsheet would run as formulas are written so that it shows them as text, and come
// back from the file as they were.
TEST_F(GoodsCsvTest, formulaLikeNamesAreDisarmedAndComeBackTheSame) {
    // A cell starting with =, +, - or @ is written with a leading apostrophe, and one already
    // starting with an apostrophe before such a character gets one more. An apostrophe before
    // other text is left alone. The reader removes exactly what was added. The product id "-1" is
    // disarmed as well.
    const struct {
        const char* name;
        const char* written;  // the name's cell as the file holds it
    } cases[] = {
        {"=HYPERLINK(\"http://x\";\"Скидка\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"Скидка\"\")\""},
        {"+7 701 000 00 00", "'+7 701 000 00 00"},
        {"-5% Сүт", "'-5% Сүт"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"'=already quoted", "''=already quoted"},
        {"'apostrophe first", "'apostrophe first"},
        {"Обычное = название", "Обычное = название"},
    };
    GoodsCatalog source(db());
    for (const auto& c : cases) {
        Good g;
        g.name = c.name;
        g.productId = c.name[0] == '-' ? "-1" : "";
        ASSERT_TRUE(source.Add(g).ok()) << c.name;
    }
    const auto file = folder() / "goods.csv";
    ExportGoodsCsvFile(source, file);
    const std::string bytes = ReadFile(file);
    for (const auto& c : cases)
        EXPECT_NE(bytes.find(std::string(";") + c.written + ";"), std::string::npos) << c.written;
    EXPECT_NE(bytes.find(";'-1;"), std::string::npos) << "the product id too";
    // The export goes through a temporary file, which must not remain in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << "the temporary file is gone";

    OpenResult other = LocalDatabase::Open(folder() / "other" / "tellary.db");
    ASSERT_TRUE(other.database);
    GoodsCatalog target(other.database);
    ImportGoods(target, ReadGoodsCsvFile(file));
    auto names = [](const std::vector<Good>& goods) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Good& g : goods) out.emplace_back(g.name, g.productId);
        return out;
    };
    EXPECT_EQ(names(target.All()), names(source.All()));
}

// What a file from outside may not hold: the row is skipped and named, the rest goes in.
TEST(GoodsCsvReader, refusesControlCharactersAndOverlongCells) {
    const std::string longName(kMaxCsvFieldBytes + 1, 'a');
    const GoodsCsv csv = ReadGoodsCsv(
        "barcode;name;price\n"
        "1;Чай\x1B[31m;10\n"
        "2;Таб\tуляция;10\n"
        "3;C1 \xC2\x85 control;10\n"
        "4;" +
        longName +
        ";10\n"
        "5;\"Две\nстроки\";10\n"
        "6;Хлеб;10\n");
    EXPECT_EQ(csv.skipped, (std::vector<SkippedRow>{{2, P::ControlCharacter},
                                                    {3, P::ControlCharacter},
                                                    {4, P::ControlCharacter},
                                                    {5, P::FieldTooLong}}));
    ExpectRows(csv, {{6, "5", "Две\nстроки", 100'000}, {8, "6", "Хлеб", 100'000}});
}

// A NUL byte makes the file Binary. The size bound is checked from the file's size before reading.
// Pipes and devices are refused before any read.
TEST_F(GoodsCsvTest, refusesFilesThatAreNotPlainTextTables) {
    // A NUL anywhere: a binary file, or UTF-16 from a spreadsheet.
    EXPECT_EQ(ReadGoodsCsv(std::string("name;price\n\0a;1\n", 16)).problem, CsvFileProblem::Binary);
    const auto utf16 = folder() / "utf16.csv";
    WriteFile(utf16, std::string("\xFF\xFEn\0a\0m\0e\0", 10));
    EXPECT_EQ(ReadGoodsCsvFile(utf16).problem, CsvFileProblem::Binary);
    // Larger than the bound, told by its size before a byte is read (a sparse file here).
    const auto huge = folder() / "huge.csv";
    WriteFile(huge, "name;price\n");
    std::filesystem::resize_file(huge, kMaxCsvBytes + 1);
    EXPECT_EQ(ReadGoodsCsvFile(huge).problem, CsvFileProblem::TooLarge);
    // A pipe named like a table would block a reader for good.
    const auto fifo = folder() / "pipe.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadGoodsCsvFile(fifo).problem, CsvFileProblem::NotRegularFile);
    EXPECT_EQ(ReadGoodsCsvFile("/dev/zero").problem, CsvFileProblem::NotRegularFile);
}

// A barcode is compared as the catalog keeps it, so the file's own duplicates are found
// however the spreadsheet padded them.
TEST(GoodsCsvReader, barcodesAreNormalisedOnceBeforeDuplicatesAreFound) {
    const GoodsCsv csv = ReadGoodsCsv(
        "barcode;name;price\n"
        "4870001;Чай;10\n"
        "\" 4870001\";Чай 2;10\n"
        "4870001\xC2\xA0;Чай 3;10\n"
        "\"4870001\n\";Чай 5;10\n"
        "'4870002;Чай 4;10\n");
    EXPECT_EQ(csv.skipped,
              (std::vector<SkippedRow>{
                  {3, P::RepeatedBarcode}, {4, P::RepeatedBarcode}, {5, P::RepeatedBarcode}}));
    ASSERT_EQ(csv.rows.size(), 2u);
    EXPECT_EQ(csv.rows[1].good.barcode, "'4870002") << "an apostrophe that disarms nothing stays";
}

// A large file goes in batches, so a failure part of the way keeps what went before and says
// how many that were.
TEST_F(GoodsCsvTest, importInterruptedPartOfTheWayReportsWhatItWrote) {
    // The failing row lies in the second batch, so the first batch stays committed. The result
    // counts it as added and carries the database's message in `interruption`, without throwing.
    GoodsCatalog catalog(db());
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER refuse BEFORE INSERT ON goods "
                               "WHEN NEW.name = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    const int batch = static_cast<int>(GoodsCatalog::kImportBatch);
    std::string file = "barcode;name;price\n";
    for (int i = 1; i <= batch + 10; ++i)
        file += std::to_string(i) + ";" + (i == batch + 5 ? "boom" : "Товар") + ";1\n";

    const GoodsImport r = ImportGoods(catalog, ReadGoodsCsv(file));
    EXPECT_EQ(r.added, batch);
    EXPECT_NE(r.interruption.find("refused"), std::string::npos) << r.interruption;
    EXPECT_EQ(catalog.Count(), batch);
}

}  // namespace
