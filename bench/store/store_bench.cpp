// The local database at the sizes a busy shop reaches: a journal of 100,000 documents (reply
// bodies of about 1.5 KB each) and a catalog of 10,000 goods. Each measured call is paired with
// its floor, the same work done by bare SQLite on the same file in the same run (a prepared
// statement on a raw connection), so the ratio shows what the store adds; the absolute times are
// the ones the window feels (a page under 100 ms, a search keystroke under 50 ms, a barcode
// under 16 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pair_ratio.h"
#include "store/goods.h"
#include "store/goods_csv.h"
#include "store/journal.h"

namespace {

using namespace tellary;
using namespace tellary::store;

// The build stores documents only in full batches of 10,000, so this must stay a multiple of
// 10,000 for every document to reach the journal.
constexpr int kDocuments = 100'000;
// Goods get barcodes 4870000000000 + i for i from 0 to kGoods - 1, and the barcode benchmarks draw
// from exactly that range.
constexpr int kGoods = 10'000;
// Cash box ids run from 1000 to 1019, so the cashier benchmarks' 1003 and 1007 have documents and
// 999 has none.
constexpr int kCashBoxes = 20;
// The first-page floor asks for kPage + 1 rows (LIMIT 51), so changing this means changing that
// query too.
constexpr int kPage = 50;
// In exactly one document, the oldest: a search for it reads the whole journal.
constexpr const char* kRareName = "Зәйтүн майы Ғажайып";

// A 64-bit linear congruential generator with a fixed seed, so every run builds the same journal
// and draws the same ids and barcodes.
class Random {
public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting by 33 keeps the high 31 bits, so next() is always below 2^31.
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // n must be positive: zero divides by zero. For example, below(100) is next() % 100, from 0 to
    // 99.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_ = 42;
};

// 20 kinds × 10 brands × 5 sizes give exactly 1000 names, built once on the first call. Callers
// index with below(1000) and i % 1000, so that count must hold. Sizes vary fastest: name 0 is
// "Молоко «Простоквашино» 0,5 л" and name 1 is the same with "1 л".
const std::vector<std::string>& ProductNames() {
    static const std::vector<std::string> names = [] {
        const char* kinds[] = {"Молоко", "Кефир", "Хлеб", "Сүт",  "Қымыз",   "Шұбат",  "Ірімшік",
                               "Айран",  "Сахар", "Чай",  "Кофе", "Масло",   "Сыр",    "Колбаса",
                               "Нан",    "Құрт",  "Вода", "Сок",  "Печенье", "Конфеты"};
        const char* brands[] = {"Простоквашино", "Food Master", "Адал",    "Әсем", "Байтақ",
                                "Қазақстан",     "Домик",       "Золотое", "Өнім", "Ұлы Дала"};
        const char* sizes[] = {"0,5 л", "1 л", "250 г", "500 г", "1 кг"};
        std::vector<std::string> out;
        for (const char* k : kinds)
            for (const char* b : brands)
                for (const char* s : sizes) out.push_back(std::string(k) + " «" + b + "» " + s);
        return out;
    }();
    return names;
}

// n is the document number, from 1. Document 1 skips the roll, so it is always a receipt, and its
// first position carries kRareName.
JournalEntry MakeDocument(Random& random, int n) {
    JournalEntry e;
    const int roll = n == 1 ? 0 : random.below(100);
    // Rolls 0–91 give receipts (92%), 92–94 X reports, 95–96 Z reports, 97–98 deposits and 99 a
    // withdrawal.
    e.kind = roll < 92   ? DocumentKind::Receipt
             : roll < 95 ? DocumentKind::XReport
             : roll < 97 ? DocumentKind::ZReport
             : roll < 99 ? DocumentKind::Deposit
                         : DocumentKind::Withdrawal;
    // This gives ids 1000 to 1019, and from them OFD ids 6000 to 6019.
    e.kkmId = 1000 + random.below(kCashBoxes);
    e.kkmOfdId = 5000 + e.kkmId;
    e.kkmName = "Касса " + std::to_string(e.kkmId);
    // There are 300 documents per shift: n from 1 to 299 is shift 1, and n = 300 starts shift 2.
    e.shiftNumber = 1 + n / 300;
    e.documentNumber = n;
    e.fiscalSign = std::to_string(3'000'000'000LL + random.next());
    // Each document is three minutes (180,000 ms) after the previous one, counted from a fixed
    // day.
    e.dateTime = DateTime{MakeDateTime(2025, 1, 1).ms + std::int64_t{n} * 180'000};
    // Totals are multiples of 100, from 0 to 499,999,900 units.
    e.totalUnits = std::int64_t{random.below(5'000'000)} * 100;
    e.operatorName = "Кассир " + std::to_string(random.below(8));
    // The reply is shaped like a JSON reply with CRLF line breaks; only receipts get positions in
    // it.
    std::string body = "{\r\n  \"Data\": {\r\n    \"DocumentNumber\": " + std::to_string(n) +
                       ",\r\n    \"Positions\": [";
    if (e.kind == DocumentKind::Receipt) {
        // This draws an operation value from 1 to 4.
        e.operation = static_cast<TicketOperation>(1 + random.below(4));
        const int positions = 1 + random.below(8);
        for (int p = 0; p < positions; ++p) {
            // The rare name appears only here. Every other position takes one of the 1000
            // generated names, none of which contains it.
            const std::string& name =
                n == 1 && p == 0 ? std::string(kRareName)
                                 : ProductNames()[static_cast<std::size_t>(random.below(1000))];
            e.positionNames.push_back(name);
            body += "\r\n      {\"Name\": \"" + name + "\", \"Count\": 1, \"Price\": 150.5}";
        }
    }
    body += "\r\n    ]\r\n  }\r\n}";
    // The body is padded with spaces to at least 1500 bytes; a longer body keeps its length.
    // Cyrillic letters take two bytes each in UTF-8.
    body.resize(std::max<std::size_t>(body.size(), 1500), ' ');
    e.reply = body;
    e.request = "{\"Command\": \"TradeOperation\", \"Number\": " + std::to_string(n) + "}";
    return e;
}

// A raw connection to the same file for the floors.
class Raw {
public:
    // Every connection, the floors' included, runs with synchronous=FULL. A failed open throws.
    explicit Raw(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("raw open");
        exec("PRAGMA synchronous=FULL");
    }
    // Statements are finalized before the close, because SQLite refuses to close a connection that
    // still has unfinalized statements.
    ~Raw() {
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    // The statement stays owned by this Raw until it is destroyed, so statements prepared by each
    // run of a benchmark pile up until then.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        statements_.push_back(s);
        return s;
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // Steps through every row, reading each column as the store would.
    static int Drain(sqlite3_stmt* s) {
        // Every column is read as text so that its value is converted the way a reader would need
        // it. The reset lets the same statement run again in the next iteration, and any bound
        // parameters stay bound.
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_reset(s);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// Row i gets a unique name, because of the " №i" suffix, and a comma-decimal price. Every third
// row has vat 12; the others leave it empty. For example, i = 3 gives barcode 4870000000003, price
// 103,50, section 4 and vat 12.
std::string GoodsCsvText() {
    std::string csv = "barcode;name;price;section;unit;vat;product_id\r\n";
    for (int i = 0; i < kGoods; ++i) {
        const std::string& name = ProductNames()[static_cast<std::size_t>(i % 1000)];
        csv += std::to_string(4'870'000'000'000LL + i) + ";\"" + name + " №" + std::to_string(i) +
               "\";" + std::to_string(100 + i % 5000) + ",50;" + std::to_string(1 + i % 32) +
               ";796;" + (i % 3 == 0 ? "12" : "") + ";\r\n";
    }
    return csv;
}

// The data every benchmark reads, made once per run in a temporary folder.
struct Data {
    std::filesystem::path folder;
    std::shared_ptr<LocalDatabase> db;
    std::unique_ptr<Raw> raw;
    std::string csv;
    double buildSeconds = 0;

    // The folder name carries the process id, and leftovers from an earlier run with the same id
    // are removed first. buildSeconds covers the journal and the goods import, but not the raw
    // connection.
    Data() {
        folder = std::filesystem::temp_directory_path() /
                 ("tellary-store-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        const auto start = std::chrono::steady_clock::now();
        // A failed open leaves database empty, which the next line turns into an exception.
        db = LocalDatabase::Open(folder / "tellary.db").database;
        if (!db) throw std::runtime_error("cannot open the benchmark database");
        Journal journal(db);
        Random random;
        std::vector<JournalEntry> batch;
        for (int n = 1; n <= kDocuments; ++n) {
            batch.push_back(MakeDocument(random, n));
            if (batch.size() == 10'000) {
                journal.StoreAll(batch);
                batch.clear();
            }
        }
        csv = GoodsCsvText();
        GoodsCatalog goods(db);
        ImportGoods(goods, ReadGoodsCsv(csv));
        buildSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The raw connection is opened only after the build, so the floors read the finished file.
        raw = std::make_unique<Raw>(folder / "tellary.db");
    }
    // Both connections are closed before their folder is deleted.
    ~Data() {
        raw.reset();
        db.reset();
        std::filesystem::remove_all(folder);
    }
};

// The data is built on the first call, which main makes before any benchmark runs, so no
// benchmark's time includes the build.
Data& TheData() {
    static Data data;
    return data;
}

// Journal

void BM_JournalFirstPage(benchmark::State& state) {
    Journal journal(TheData().db);
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({}, 0, kPage));
}

void BM_JournalFirstPage_Floor(benchmark::State& state) {
    // This is the page's columns read without the store, over the newest 51 rows by id.
    sqlite3_stmt* s = TheData().raw->prepare(
        "SELECT id, kind, kkm_ofd_id, kkm_name, shift_number, document_number, fiscal_sign, "
        "date_time_ms, total, operator_name, operation, without_reply FROM journal "
        "ORDER BY id DESC LIMIT 51");
    for (auto _ : state) benchmark::DoNotOptimize(Raw::Drain(s));
}

void BM_JournalNextPageDeep(benchmark::State& state) {
    Journal journal(TheData().db);
    // The middle id, 50,000, is passed where the deep search passes the last id of the previous
    // page.
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({}, kDocuments / 2, kPage));
}

void BM_JournalSearchCommon(benchmark::State& state) {
    Journal journal(TheData().db);
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({.search = "қымыз"}, 0, kPage));
}

void BM_JournalSearchRare(benchmark::State& state) {
    Journal journal(TheData().db);
    JournalPage page;
    // Only the last iteration's page is checked. The term differs in case from kRareName, yet
    // exactly one item is required.
    for (auto _ : state) page = journal.Page({.search = "ЗӘЙТҮН"}, 0, kPage);
    if (page.items.size() != 1) state.SkipWithError("the rare document was not found");
}

void BM_JournalSearchAbsent(benchmark::State& state) {
    Journal journal(TheData().db);
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.Page({.search = "нет такого товара"}, 0, kPage));
}

// Digits are in every document (numbers, totals): an index piece of little help.
void BM_JournalSearchNumber(benchmark::State& state) {
    Journal journal(TheData().db);
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({.search = "54321"}, 0, kPage));
}

// Two letters are too short for the index: the search column of every document is read.
void BM_JournalSearchShortRare(benchmark::State& state) {
    Journal journal(TheData().db);
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({.search = "ъъ"}, 0, kPage));
}

// The page after 2,000 matches of a common term.
void BM_JournalSearchCommonDeep(benchmark::State& state) {
    Journal journal(TheData().db);
    std::int64_t before = 0;
    for (int i = 0; i < 40; ++i)
        before = journal.Page({.search = "қымыз"}, before, kPage).items.back().id;
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({.search = "қымыз"}, before, kPage));
}

