// The built tellary-core-sim over HTTP(S): envelopes per failure class, a scripted day across a
// restart whose reports add up to what was sent, concurrent tickets, kill -9, TLS and the
// refusal of a newer database.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/datetime.h"
#include "core/http_client.h"
#include "fiscal/extended_response.h"
#include "records/kkm_object.h"
#include "sim/database.h"
#include "sim/store.h"
#include "sim_process.h"
#include "ticket_fixtures.h"

namespace tellary::sim::test {
namespace {

constexpr std::uint32_t kKkm = 11545;
constexpr const char* kAdmin = "1234";
constexpr const char* kSenior = "2222";
constexpr const char* kCashier = "3333";

using Op = TOperationTypeEnum;
using Pay = TPaymentTypeEnum;

// Rounds to the nearest tiyn rather than truncating, so a binary fraction that falls just short
// still lands on the right value: 45.5 gives 4550, and 0.29 * 100, which comes out just under 29,
// still gives 29.
std::int64_t Tiyn(double tenge) { return std::llround(tenge * 100); }
// Rebuilds the tiyn count from the wire's split form, so bills 12 and coins 34 give 1234, and sums
// can be compared as exact integers.
std::int64_t Tiyn(const proto::common::TMoney& m) {
    return static_cast<std::int64_t>(m.bills) * 100 + m.coins;
}

// Builds a ZXReport request for the demo cash box. In the day test, type 0 closes the shift, type
// 1 reports without closing, type 2 gives one section per section code and type 3 gives one per
// operator.
json::Json Report(int type, const char* pin = kSenior) {
    return {{"kkm_ofd_id", kKkm},
            {"pin", pin},
            {"is_printable", true},
            {"image_width", 0},
            {"report_type", type}};
}

// Operation 0 adds the sum to the expected deposits and operation 1 to the expected withdrawals,
// as the day test books them.
json::Json Placement(int operation, double sum) {
    return {{"kkm_ofd_id", kKkm}, {"pin", kCashier}, {"operation", operation}, {"sum", sum}};
}

// Takes the first cash box that GetKKMList returns, which the tests rely on being the one the demo
// seed creates.
TKKMObject DemoCashBox(SimClient& client) {
    const Answer a = client.post("GetKKMList", {{"pin", kAdmin}});
    return TKKMObject::FromJSON(a.data().at(0));
}

TEST(SimHttp, EnvelopeAndStatusPerFailureClass) {
    // Each run gets its own temporary database, so the test does not depend on state left by
    // another test.
    SimProcess sim({"--db", TempPath("classes.db"), "--seed", "demo"});
    SimClient client(sim.port());
    struct Case {
        const char* what;
        std::string command, body, token;
        int status, code;
    } cases[] = {
        {"success", "GetOperatorList", R"({"pin":"1234"})", "kiwa", 200, 0},
        {"version without a token", "GetVersionInfo", "{}", "", 200, 0},
        {"no token", "GetKKMList", R"({"pin":"1234"})", "", 403, 403},
        {"wrong token", "GetKKMList", R"({"pin":"1234"})", "kiwi", 403, 403},
        {"unknown command", "GetEverything", R"({"pin":"1234"})", "kiwa", 501, 3},
        {"path that is no command", "a/b", R"({"pin":"1234"})", "kiwa", 501, 3},
        {"not JSON", "GetKKMList", R"({"pin":)", "kiwa", 400, 73},
        {"over 1 MiB", "GetKKMList", std::string(1024 * 1024 + 10, ' '), "kiwa", 400, 73},
        {"member of the wrong type", "SaveKKM", R"({"pin":"1234","ofd_id":"x"})", "kiwa", 400, 2},
        {"unknown PIN", "GetKKMList", R"({"pin":"0000"})", "kiwa", 200, 5},
        {"refused by a rule", "ZXReport", R"({"pin":"2222","kkm_ofd_id":11545,"report_type":9})",
         "kiwa", 200, 34},
    };
    // Every case, including refusals, must still come back as a JSON object carrying
    // response_data, so a client can always read the same envelope.
    for (const Case& c : cases) {
        const Answer a = client.postRaw(c.command, c.body, c.token);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.code(), c.code) << c.what;
        EXPECT_TRUE(a.body.is_object() && a.body.contains("response_data")) << c.what;
    }
    // An empty token is passed on purpose: GetVersionInfo is the one command the cases expect to
    // answer without authorization.
    const Answer v = client.post("GetVersionInfo", json::Json::object(), "");
    EXPECT_TRUE(v.data().at("current").at("versionName").is_string());
    EXPECT_EQ(sim.stop(), 0);

