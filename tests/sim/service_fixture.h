/*
 * Runs the command layer in process over a freshly seeded demo database in its own SQLite file.
 * TempDb hands out a path unique to the process and call, after deleting any files left there;
 * CoreServiceTest::SetUp opens a Database on it, builds a Store over it, seeds the demo data with
 * the admin PIN and builds a CoreService over that store. The helpers turn a command and a JSON
 * body into text for CoreService::handle, with a bearer header, and return the whole Reply or just
 * its response code.
 */
#pragma once
// The command layer in process over a fresh demo database in a real SQLite file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fiscal/simple_ticket.h"
#include "records/kkm_object.h"
#include "sim/core_service.h"
#include "sim/seed.h"
#include "ticket_fixtures.h"

namespace tellary::sim::test {

// PINs passed to the seed and used as defaults by the helpers: kAdmin seeds the database, and
// kSenior is the default PIN for Report.
inline constexpr const char* kAdmin = "1234";
inline constexpr const char* kSenior = "2222";
inline constexpr const char* kCashier = "3333";
// The cash box Demo() looks up; the demo seed must create a box with this id.
inline constexpr std::uint32_t kDemoOfdId = 11545;
inline constexpr const char* kNorthOfd = "0C1D2E3F405162738495A6B7C8D9EAFB";

// The pid plus a static counter keeps names distinct across test processes and across fixtures in
// one process, for example sim_service_4242_1.db, then _2.db.
inline std::string TempDb() {
    static int counter = 0;
    std::string path = ::testing::TempDir() + "sim_service_" + std::to_string(::getpid()) + "_" +
                       std::to_string(++counter) + ".db";
    // The database and its -wal and -shm companions are all removed, so a file left by an earlier
    // run with the same pid cannot leak into this test.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    return path;
}

// Price and cash default to the same amount, so a sale is paid exactly; note that CashSale takes
// the cash box before the amounts.
inline TSimpleTicketRequest Ticket(const char* pin, double price = 100, double cash = 100,
                                   std::uint32_t kkm = kDemoOfdId) {
    return CashSale(pin, kkm, price, cash);
}

// A key given twice keeps its last value, because each pair is assigned with operator[].
inline json::Json Obj(std::initializer_list<std::pair<const char*, json::Json>> members) {
    json::Json o = json::Json::object();
    for (const auto& [k, v] : members) o[k] = v;
    return o;
}

class CoreServiceTest : public ::testing::Test {
protected:
    // The order is required: Store is built over the Database and CoreService over the Store, and
    // the members are declared in that order so they are destroyed service first, database last.
    void SetUp() override {
        path_ = TempDb();
        db_ = std::make_unique<Database>(path_);
        store_ = std::make_unique<Store>(*db_);
        SeedDatabase(*store_, Seed::Demo, kAdmin);
        service_ = std::make_unique<CoreService>(*store_, ServiceConfig{});
    }

    // Every call carries a valid bearer header unless the test passes another one to check
    // authorization.
    Reply Call(std::string_view command, const json::Json& body,
               std::string_view auth = "Bearer kiwa") {
        return service_->handle(command, auth, json::Write(body));
    }
    int Code(std::string_view command, const json::Json& body) {
        return Call(command, body).responseCode;
    }
    // The body is taken by value, so the caller's JSON object is not changed.
    json::Json WithPin(json::Json body, const char* pin) {
        body["pin"] = pin;
        return body;
    }
    int SaveKKM(const TKKMObject& k, const char* pin = kAdmin) {
        return Code("SaveKKM", WithPin(k.AsJSONObject(), pin));
    }
    int SaveOperator(const TKKMOperator& op, const char* pin = kAdmin) {
        return Code("SaveOperator", WithPin(op.AsJSONObject(), pin));
    }
    int Trade(const TSimpleTicketRequest& t) { return Code("TradeOperation", ToJson(t)); }
    // Z and X reports default to the senior PIN and always target the demo cash box.
    int Report(int type, const char* pin = kSenior) {
        return Code("ZXReport",
                    Obj({{"kkm_ofd_id", kDemoOfdId}, {"pin", pin}, {"report_type", type}}));
    }
    // The lookup result is dereferenced unchecked; this relies on SetUp's demo seed having created
    // the box.
    CashBox Demo() { return *store_->cashBoxByOfdId(kDemoOfdId); }

    std::string path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<CoreService> service_;
};

}  // namespace tellary::sim::test