void BM_JournalSearchSum(benchmark::State& state) {
    Journal journal(TheData().db);
    // A comma-decimal amount.
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page({.search = "1234,5"}, 0, kPage));
}

// The whole search column read by bare SQLite, not yet searched: what any search that has to
// look at every document costs.
void BM_JournalSearch_Floor(benchmark::State& state) {
    sqlite3_stmt* s =
        TheData().raw->prepare("SELECT sum(length(CAST(search AS BLOB))) FROM journal_search");
    for (auto _ : state) benchmark::DoNotOptimize(Raw::Drain(s));
}

void BM_JournalCashierPage(benchmark::State& state) {
    Journal journal(TheData().db);
    const JournalFilter f{.cashBoxes = std::vector<std::int64_t>{1003, 1007}};
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page(f, 0, kPage));
}

// A cashier whose cash box has no document yet among the 100,000.
void BM_JournalCashierEmptyBox(benchmark::State& state) {
    Journal journal(TheData().db);
    // 999 is below the 1000 to 1019 range of generated cash boxes.
    const JournalFilter f{.cashBoxes = std::vector<std::int64_t>{999}};
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page(f, 0, kPage));
}

void BM_JournalCashierSearchCommon(benchmark::State& state) {
    Journal journal(TheData().db);
    const JournalFilter f{.search = "қымыз", .cashBoxes = std::vector<std::int64_t>{1003}};
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page(f, 0, kPage));
}