    // One line per request, naming the command and the outcome but no PIN, token or body.
    const std::string log = sim.logText();
    // The log is read only after the process has exited with status 0. Each request line ends with
    // the command, the HTTP status and the response code.
    EXPECT_NE(log.find("GetEverything 501 3"), std::string::npos) << log;
    EXPECT_NE(log.find("GetKKMList 200 5"), std::string::npos) << log;
    // "pin" and "Bearer" are checked as well as the values, so neither the body's member name nor
    // the Authorization header may appear anywhere in the log.
    for (const char* secret : {"1234", "0000", "kiwa", "kiwi", "pin", "Bearer"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
}

// Everything a day sends, with the figures the reports must give back.
struct Expected {
    // Keyed by operation number, so a missing key means nothing of that operation was sent and
    // counts as zero.
    std::map<int, std::int64_t> totals, counts, discounts, markups;
    std::map<int, std::map<int, std::int64_t>> payments;  // operation -> kind -> tiyn
    std::int64_t cash = 0, revenue = 0, deposits = 0, withdrawals = 0;

    // Books one accepted ticket. Totals and counts go per operation, payments per operation and
    // kind, and discounts and markups add the ticket-level sum to every item's own.
    void ticket(const TSimpleTicketRequest& t) {
        const int op = static_cast<int>(t.operation);
        const std::int64_t total = Tiyn(t.amounts.total);
        totals[op] += total;
        ++counts[op];
        std::int64_t cash = 0, paid = 0;
        for (const TSimplePayment& p : t.payments) {
            payments[op][static_cast<int>(p.type)] += Tiyn(p.sum);
            paid += Tiyn(p.sum);
            if (p.type == Pay::PAYMENT_CASH) cash += Tiyn(p.sum);
        }
        std::int64_t disc = Tiyn(t.amounts.discount.sum), mark = Tiyn(t.amounts.markup.sum);
        for (const TSimpleItem& i : t.items) {
            disc += Tiyn(i.discount.sum);
            mark += Tiyn(i.markup.sum);
        }
        discounts[op] += disc;
        markups[op] += mark;
        // Operations 1 and 2 add to the drawer and to revenue; the other two take from them.
        const int direction = (op == 2 || op == 1) ? 1 : -1;
        // The drawer moves by the cash paid less the change, and the change is everything paid
        // beyond the total. Example: a total of 1000 paid with 500 by card and 600 in cash gives
        // 100 change, so the drawer gains 600 - 100 = 500. `this->` is needed because the local
        // `cash` shadows the member.
        this->cash += direction * (cash - (paid - total));
        revenue += direction * total;
    }
};

// Checks one X or Z report against everything the day sent, operation by operation for all four.
void ExpectReportMatches(const proto::report::TZXReport& r, const Expected& e) {
    for (int op = 0; op < 4; ++op) {
        const auto& result = r.total_resultList.at(op);
        EXPECT_EQ(Tiyn(result.sum), e.totals.count(op) ? e.totals.at(op) : 0) << op;
        EXPECT_EQ(result.count, e.counts.count(op) ? e.counts.at(op) : 0) << op;
        const auto& tickets = r.ticket_operationsList.at(op);
        EXPECT_EQ(Tiyn(tickets.tickets_sum), e.totals.count(op) ? e.totals.at(op) : 0) << op;
        EXPECT_EQ(Tiyn(r.discountsList.at(op).sum), e.discounts.count(op) ? e.discounts.at(op) : 0)
            << op;
        EXPECT_EQ(Tiyn(r.markupsList.at(op).sum), e.markups.count(op) ? e.markups.at(op) : 0) << op;
        std::map<int, std::int64_t> paid;
        for (const auto& p : tickets.paymentsList) paid[static_cast<int>(p.payment)] = Tiyn(p.sum);
        const std::map<int, std::int64_t> none;
        EXPECT_EQ(paid, (e.payments.count(op) ? e.payments.at(op) : none)) << op;
    }
    // Index 0 of the money placements holds deposits and index 1 withdrawals.
    EXPECT_EQ(Tiyn(r.money_placementsList.at(0).operations_sum), e.deposits);
    EXPECT_EQ(Tiyn(r.money_placementsList.at(1).operations_sum), e.withdrawals);
    // The drawer the report gives must equal the ticket cash plus deposits less withdrawals.
    EXPECT_EQ(Tiyn(r.cash_sum), e.cash + e.deposits - e.withdrawals);
    // Revenue comes as a magnitude plus a sign flag, so it is signed again before it is compared.
    EXPECT_EQ(r.revenue.is_negative ? -Tiyn(r.revenue.sum) : Tiyn(r.revenue.sum), e.revenue);
    // Only one shift runs on a fresh database, so each non-nullable sum equals that operation's
    // total for the day.
    ASSERT_EQ(r.non_nullable_sumsList.size(), 4u);
    for (int op = 0; op < 4; ++op)
        EXPECT_EQ(Tiyn(r.non_nullable_sumsList[op].sum), e.totals.count(op) ? e.totals.at(op) : 0);
}

TEST(SimHttp, ScriptedDayAcrossARestartAddsUp) {
    const std::string db = TempPath("day.db");
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--db", db, "--seed", "demo"});
    auto client = std::make_unique<SimClient>(sim->port());
    Expected e;
    // A ticket is booked into Expected only after the core has accepted it. The reply must also
    // echo the total and carry a QR code that contains ".test".
    auto send = [&](const TSimpleTicketRequest& t) {
        const Answer a = client->post("TradeOperation", ToJson(t));
        ASSERT_EQ(a.code(), 0) << json::Write(a.body);
        e.ticket(t);
        const auto reply = TExtendedTicketResponse::FromJSON(a.data());
        EXPECT_EQ(Tiyn(reply.Ticket().amounts.total), Tiyn(t.amounts.total));
        EXPECT_NE(reply.qr_code.find(".test"), std::string::npos);
    };

    // The first deposit of the day is also what opens the shift.
    ASSERT_EQ(client->post("MoneyPlacement", Placement(0, 5000)).code(), 0);  // opens the shift
    e.deposits += Tiyn(5000);
    send(MakeTicket(kCashier, kKkm, Op::OPERATION_SELL,
                    {{"Нан", "1", 2, 150, 50}, {"Сүт", "2", 1.5, 400}}, {{Pay::PAYMENT_CASH, 1000}},
                    0, 10, TodaysStandardRate()));
    send(MakeTicket(kCashier, kKkm, Op::OPERATION_SELL, {{"Ет", "3", 0.75, 3200, 0, 40}},
                    {{Pay::PAYMENT_CARD, 1000}, {Pay::PAYMENT_MOBILE, 1430}}, 10));
    send(MakeTicket(kCashier, kKkm, Op::OPERATION_SELL, {{"Тара", "1", 3, 100}},
                    {{Pay::PAYMENT_CREDIT, 200}, {Pay::PAYMENT_TARE, 100}}));

    // The core goes down cleanly in the middle of the day and comes back on the same file.
    client.reset();
    // The client is dropped before the stop so that no connection is left open. A clean stop must
    // exit with status 0.
    ASSERT_EQ(sim->stop(), 0);
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--db", db, "--seed", "demo"});
    client = std::make_unique<SimClient>(sim->port());
    // The open shift has to come back from the same file after the restart, or the reports below
    // would not add up across it.
    EXPECT_EQ(DemoCashBox(*client).shift_state, TShiftState::ssOpened);

    send(MakeTicket(kCashier, kKkm, Op::OPERATION_SELL_RETURN, {{"Нан", "1", 1, 150, 0, 5}},
                    {{Pay::PAYMENT_CASH, 155}}, 0, 0, TodaysStandardRate()));
    send(MakeTicket(kCashier, kKkm, Op::OPERATION_BUY, {{"Қант", "2", 10, 45.5}},
                    {{Pay::PAYMENT_CASH, 455}}));
    send(MakeTicket(kCashier, kKkm, Op::OPERATION_BUY_RETURN, {{"Қант", "2", 2, 45.5, 1}},
                    {{Pay::PAYMENT_CASH, 50}, {Pay::PAYMENT_CARD, 40}}));
    ASSERT_EQ(client->post("MoneyPlacement", Placement(1, 1000)).code(), 0);
    e.withdrawals += Tiyn(1000);

    // The X report, taken before the shift is closed, must give the same figures as the Z report
    // that follows.
    const Answer x = client->post("ZXReport", Report(1));
    ASSERT_EQ(x.code(), 0);
    ExpectReportMatches(TExtendedReportResponse::FromJSON(x.data()).Report(), e);

    const Answer sections = client->post("ZXReport", Report(2));
    ASSERT_EQ(sections.code(), 0);
    const auto sectionReport = TExtendedReportResponse::FromJSON(sections.data()).Report();
    // The day's items use three section codes, so three sections are expected.
    ASSERT_EQ(sectionReport.sectionsList.size(), 3u);
    EXPECT_EQ(sectionReport.sectionsList[0].section_code, "1");
    const Answer ops = client->post("ZXReport", Report(3));
    const auto operatorReport = TExtendedReportResponse::FromJSON(ops.data()).Report();
    ASSERT_EQ(operatorReport.sectionsList.size(), 1u);
    // The per-operator report has one section, whose code starts with "[3] " because all the
    // tickets came from one operator.
    EXPECT_EQ(operatorReport.sectionsList[0].section_code.rfind("[3] ", 0), 0u);

    const Answer z = client->post("ZXReport", Report(0));
    ASSERT_EQ(z.code(), 0);
    const auto zReport = TExtendedReportResponse::FromJSON(z.data()).Report();
    ExpectReportMatches(zReport, e);
    EXPECT_NE(zReport.close_shift_time.date.year, 0u);

    const TKKMObject after = DemoCashBox(*client);
    EXPECT_EQ(after.shift_state, TShiftState::ssClosed);
    // The Z report closed shift 1, so the cash box now shows shift number 2 in the closed state,
    // and the drawer carries over.
    EXPECT_EQ(after.fr_shift_number, 2);
    EXPECT_EQ(Tiyn(after.cash_sum), e.cash + e.deposits - e.withdrawals);
    // With the shift closed, an X report is refused with code 29.
    EXPECT_EQ(client->post("ZXReport", Report(1)).code(), 29);
}

TEST(SimHttp, FourClientsOnOneCashBoxGetDistinctNumbers) {
    SimProcess sim({"--db", TempPath("concurrent.db"), "--seed", "demo"});
    // 4 threads × 250 tickets gives 1000 sales on one cash box, all at the same time.
    constexpr int kClients = 4, kTickets = 250;
    std::mutex mutex;
    std::set<std::int64_t> numbers;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&] {
            SimClient client(sim.port());
            // The same JSON body is sent again and again, so only the server can make the document
            // numbers differ.
            const json::Json ticket = ToJson(CashSale(kCashier, kKkm, 10.5, 20));
            for (int i = 0; i < kTickets; ++i) {
                const Answer a = client.post("TradeOperation", ticket);
                if (a.code() != 0) {
                    ++failures;
                    continue;
                }
                std::lock_guard lock(mutex);
                // The set is shared across threads and guarded by the mutex. A number handed out
                // twice would leave it with fewer than 1000 entries.
                numbers.insert(a.data().at("body").at("shift_document_number").get<std::int64_t>());
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kClients * kTickets));
    SimClient client(sim.port());
    const TKKMObject box = DemoCashBox(client);
    // Each ticket is a cash sale of 10.5 with change, so the drawer grows by the total only: 1050
    // tiyn × 1000.
    EXPECT_EQ(Tiyn(box.cash_sum), Tiyn(10.5) * kClients * kTickets);
    EXPECT_EQ(Tiyn(box.non_nullable_sums[2]), Tiyn(10.5) * kClients * kTickets);
    // The counter holds the next document number, so after 1000 tickets it reads 1001.
    EXPECT_EQ(box.shift_document_number, kClients * kTickets + 1);
}

// What this proves: every ticket whose reply reached a client is in the database after the
// process dies without warning, and the drawer and the document counter agree with the tickets,
// so the reply is written only after the commit and a commit is all or nothing.
// What it does not prove: that the commit reached the disk. The page cache outlives a killed
// process, so this test would pass with synchronous=OFF as well; power loss is what FULL guards
// against, and SimDatabase.EveryConnectionRunsWalWithFullSync checks those modes directly.
TEST(SimHttp, KillNineKeepsEveryAcknowledgedTicket) {
    const std::string db = TempPath("crash.db");
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--db", db, "--seed", "demo"});
    std::mutex mutex;
    std::set<std::int64_t> acknowledged;
    std::atomic<bool> streaming{true};
    std::vector<std::thread> threads;
    for (int c = 0; c < 2; ++c) {
        // The port is captured by value, because `sim` is replaced after the kill while these
        // threads may still be running.
        threads.emplace_back([&, port = sim->port()] {
            SimClient client(port);
            const json::Json ticket = ToJson(CashSale(kCashier, kKkm, 7.25, 10));
            while (streaming) {
                const Answer a = client.post("TradeOperation", ticket);
                // Status 0 means no HTTP answer came back at all, which ends the loop. A refusal
                // with a non-zero code just retries.
                if (a.status == 0) break;  // the server is gone
                if (a.code() != 0) continue;
                std::lock_guard lock(mutex);
                acknowledged.insert(
                    a.data().at("body").at("shift_document_number").get<std::int64_t>());
            }
        });
    }
    // Waits up to 200 × 20 ms, about 4 s, for at least 60 acknowledged tickets, then kills the
    // process whatever the count.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard lock(mutex);
            if (acknowledged.size() >= 60) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sim->kill9();
    // The flag is cleared only after the kill, so the threads may still be in flight at the moment
    // the process dies.
    streaming = false;
    for (std::thread& t : threads) t.join();
    ASSERT_FALSE(acknowledged.empty());

    // Restarted without `--seed`, so everything it serves comes from the surviving file.
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--db", db});
    SimClient client(sim->port());
    const TKKMObject box = DemoCashBox(client);

    // The file is also opened directly, so the tickets can be counted independently of what the
    // server reports.
    Database database(db);
    Store store(database);
    const auto tickets = store.tickets(box.id, 1);
    std::set<std::int64_t> stored;
    std::int64_t cash = 0;
    for (const StoredTicket& t : tickets) {
        stored.insert(t.documentNumber);
        cash += t.cash.value();
    }
    // Extra stored tickets are allowed, since a reply may have been lost after its commit. A
    // missing acknowledged ticket is not.
    for (std::int64_t n : acknowledged) EXPECT_TRUE(stored.count(n)) << "lost ticket " << n;
    EXPECT_EQ(box.shift_document_number, static_cast<std::int32_t>(tickets.size()) + 1);
    // Stored cash is kept in units a hundred times finer than a tiyn, hence the division by 100.
    EXPECT_EQ(Tiyn(box.cash_sum), cash / 100);
    EXPECT_EQ(Tiyn(box.cash_sum), Tiyn(7.25) * static_cast<std::int64_t>(tickets.size()));
}

// The configurator's own command client (indented CR LF bodies, "pin" merged into the body,
// date-times rewritten to local time) over HTTPS with a certificate made for the test.
TEST(SimHttp, ServesTheConfiguratorsClientOverHttps) {
    const std::string cert = TempPath("cert.pem"), key = TempPath("key.pem");
    // Makes a one-day self-signed certificate with no passphrase. Its subject alternative name is
    // the loopback IP, so the client's host check passes.
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SimProcess sim(
        {"--db", TempPath("tls.db"), "--seed", "demo", "--tls-cert", cert, "--tls-key", key});
    EXPECT_NE(sim.stdoutText().find("https://"), std::string::npos);
    const std::string base = "https://127.0.0.1:" + std::to_string(sim.port()) + "/";
    auto send = [&](const std::string& name, const std::string& body,
                    std::vector<std::pair<std::string, std::string>> params,
                    std::vector<std::string> dateTimes = {}) {
        // A new configurator client is built for each command. It trusts only the test
        // certificate, and the PIN goes in as a parameter that the client merges into the body.
        TMyHTTPClient client(base + name);
        client.TrustedCertificate = cert;
        client.AddHeader("Authorization", "Bearer kiwa");
        for (auto& [k, v] : params) client.AddParam(k, v);
        client.RequestBody = body;
        client.DateTimeMembers = std::move(dateTimes);
        return client.Send();
    };

    const TCustomHTTPResponse list = send("GetOperatorList", "", {{"pin", kAdmin}});
    ASSERT_EQ(list.Status_Code, 200) << list.Status_Text;
    EXPECT_EQ(json::Parse(list.Response_Body).at("response_data").at(0).at("id"), 1);

    const TCustomHTTPResponse vendor =
        send("GetVendorId", "", {{"pin", kAdmin}, {"ofd_uid", "76A41602F148468EA85FA0ECBA8B4BBB"}});
    const json::Json vendorData = json::Parse(vendor.Response_Body).at("response_data");
    // The manufacture date returned must be the one derived from the returned vendor id.
    EXPECT_EQ(ManufactureDateFromVendorId(vendorData.at("vendor_id").get<std::string>()),
              ParseDateTime(vendorData.at("manufacture_date").get<std::string>())->value);

    TSimpleTicketRequest ticket =
        MakeTicket("", kKkm, Op::OPERATION_SELL, {{"Нан", "1", 2, 150}}, {{Pay::PAYMENT_CASH, 500}},
                   0, 0, TodaysStandardRate());
    // The client rewrites this member to local time before sending, which the server must accept.
    ticket.date_time = MakeDateTime(2024, 3, 1, 15, 4, 5, 250);
    const TCustomHTTPResponse sale =
        send("TradeOperation", ticket.AsJSON(), {{"pin", kCashier}}, {"date_time"});
    ASSERT_EQ(sale.Status_Code, 200);
    const json::Json envelope = json::Parse(sale.Response_Body);
    ASSERT_EQ(envelope.at("response_code"), 0) << sale.Response_Body;
    const auto reply = TExtendedTicketResponse::FromJSON(envelope.at("response_data"));
    // Two loaves at 150 make 300, paid with 500 in cash, so the change must be 200.
    EXPECT_EQ(Tiyn(reply.Ticket().amounts.change), Tiyn(200));

    TKKMObject fresh;
    fresh.ofd_uid = "76A41602F148468EA85FA0ECBA8B4BBB";
    fresh.ofd_id = 4242;
    fresh.ofd_token = 77;
    // Saves a new cash box through the same client, with its manufacture_date rewritten the same
    // way.
    const TCustomHTTPResponse saved =
        send("SaveKKM", fresh.AsJSON(true), {{"pin", kAdmin}}, {"manufacture_date"});
    EXPECT_EQ(json::Parse(saved.Response_Body).at("response_code"), 0) << saved.Response_Body;

    // A plain HTTP request to the TLS port gets no envelope.
    SimClient plain(sim.port());
    // Plain HTTP on the TLS port must not get a successful answer.
    EXPECT_NE(plain.post("GetOperatorList", {{"pin", kAdmin}}).status, 200);
}

TEST(SimHttp, RefusesADatabaseOfANewerProgram) {
    const std::string db = TempPath("newer.db");
    {
        // Opening Store on the new file creates the current schema. The version is then raised
        // past it, and the scope closes the file before the program runs.
        Database database(db);
        Store store(database);
        database.setUserVersion(kSchemaVersion + 1);
    }
    std::string err;
    // The program must exit with status 3 and mention the schema version on stderr rather than
    // serve the file.
    EXPECT_EQ(RunToExit({"--db", db, "--port", "0"}, err), 3);
    EXPECT_NE(err.find("schema version"), std::string::npos) << err;
}

}  // namespace
}  // namespace tellary::sim::test
