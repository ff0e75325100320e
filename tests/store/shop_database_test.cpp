// The shop database on a real PostgreSQL server of the test's own: its schema and migrations,
// two tills writing the catalog and the journal at once, documents forwarded exactly once
// across a server that dies, and the till's local copy while it is down.

#include "store/shop_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <pqxx/pqxx>
#include <thread>

#include "journal_samples.h"
#include "store/shop_schema.h"
#include "store/shop_sync.h"
#include "store_fixture.h"
#include "support/private_postgres.h"

namespace tellary::store {
namespace {

using test::PrivatePostgres;

class ShopDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pg_ = new PrivatePostgres(); }
    static void TearDownTestSuite() {
        delete pg_;
        pg_ = nullptr;
    }

    void SetUp() override {
        TELLARY_REQUIRE_POSTGRES(*pg_);
        static int counter = 0;
        name_ = "shop" + std::to_string(++counter);
        pg_->CreateDatabase(name_);
    }

    ShopAddress address() const { return ParseShopAddress(pg_->Uri(name_)); }
    std::shared_ptr<ShopDatabase> open() {
        ShopOpenResult r = ShopDatabase::Open(address());
        EXPECT_TRUE(r.database) << r.error;
        if (!r.database) throw std::runtime_error(r.error);
        return r.database;
    }
    std::int64_t count(const std::string& sql) const {
        pqxx::connection c(address().ConnectionString());
        pqxx::nontransaction tx(c);
        return tx.exec(sql)[0][0].as<std::int64_t>();
    }

    static Good good(const std::string& barcode, const std::string& name, std::int64_t price) {
        Good g;
        g.barcode = barcode;
        g.name = name;
        g.priceUnits = price;
        return g;
    }

    static PrivatePostgres* pg_;
    std::string name_;
};

PrivatePostgres* ShopDatabaseTest::pg_ = nullptr;

// A till's own local database in a folder of its own.
class Till : public test::StoreFixture {
public:
    void TestBody() override {}
    using StoreFixture::db;
};

TEST_F(ShopDatabaseTest, emptyDatabase_getsTheSchemaOnce) {
    ShopOpenResult first = ShopDatabase::Open(address());
    ASSERT_EQ(first.status, ShopOpenStatus::Opened) << first.error;
    EXPECT_EQ(first.serverVersion, 0);
    EXPECT_EQ(count("SELECT version FROM shop_schema"), ShopDatabase::kSchemaVersion);
    ShopOpenResult again = ShopDatabase::Open(address());
    EXPECT_EQ(again.status, ShopOpenStatus::Opened);
    EXPECT_EQ(again.serverVersion, ShopDatabase::kSchemaVersion);
    EXPECT_EQ(count("SELECT count(*) FROM shop_schema"), 1);
    EXPECT_EQ(again.database->Count().goods, 0);
}

TEST_F(ShopDatabaseTest, olderSchema_isUpgradedKeepingItsRows) {
    pg_->Exec(name_,
              "CREATE TABLE shop_schema(version INTEGER NOT NULL);"
              "INSERT INTO shop_schema VALUES (1);" +
                  std::string(shop_schema::Migrations()[0]) +
                  "INSERT INTO goods(barcode, name, price, section, unit_code, product_id, "
                  "marking) VALUES ('4870001', 'Нан', 1500000, 1, '796', '', false);");
    ShopOpenResult r = ShopDatabase::Open(address());
    ASSERT_EQ(r.status, ShopOpenStatus::Upgraded) << r.error;
    EXPECT_EQ(r.serverVersion, 1);
    EXPECT_EQ(count("SELECT version FROM shop_schema"), ShopDatabase::kSchemaVersion);
    const std::vector<Good> goods = r.database->AllGoods();
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0].name, "Нан");
    EXPECT_EQ(goods[0].vat, vat::kNone);
}