void BM_JournalCashierSearchRare(benchmark::State& state) {
    Journal journal(TheData().db);
    const JournalFilter f{.search = "зәйтүн", .cashBoxes = std::vector<std::int64_t>{1003}};
    for (auto _ : state) benchmark::DoNotOptimize(journal.Page(f, 0, kPage));
}

void BM_JournalGet(benchmark::State& state) {
    Journal journal(TheData().db);
    Random random;
    // Ids 1 to 100,000, drawn in the same order every run.
    for (auto _ : state) benchmark::DoNotOptimize(journal.Get(1 + random.below(kDocuments)));
}

// One document written and synced to disk before the call returns.
void BM_JournalStore(benchmark::State& state) {
    Journal journal(TheData().db);
    Random random;
    // The entry is numbered past the built journal. It is stored again in every iteration, so the
    // journal grows by one row per iteration.
    const JournalEntry e = MakeDocument(random, kDocuments + 1);
    for (auto _ : state) benchmark::DoNotOptimize(journal.Store(e));
}

// A bare synced commit of a row of the same size in a WAL file of its own: the disk's part.
void BM_JournalStore_Floor(benchmark::State& state) {
    // A file of its own keeps the floor's WAL apart from the store's file. The file sits in the
    // data folder, so it is removed with it.
    Raw raw(TheData().folder / "floor.db");
    raw.exec("PRAGMA journal_mode=WAL");
    // IF NOT EXISTS lets the table survive the framework calling this function more than once.
    raw.exec("CREATE TABLE IF NOT EXISTS rows(id INTEGER PRIMARY KEY, body BLOB)");
    // 1700 bytes is the size used for one stored document's row.
    sqlite3_stmt* s = raw.prepare("INSERT INTO rows(body) VALUES (zeroblob(1700))");
    for (auto _ : state) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
}

