// Faults injected into the simulated core's replies, on the live process: the command commits,
// its reply is lost (no byte of it reaches the client) or late, the request log says so, and the
// calls that follow are answered as usual.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/http_client.h"
#include "records/kkm_object.h"
#include "sim_process.h"
#include "ticket_fixtures.h"

namespace tellary::sim::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKkm = 11545;
constexpr const char* kCashier = "3333";

TKKMObject DemoCashBox(SimClient& client) {
    const Answer a = client.post("GetKKMList", {{"pin", "1234"}});
    EXPECT_EQ(a.code(), 0);
    return TKKMObject::FromJSON(a.data().at(0));
}

std::string Sale() { return json::Write(ToJson(CashSale(kCashier, kKkm, 250, 300))); }

json::Json Deposit(double sum) {
    return {{"kkm_ofd_id", kKkm}, {"pin", kCashier}, {"operation", 0}, {"sum", sum}};
}

// As the configurator sends: its own client, with the response time-out given.
TCustomHTTPResponse Send(int port, const std::string& command, const std::string& body,
                         int responseTimeoutMs = 20000) {
    TMyHTTPClient client("http://127.0.0.1:" + std::to_string(port) + "/" + command);
    client.AddHeader("Authorization", "Bearer kiwa");
    client.RequestBody = body;
    client.ResponseTimeout = responseTimeoutMs;
    return client.Send();
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(SimFaults, DropReplyCommitsTheChosenCallAndClosesBeforeAnyByte) {
    SimProcess sim({"--db", TempPath("drop.db"), "--seed", "demo", "--fault",
                    "drop-reply=TradeOperation:2", "--fault", "drop-reply=TradeOperation:3"});
    SimClient client(sim.port());
    const std::int32_t first = DemoCashBox(client).shift_document_number;

    EXPECT_EQ(Send(sim.port(), "TradeOperation", Sale()).Status_Code, 200) << "call 1 is answered";
    {
        RawRequest second(sim.port(), "TradeOperation", Sale());
        EXPECT_EQ(second.reply(), "") << "call 2 must get no byte of a reply";
    }
    // The configurator's client sees no reply at all, after its request went out.
    const TCustomHTTPResponse third = Send(sim.port(), "TradeOperation", Sale());
    EXPECT_EQ(third.Status_Code, 0) << third.Response_Body;
    EXPECT_TRUE(third.Request_Sent);
    EXPECT_EQ(Send(sim.port(), "TradeOperation", Sale()).Status_Code, 200) << "call 4 is answered";

    EXPECT_EQ(DemoCashBox(client).shift_document_number, first + 4) << "all four committed";
    const std::string log = sim.logText();
    EXPECT_NE(log.find("TradeOperation 200 0"), std::string::npos) << log;
    EXPECT_NE(log.find("fault drop-reply (call 2): closed without a reply"), std::string::npos)
        << log;
    EXPECT_NE(log.find("fault drop-reply (call 3): closed without a reply"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("(call 1)"), std::string::npos) << log;
    EXPECT_EQ(log.find("(call 4)"), std::string::npos) << log;
}

TEST(SimFaults, DelayReplyCommitsAtOnceAndAnswersLate) {
    constexpr int kDelayMs = 1500;
    SimProcess sim({"--db", TempPath("delay.db"), "--seed", "demo", "--fault",
                    "delay-reply=MoneyPlacement:" + std::to_string(kDelayMs)});
    SimClient client(sim.port());
    const TKKMObject before = DemoCashBox(client);

    const auto start = Clock::now();
    auto late = std::async(std::launch::async, [&] {
        RawRequest request(sim.port(), "MoneyPlacement", json::Write(Deposit(700)));
        return request.reply();
    });
    // The drawer has moved while the reply is still held back.
    bool committedEarly = false;
    while (!committedEarly && Clock::now() - start < std::chrono::milliseconds(kDelayMs / 2)) {
        committedEarly = DemoCashBox(client).cash_sum == before.cash_sum + 700;
        if (!committedEarly) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(committedEarly);
    const std::string reply = late.get();
    EXPECT_GE(Milliseconds(Clock::now() - start), kDelayMs);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;

    // A client that stops waiting earlier sees a time-out, and the second deposit is on time.
    const auto again = Clock::now();
    EXPECT_EQ(Send(sim.port(), "MoneyPlacement", json::Write(Deposit(1)), 300).Status_Code, 200);
    EXPECT_LT(Milliseconds(Clock::now() - again), kDelayMs);
    EXPECT_EQ(DemoCashBox(client).cash_sum, before.cash_sum + 701);
    const std::string log = sim.logText();
    EXPECT_NE(log.find("MoneyPlacement 200 0"), std::string::npos) << log;
    EXPECT_NE(log.find("fault delay-reply 1500ms (call 1)"), std::string::npos) << log;
}

// Several faults at once; a reply held back does not hold up the end of the program.
TEST(SimFaults, SeveralFaultsAndAStopDuringADelay) {
    SimProcess sim({"--db", TempPath("several.db"), "--seed", "demo", "--fault",
                    "drop-reply=MoneyPlacement", "--fault", "delay-reply=TradeOperation:60000"});
    SimClient client(sim.port());
    const TKKMObject before = DemoCashBox(client);

    const TCustomHTTPResponse dropped =
        Send(sim.port(), "MoneyPlacement", json::Write(Deposit(500)));
    EXPECT_EQ(dropped.Status_Code, 0);
    const TCustomHTTPResponse timedOut = Send(sim.port(), "TradeOperation", Sale(), 500);
    EXPECT_EQ(timedOut.Status_Code, 0);
    EXPECT_TRUE(timedOut.Request_Sent);
    const TKKMObject after = DemoCashBox(client);
    EXPECT_EQ(after.shift_document_number, before.shift_document_number + 2);
    EXPECT_EQ(after.cash_sum, before.cash_sum + 500 + 250);

    const auto stopping = Clock::now();
    EXPECT_EQ(sim.stop(), 0);
    EXPECT_LT(Milliseconds(Clock::now() - stopping), 10000);
}

}  // namespace
}  // namespace tellary::sim::test