TEST_F(ShopDatabaseTest, newerSchema_isRefusedAndLeftUntouched) {
    pg_->Exec(name_,
              "CREATE TABLE shop_schema(version INTEGER NOT NULL);"
              "INSERT INTO shop_schema VALUES (" +
                  std::to_string(ShopDatabase::kSchemaVersion + 1) + ");");
    ShopOpenResult r = ShopDatabase::Open(address());
    EXPECT_EQ(r.status, ShopOpenStatus::NewerSchema);
    EXPECT_EQ(r.serverVersion, ShopDatabase::kSchemaVersion + 1);
    EXPECT_FALSE(r.database);
    EXPECT_EQ(count("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), 1);
    EXPECT_EQ(count("SELECT version FROM shop_schema"), ShopDatabase::kSchemaVersion + 1);
}

TEST_F(ShopDatabaseTest, openErrors_sayWhatWentWrongWithoutThePassword) {
    struct Case {
        std::string uri;
        ShopOpenStatus status;
    };
    const int closedPort = pg_->port() + 1 == 65536 ? 1 : pg_->port() + 1;
    const Case cases[] = {
        {pg_->Uri(name_, "wrong-password"), ShopOpenStatus::Refused},
        {pg_->Uri("nosuchdb"), ShopOpenStatus::Refused},
        {"postgresql://tellary:" + std::string("s3cret%3A%2F%40pass") +
             "@127.0.0.1:" + std::to_string(closedPort) + "/x",
         ShopOpenStatus::Unreachable},
        {"http://127.0.0.1/x", ShopOpenStatus::BadAddress},
    };
    for (const Case& c : cases) {
        const ShopOpenResult r = ShopDatabase::Open(ParseShopAddress(c.uri));
        EXPECT_EQ(r.status, c.status) << c.uri << ": " << r.error;
        EXPECT_FALSE(r.database);
        EXPECT_EQ(r.error.find(PrivatePostgres::kPassword), std::string::npos) << r.error;
        if (c.status != ShopOpenStatus::BadAddress) {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST_F(ShopDatabaseTest, goods_barcodesStayUniqueAcrossTheShop) {
    auto a = open();
    auto b = open();
    const GoodWrite added = a->AddGood(good(" 4870001\n", "Нан", 1500000));
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(b->AddGood(good("4870001", "Сүт", 1)).problem, GoodProblem::DuplicateBarcode);
    EXPECT_TRUE(b->AddGood(good("", "Без кода", 1)).ok());
    EXPECT_TRUE(b->AddGood(good("", "Без кода 2", 1)).ok());
    Good changed = good("4870001", "Нан бидай", 1600000);
    changed.id = added.id;
    EXPECT_EQ(b->UpdateGood(changed), GoodProblem::None);
    changed.id = 999999;
    EXPECT_EQ(b->UpdateGood(changed), GoodProblem::NotFound);
    EXPECT_EQ(a->AddGood(good("1", "", 1)).problem, GoodProblem::EmptyName);
    const std::vector<Good> seen = a->AllGoods();  // the other till's edit, at the next read
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].name, "Нан бидай");
    EXPECT_EQ(seen[2].barcode, "4870001");
    EXPECT_TRUE(a->DeleteGood(added.id));
    EXPECT_FALSE(b->DeleteGood(added.id));
}

TEST_F(ShopDatabaseTest, twoTillsImportingAtOnce_loseAndDoubleNothing) {
    auto a = open();
    auto b = open();
    // Both files share the barcodes 1000..1999; each has 1000 of its own.
    std::vector<Good> first, second;
    for (int i = 0; i < 2000; ++i)
        first.push_back(good(std::to_string(i), "A" + std::to_string(i), i));
    for (int i = 1000; i < 3000; ++i)
        second.push_back(good(std::to_string(i), "B" + std::to_string(i), i));
    ImportCounts ca, cb;
    std::thread ta([&] { ca = a->ImportByBarcode(first, {}); });
    std::thread tb([&] { cb = b->ImportByBarcode(second, {}); });
    ta.join();
    tb.join();
    EXPECT_EQ(count("SELECT count(*) FROM goods"), 3000);
    EXPECT_EQ(count("SELECT count(DISTINCT barcode) FROM goods"), 3000);
    EXPECT_EQ(ca.added + cb.added, 3000);
    EXPECT_EQ(ca.updated + cb.updated, 1000);
}

TEST_F(ShopDatabaseTest, importCarriesOnlyTheFieldsItNames) {
    auto shop = open();
    Good tea = good("48", "Шай", 100);
    tea.section = 4;
    tea.vat = 12;
    ASSERT_TRUE(shop->AddGood(tea).ok());
    Good imported = good("48", "Шай көк", 200);
    ImportCounts n = shop->ImportByBarcode({imported}, {.section = false, .vat = false});
    EXPECT_EQ(n.updated, 1);
    const Good stored = shop->AllGoods().at(0);
    EXPECT_EQ(stored.name, "Шай көк");
    EXPECT_EQ(stored.priceUnits, 200);
    EXPECT_EQ(stored.section, 4);
    EXPECT_EQ(stored.vat, 12);
}

TEST_F(ShopDatabaseTest, connectionLostMidImport_leavesNothingHalfImported) {
    auto shop = open();
    std::vector<Good> goods;
    for (int i = 0; i < 30000; ++i)
        goods.push_back(good(std::to_string(i), "Т" + std::to_string(i), i));
    std::atomic<bool> failed{false};
    std::atomic<bool> lost{false};
    std::thread importing([&] {
        try {
            shop->ImportByBarcode(goods, {});
        } catch (const ShopError& e) {
            failed = true;
            lost = e.lost();
        }
    });
    // Cut the importer's connection as soon as its transaction holds rows.
    for (int i = 0; i < 500 && !failed; ++i) {
        if (count("SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                  "'tellary-config' AND state IN ('active', 'idle in transaction') AND "
                  "backend_xid IS NOT NULL") > 0) {
            pg_->Exec(name_,
                      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                      "application_name = 'tellary-config'");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    importing.join();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(lost);
    EXPECT_EQ(count("SELECT count(*) FROM goods"), 0);
    // The next call opens a new connection.
    EXPECT_EQ(shop->Count().goods, 0);
}

TEST_F(ShopDatabaseTest, journal_listsEveryTillsDocumentsByFilter) {
    auto shop = open();
    Till one, two;
    Journal j1(one.db()), j2(two.db());
    JournalEntry sale = test::SampleReceipt(1, 7);
    sale.request = std::string("\0\xff{bytes}", 9);
    j1.Store(sale);
    j1.Store(test::SampleReceipt(2, 7));
    j2.Store(test::SampleReceipt(11, 8));
    EXPECT_EQ(SyncWithShop(one.db(), *shop, "Касса у входа").sent, 2);
    EXPECT_EQ(SyncWithShop(two.db(), *shop, "Касса 2").sent, 1);

    const ShopJournalPage all = shop->Page({}, 0, 10);
    ASSERT_EQ(all.items.size(), 3u);
    EXPECT_EQ(all.items[0].tillName, "Касса 2");
    EXPECT_EQ(all.items[2].tillName, "Касса у входа");
    const std::optional<JournalEntry> first = shop->Get(all.items[2].summary.id);
    ASSERT_TRUE(first);
    test::ExpectSameEntry(*first, sale);

    struct FilterCase {
        JournalFilter filter;
        std::vector<std::int64_t> numbers;  // newest first
    };
    const FilterCase cases[] = {
        {{.cashBoxes = std::vector<std::int64_t>{7}}, {2, 1}},
        {{.cashBoxes = std::vector<std::int64_t>{}}, {}},
        {{.search = "товар 1"}, {11, 1}},
        {{.search = "ТОВАР 11"}, {11}},
        {{.search = "2,50"}, {2}},  // the total 2.50 as typed with a comma
        {{.search = "%"}, {}},
        {{.search = "_"}, {}},
    };
    for (const FilterCase& c : cases) {
        std::vector<std::int64_t> numbers;
        for (const ShopJournalRow& row : shop->Page(c.filter, 0, 10).items)
            numbers.push_back(row.summary.documentNumber);
        EXPECT_EQ(numbers, c.numbers) << c.filter.search;
    }
    const ShopJournalPage page = shop->Page({}, 0, 2);
    EXPECT_TRUE(page.hasMore);
    const ShopJournalPage rest = shop->Page({}, page.items.back().summary.id, 2);
    ASSERT_EQ(rest.items.size(), 1u);
    EXPECT_FALSE(rest.hasMore);
}

TEST_F(ShopDatabaseTest, twoTillsForwardingAtOnce_eachDocumentArrivesOnce) {
    auto a = open();
    auto b = open();
    Till one, two;
    std::vector<JournalEntry> left, right;
    for (int i = 1; i <= 300; ++i) left.push_back(test::SampleReceipt(i, 7));
    for (int i = 1; i <= 300; ++i) right.push_back(test::SampleReceipt(i, 8));
    Journal(one.db()).StoreAll(left);
    Journal(two.db()).StoreAll(right);
    SyncReport ra, rb;
    std::thread ta(
        [&] { ra = SyncWithShop(one.db(), *a, "1", {.refreshCatalog = false, .batch = 50}); });
    std::thread tb(
        [&] { rb = SyncWithShop(two.db(), *b, "2", {.refreshCatalog = false, .batch = 50}); });
    ta.join();
    tb.join();
    EXPECT_EQ(ra.sent + rb.sent, 600) << ra.error << rb.error;
    EXPECT_EQ(ra.waiting + rb.waiting, 0);
    EXPECT_EQ(count("SELECT count(*) FROM journal"), 600);
}

// The server commits the documents and dies before the till hears it: the till still counts
// them as waiting, sends them again when the server is back, and the shop keeps one of each.
TEST_F(ShopDatabaseTest, serverKilledBetweenWriteAndAcknowledgement_documentArrivesOnce) {
    auto shop = open();
    ASSERT_TRUE(shop->AddGood(good("4870001", "Нан", 1500000)).ok());
    Till till;
    Journal journal(till.db());
    ASSERT_EQ(SyncWithShop(till.db(), *shop, "Касса").waiting, 0);  // the catalog copied

    const std::int64_t id = journal.Store(test::SampleReceipt(1));
    const std::string tillId = journal.TillId();
    ASSERT_EQ(shop->Forward("Касса", {{tillId, id, *journal.Get(id)}}), 1);
    pg_->Kill();  // ...before MarkSentToShop: the acknowledgement never reached the till

    journal.Store(test::SampleReceipt(2));  // a sale while the server is down
    const SyncReport down = SyncWithShop(till.db(), *shop, "Касса");
    EXPECT_TRUE(down.lost);
    EXPECT_FALSE(down.error.empty());
    EXPECT_EQ(down.error.find(PrivatePostgres::kPassword), std::string::npos);
    EXPECT_EQ(down.waiting, 2);
    // Scanning reads the local copy while the server is gone.
    const std::optional<Good> scanned = GoodsCatalog(till.db()).FindByBarcode("4870001");
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->name, "Нан");

    ASSERT_TRUE(pg_->Start()) << pg_->why();
    const SyncReport back = SyncWithShop(till.db(), *shop, "Касса");
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.sent, 1);  // the second sale; the first was already there
    EXPECT_EQ(back.waiting, 0);
    EXPECT_EQ(count("SELECT count(*) FROM journal"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM journal WHERE document_number = 1"), 1);

    // With nothing to send, a round still finds out that the server is gone.
    pg_->Kill();
    EXPECT_TRUE(SyncWithShop(till.db(), *shop, "Касса").lost);
    ASSERT_TRUE(pg_->Start()) << pg_->why();
}

// Documents written ahead are the shop's only once registered; a return marks its sale.
TEST_F(ShopDatabaseTest, pendingWaitsAndAReturnMarksItsSale) {
    auto shop = open();
    Till till;
    Journal journal(till.db());
    const std::int64_t sale = journal.Store(test::SampleReceipt(1));
    JournalEntry ret = test::SampleReceipt(2);
    ret.operation = TicketOperation::SaleReturn;
    ret.returnOf = sale;
    ret.saleReturnedAfter = ReturnState::Fully;
    const std::int64_t pending = journal.StorePending(ret, {"owner", "check"});
    SyncReport r = SyncWithShop(till.db(), *shop, "Касса");
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(r.waiting, 0);
    ASSERT_TRUE(journal.Settle(pending, ret));
    EXPECT_EQ(SyncWithShop(till.db(), *shop, "Касса").waiting, 0);
    const ShopJournalPage page = shop->Page({}, 0, 10);
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[1].summary.returned, ReturnState::Fully);
}

}  // namespace
}  // namespace tellary::store