// Goods

void BM_GoodsFindByBarcode(benchmark::State& state) {
    GoodsCatalog goods(TheData().db);
    Random random;
    for (auto _ : state) {
        const auto g =
            goods.FindByBarcode(std::to_string(4'870'000'000'000LL + random.below(kGoods)));
        // Every drawn barcode is one of the generated ones, so a miss is reported as an error.
        if (!g) state.SkipWithError("barcode not found");
        benchmark::DoNotOptimize(g);
    }
}

void BM_GoodsFindByBarcode_Floor(benchmark::State& state) {
    sqlite3_stmt* s = TheData().raw->prepare(
        "SELECT id, barcode, name, price, section, unit_code, vat, product_id, marking "
        "FROM goods WHERE id = ?1");
    Random random;
    for (auto _ : state) {
        // The floor looks goods up by id from 1 to kGoods, not by barcode.
        sqlite3_bind_int64(s, 1, 1 + random.below(kGoods));
        benchmark::DoNotOptimize(Raw::Drain(s));
    }
}

void BM_GoodsSearchCommon(benchmark::State& state) {
    GoodsCatalog goods(TheData().db);
    for (auto _ : state) benchmark::DoNotOptimize(goods.Search("МОЛОКО", kPage));
}

void BM_GoodsSearchRare(benchmark::State& state) {
    GoodsCatalog goods(TheData().db);
    // Only row 9999's name contains "№9999", because no row number reaches 99990.
    for (auto _ : state) benchmark::DoNotOptimize(goods.Search("№9999", kPage));
}

