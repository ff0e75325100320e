// Sums of money at the edge of the core's range, in process: a command that would carry any sum
// past it is refused with code 2 and leaves the database exactly as it was, and a shift near the
// range can still be reported and closed. Also the database modes every connection must run in
// and the upgrade of a database of the previous schema.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>

#include "service_fixture.h"
#include "sim/database.h"
#include "sim/sim_error.h"
#include "sim/store.h"
#include "sim/ticket_message.h"

namespace tellary::sim::test {
namespace {

constexpr std::int64_t kMax = INT64_MAX;
constexpr Units T = 10000;               // one tenge
constexpr double kLargestAmount = 1e12;  // tenge, the most one amount on the wire may be

// Every row of every table, through SQLite's own quoting of each column: to show that a refused
// command wrote nothing.
std::string Snapshot(Database& db) {
    std::vector<std::string> tables;
    {
        Statement names =
            db.prepare("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        while (names.step()) tables.push_back(names.text(0));
    }
    std::string out;
    for (const std::string& table : tables) {
        Statement columns = db.prepare(
            "SELECT group_concat('quote(\"' || name || '\")', ' || ''|'' || ') "
            "FROM pragma_table_info(?)");
        columns.bind(1, table);
        columns.step();
        Statement rows =
            db.prepare("SELECT " + columns.text(0) + " FROM \"" + table + "\" ORDER BY rowid");
        out += table + "\n";
        while (rows.step()) out += rows.text(0) + "\n";
    }
    return out;
}

TSimpleTicketRequest SaleWithCashLines(double price, int lines, double perLine) {
    return MakeTicket(
        kCashier, kDemoOfdId, TOperationTypeEnum::OPERATION_SELL, {{"Нан", "1", 1, price}},
        std::vector<TSimplePayment>(static_cast<std::size_t>(lines),
                                    TSimplePayment{TPaymentTypeEnum::PAYMENT_CASH, perLine}));
}

class MoneyLimitsTest : public CoreServiceTest {
protected:
    void SetDemo(void (*change)(CashBox&)) {
        CashBox box = Demo();
        change(box);
        store_->updateCashBox(box);
    }
};

TEST_F(MoneyLimitsTest, CommandsPastTheRangeAreRefusedAndChangeNothing) {
    ASSERT_EQ(Trade(Ticket(kCashier)), 0);  // an open shift with one ticket
    struct Case {
        const char* what;
        void (*before)(CashBox&);
        std::string command;
        json::Json body;
    } cases[] = {
        {"923 cash lines of the largest amount in one ticket", nullptr, "TradeOperation",
         ToJson(SaleWithCashLines(100, 923, kLargestAmount))},
        {"a deposit into a drawer at the top of the range",
         [](CashBox& b) { b.cash = kMax - 5 * T.value(); }, "MoneyPlacement",
         Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", kCashier}, {"operation", 0}, {"sum", 10}})},
        {"a cash sale into a drawer at the top of the range",
         [](CashBox& b) { b.cash = kMax - 5 * T.value(); }, "TradeOperation",
         ToJson(Ticket(kCashier))},
        {"a sale past the non-nullable sum of sales",
         [](CashBox& b) { b.nonNullable[2] = kMax - 50 * T.value(); }, "TradeOperation",
         ToJson(Ticket(kCashier))},
        {"a return past the shift's revenue", [](CashBox& b) { b.revenue = INT64_MIN + 1; },
         "TradeOperation",
         ToJson(MakeTicket(kCashier, kDemoOfdId, TOperationTypeEnum::OPERATION_SELL_RETURN,
                           {{"Нан", "1", 1, 10}}, {{TPaymentTypeEnum::PAYMENT_CARD, 10}}))},
        {"a ticket past the shift's volume",
         [](CashBox& b) { b.shiftVolume = kMax - b.cash.value() - 100 * T.value(); },
         "TradeOperation", ToJson(Ticket(kCashier))},
        {"a deposit past the shift's volume and the drawer together",
         [](CashBox& b) { b.shiftVolume = kMax - b.cash.value() - 100 * T.value(); },
         "MoneyPlacement",
         Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", kCashier}, {"operation", 0}, {"sum", 60}})},
    };
    for (const Case& c : cases) {
        const CashBox saved = Demo();
        if (c.before != nullptr) SetDemo(c.before);
        const std::string before = Snapshot(*db_);
        const Reply r = Call(c.command, c.body);
        EXPECT_EQ(r.responseCode, 2) << c.what;
        EXPECT_TRUE(Snapshot(*db_) == before) << c.what << ": the database changed";
        store_->updateCashBox(saved);
    }
}

TEST_F(MoneyLimitsTest, PositionSumMustBeQuantityTimesPrice) {
    TSimpleTicketRequest t =
        MakeTicket(kCashier, kDemoOfdId, TOperationTypeEnum::OPERATION_SELL, {{"Сүт", "2", 3, 420}},
                   {{TPaymentTypeEnum::PAYMENT_CASH, 1300}});
    t.items[0].commodity.sum = 1200;
    t.amounts.total = 1200;
    const std::string before = Snapshot(*db_);
    EXPECT_EQ(Trade(t), 2);
    EXPECT_TRUE(Snapshot(*db_) == before) << "the database changed";
    t.items[0].commodity.sum = 1260;
    t.amounts.total = 1260;
    EXPECT_EQ(Trade(t), 0);
}

// A shift whose sums come near the range through real tickets: one ticket takes up most of the
// range (400 cash lines of the largest amount for a loaf of bread, nearly all of it change), the
// same ticket again would carry the report's cash payments past it and is refused, and the X and
// Z reports are still built, so the shift can be closed and the next one takes it again.
TEST_F(MoneyLimitsTest, AShiftNearTheRangeCanStillBeReportedAndClosed) {
    const json::Json huge = ToJson(SaleWithCashLines(100, 400, kLargestAmount));
    ASSERT_EQ(Code("TradeOperation", huge), 0);
    EXPECT_EQ(Code("TradeOperation", huge), 2);

    const Reply x =
        Call("ZXReport", Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", kSenior}, {"report_type", 1}}));
    ASSERT_EQ(x.responseCode, 0);
    const json::Json& cash =
        x.data.at("body").at("ticket_operationsList").at(2).at("paymentsList").at(0);
    EXPECT_EQ(cash.at("sum").at("bills"), 400 * 1'000'000'000'000ULL);
    EXPECT_EQ(x.data.at("total_payments").at(0), 400 * kLargestAmount);
    EXPECT_EQ(Report(0), 0);
    EXPECT_EQ(Demo().record.shift_state, TShiftState::ssClosed);
    EXPECT_EQ(Code("TradeOperation", huge), 0);
}

// The kill -9 test of the live server cannot tell FULL from OFF (a killed process leaves its
// writes in the page cache), so the modes are checked here directly. Database is the only way
// the core opens a file: these are the modes of every database it opens.
TEST(SimDatabase, EveryConnectionRunsWalWithFullSync) {
    const std::string fresh = TempDb();
    const std::string legacy = TempDb();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(legacy.c_str(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; CREATE TABLE t(x)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(raw);
    }
    for (const std::string& path : {fresh, legacy}) {
        Database db(path);
        Statement journal = db.prepare("PRAGMA journal_mode");
        ASSERT_TRUE(journal.step());
        EXPECT_EQ(journal.text(0), "wal") << path;
        Statement sync = db.prepare("PRAGMA synchronous");
        ASSERT_TRUE(sync.step());
        EXPECT_EQ(sync.int64(0), 2) << path;  // FULL
    }
    // A database SQLite cannot keep in WAL mode is refused rather than served with weaker
    // promises.
    EXPECT_THROW(Database(":memory:"), DbError);
}

TEST(SimStore, UpgradesTheFirstSchemaWithTheOpenShiftsVolume) {
    const std::string path = TempDb();
    Units volume = 0;
    {
        Database db(path);
        Store store(db);
        SeedDatabase(store, Seed::Demo, kAdmin);
        CoreService service(store, ServiceConfig{});
        for (const TSimpleTicketRequest& t :
             {Ticket(kCashier, 120, 200), Ticket(kCashier, 35.5, 40), SaleWithCashLines(10, 3, 5)})
            ASSERT_EQ(service.handle("TradeOperation", "Bearer kiwa", json::Write(ToJson(t)))
                          .responseCode,
                      0);
        ASSERT_EQ(service
                      .handle("MoneyPlacement", "Bearer kiwa",
                              json::Write(Obj({{"kkm_ofd_id", kDemoOfdId},
                                               {"pin", kCashier},
                                               {"operation", 0},
                                               {"sum", 70}})))
                      .responseCode,
                  0);
        volume = store.cashBoxByOfdId(kDemoOfdId)->shiftVolume;
        ASSERT_GT(volume, 0);
        // Back to the first schema.
        db.exec("ALTER TABLE kkms DROP COLUMN shift_volume");
        db.setUserVersion(1);
    }
    Database db(path);
    Store store(db);
    EXPECT_EQ(db.userVersion(), kSchemaVersion);
    EXPECT_EQ(store.cashBoxByOfdId(kDemoOfdId)->shiftVolume, volume);
}

}  // namespace
}  // namespace tellary::sim::test