// The same for the goods.
void BM_GoodsSearch_Floor(benchmark::State& state) {
    sqlite3_stmt* s = TheData().raw->prepare("SELECT sum(length(CAST(search AS BLOB))) FROM goods");
    for (auto _ : state) benchmark::DoNotOptimize(Raw::Drain(s));
}

void BM_GoodsAll(benchmark::State& state) {
    GoodsCatalog goods(TheData().db);
    for (auto _ : state) benchmark::DoNotOptimize(goods.All());
}

void BM_GoodsCsvRead10k(benchmark::State& state) {
    const std::string& csv = TheData().csv;
    // This only parses the CSV text; no database is touched.
    for (auto _ : state) benchmark::DoNotOptimize(ReadGoodsCsv(csv));
}

// Read and import 10,000 rows into an empty catalog of a fresh database (made, and closed
// afterwards, outside the timing).
void BM_GoodsCsvImport10k(benchmark::State& state) {
    const std::string& csv = TheData().csv;
    const auto folder = TheData().folder / "import";
    std::shared_ptr<LocalDatabase> db;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's database is closed before its folder is removed. The last one
        // is closed when the function returns.
        db.reset();
        std::filesystem::remove_all(folder);
        db = LocalDatabase::Open(folder / "tellary.db").database;
        GoodsCatalog goods(db);
        state.ResumeTiming();
        const GoodsImport r = ImportGoods(goods, ReadGoodsCsv(csv));
        // Every row of an empty catalog must count as added.
        if (r.added != kGoods) state.SkipWithError("not every row was imported");
    }
}

// The same rows inserted by bare SQLite in one transaction, without reading the file.
void BM_GoodsCsvImport10k_Floor(benchmark::State& state) {
    const auto folder = TheData().folder / "import-floor";
    std::unique_ptr<Raw> raw;
    for (auto _ : state) {
        state.PauseTiming();
        raw.reset();
        std::filesystem::remove_all(folder);
        // This runs only to create the schema; its result is dropped at once.
        LocalDatabase::Open(folder / "tellary.db");  // the same empty schema
        raw = std::make_unique<Raw>(folder / "tellary.db");
        sqlite3_stmt* s = raw->prepare(
            "INSERT INTO goods(barcode, name, price, section, unit_code, vat, product_id, marking, "
            "name_key, search) VALUES (?1, ?2, ?3, 1, '796', 0, '', 0, ?2, ?2)");
        state.ResumeTiming();
        // All 10,000 inserts share one transaction, so the commit syncs once.
        raw->exec("BEGIN IMMEDIATE");
        for (int i = 0; i < kGoods; ++i) {
            const std::string barcode = std::to_string(4'870'000'000'000LL + i);
            const std::string& name = ProductNames()[static_cast<std::size_t>(i % 1000)];
            sqlite3_bind_text(s, 1, barcode.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 3, 1'005'000);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        raw->exec("COMMIT");
    }
}

// Start-up: opening the full database checks every page of it (quick_check).
void BM_OpenFullDatabase(benchmark::State& state) {
    const auto file = TheData().folder / "tellary.db";
    // Each open checks every page of the full file, so this benchmark is limited to 3 iterations
    // below.
    for (auto _ : state) benchmark::DoNotOptimize(LocalDatabase::Open(file));
}

void BM_OpenFullDatabase_Floor(benchmark::State& state) {
    const auto file = TheData().folder / "tellary.db";
    for (auto _ : state) {
        Raw raw(file);
        benchmark::DoNotOptimize(Raw::Drain(raw.prepare("PRAGMA user_version")));
    }
}

// Every store benchmark reports in milliseconds.
#define STORE_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)
STORE_BENCH(BM_JournalFirstPage);
STORE_BENCH(BM_JournalFirstPage_Floor);
STORE_BENCH(BM_JournalNextPageDeep);
STORE_BENCH(BM_JournalSearchCommon);
STORE_BENCH(BM_JournalSearchRare);
STORE_BENCH(BM_JournalSearchAbsent);
STORE_BENCH(BM_JournalSearchNumber);
STORE_BENCH(BM_JournalSearchShortRare);
STORE_BENCH(BM_JournalSearchCommonDeep);
STORE_BENCH(BM_JournalSearchSum);
STORE_BENCH(BM_JournalSearch_Floor);
STORE_BENCH(BM_JournalCashierPage);
STORE_BENCH(BM_JournalCashierEmptyBox);
STORE_BENCH(BM_JournalCashierSearchCommon);
STORE_BENCH(BM_JournalCashierSearchRare);
STORE_BENCH(BM_JournalGet);
STORE_BENCH(BM_JournalStore);
STORE_BENCH(BM_JournalStore_Floor);
STORE_BENCH(BM_GoodsFindByBarcode);
STORE_BENCH(BM_GoodsFindByBarcode_Floor);
STORE_BENCH(BM_GoodsSearchCommon);
STORE_BENCH(BM_GoodsSearchRare);
STORE_BENCH(BM_GoodsSearch_Floor);
STORE_BENCH(BM_GoodsAll);
STORE_BENCH(BM_GoodsCsvRead10k);
STORE_BENCH(BM_GoodsCsvImport10k);
STORE_BENCH(BM_GoodsCsvImport10k_Floor);
STORE_BENCH(BM_OpenFullDatabase)->Iterations(3);
STORE_BENCH(BM_OpenFullDatabase_Floor);
#undef STORE_BENCH

}  // namespace

int main(int argc, char** argv) {
    // This is flushed so the message shows before the long build the next line starts.
    std::printf("building a journal of %d documents and %d goods...\n", kDocuments, kGoods);
    std::fflush(stdout);
    // TheData() builds everything here, outside any benchmark.
    std::printf("built in %.1f s\n", TheData().buildSeconds);
    // Each pair is a measured benchmark and its floor. Several share a floor: the first-page floor
    // serves the deep page and the cashier page, and the search-column floor serves every search
    // and the empty cash box.
    return tellary::bench::RunWithRatios(
        argc, argv,
        {{"BM_JournalFirstPage", "BM_JournalFirstPage_Floor"},
         {"BM_JournalNextPageDeep", "BM_JournalFirstPage_Floor"},
         {"BM_JournalSearchCommon", "BM_JournalSearch_Floor"},
         {"BM_JournalSearchRare", "BM_JournalSearch_Floor"},
         {"BM_JournalSearchAbsent", "BM_JournalSearch_Floor"},
         {"BM_JournalSearchNumber", "BM_JournalSearch_Floor"},
         {"BM_JournalSearchShortRare", "BM_JournalSearch_Floor"},
         {"BM_JournalSearchCommonDeep", "BM_JournalSearch_Floor"},
         {"BM_JournalSearchSum", "BM_JournalSearch_Floor"},
         {"BM_JournalCashierPage", "BM_JournalFirstPage_Floor"},
         {"BM_JournalCashierEmptyBox", "BM_JournalSearch_Floor"},
         {"BM_JournalCashierSearchCommon", "BM_JournalSearch_Floor"},
         {"BM_JournalCashierSearchRare", "BM_JournalSearch_Floor"},
         {"BM_JournalStore", "BM_JournalStore_Floor"},
         {"BM_GoodsFindByBarcode", "BM_GoodsFindByBarcode_Floor"},
         {"BM_GoodsSearchCommon", "BM_GoodsSearch_Floor"},
         {"BM_GoodsSearchRare", "BM_GoodsSearch_Floor"},
         {"BM_GoodsCsvImport10k", "BM_GoodsCsvImport10k_Floor"},
         {"BM_OpenFullDatabase", "BM_OpenFullDatabase_Floor"}});
}
