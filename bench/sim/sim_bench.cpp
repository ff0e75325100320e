// Tickets per second through the simulated core on loopback (two client threads, five-position
// tickets), beside the floor that SQLite itself sets: the same number of transactions with the
// same writes, on the same disk with the same settings, without HTTP or the fiscal rules.
// On a shared machine the load drifts, so the two run in alternating rounds (which of them goes
// first alternates too) and the figures are medians over the rounds: the ratio is the median of
// the rounds' ratios.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/core_service.h"
#include "sim/seed.h"
#include "sim/server.h"
#include "sim/store.h"
#include "sim/ticket_fixtures.h"
#include "sim/ticket_message.h"

namespace tellary::sim {
namespace {

constexpr int kTicketsPerIteration = 200;
constexpr int kClients = 2;
constexpr std::uint32_t kKkm = 11545;

constexpr int kRounds = 21;

// Beside the benchmark program (the build disk), never in the caller's working folder.
std::string FreshDb(const char* name) {
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string path =
        (dir / (std::string("sim_bench_") + std::to_string(::getpid()) + name)).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    return path;
}

void RemoveDb(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

TSimpleTicketRequest FiveLineRequest() {
    return test::MakeTicket(
        "3333", kKkm, TOperationTypeEnum::OPERATION_SELL,
        {{"Нан бидай", "1", 2, 150, 20},
         {"Сүт 3.2%", "2", 1, 420},
         {"Ірімшік", "2", 0.35, 4200},
         {"Алма", "3", 1.2, 890, 0, 15},
         {"Шай", "3", 1, 1250}},
        {{TPaymentTypeEnum::PAYMENT_CASH, 5000}, {TPaymentTypeEnum::PAYMENT_CARD, 1000}}, 0, 0,
        test::TodaysStandardRate());
}

std::string FiveLineTicket() { return json::Write(ToJson(FiveLineRequest())); }

// The registered form of that ticket, which is what each transaction of the floor writes.
std::string RegisteredFiveLineTicket() {
    const TSimpleTicketRequest request = FiveLineRequest();
    const TicketInput input = ToTicketInput(request);
    Registration reg;
    reg.momentLocal = Now();
    const Settlement settlement = SettleTicket(input, 0, vat::DayOf(reg.momentLocal));
    reg.operatorCode = 3;
    reg.operatorName = "Дмитрий Ким";
    reg.shiftNumber = 1;
    reg.documentNumber = 1;
    reg.printedNumber = 1;
    reg.fiscalSign = "0123456789";
    return json::Write(ToJson(BuildRegisteredTicket(request, input, settlement, reg)));
}

struct RunningCore {
    std::string path = FreshDb("_http.db");
    Database db{path};
    Store store{db};
    std::unique_ptr<CoreService> service;
    std::unique_ptr<SimServer> server;
    std::thread thread;

    RunningCore() {
        SeedDatabase(store, Seed::Demo, "1234");
        service = std::make_unique<CoreService>(store, ServiceConfig{});
        server = std::make_unique<SimServer>(*service, ServerOptions{"127.0.0.1", 0, {}, {}});
        std::string error;
        if (!server->bind(error)) throw std::runtime_error(error);
        thread = std::thread([this] { server->serve(); });
    }
    ~RunningCore() {
        server->stop();
        thread.join();
        server.reset();
        service.reset();
    }
};

// One round of the server: kTicketsPerIteration tickets from kClients client threads.
void ServerRound(RunningCore& core, const std::string& body) {
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", core.server->port());
            const httplib::Headers auth{{"Authorization", "Bearer kiwa"}};
            for (int i = 0; i < kTicketsPerIteration / kClients; ++i) {
                const auto res = client.Post("/TradeOperation", auth, body, "application/json");
                if (!res || res->status != 200 ||
                    res->body.find("\"response_code\":0") == std::string::npos)
                    std::abort();
            }
        });
    }
    for (std::thread& t : clients) t.join();
}

// The floor's database: the writes of one ticket (the registered body, the cash box row and the
// document counter), one BEGIN IMMEDIATE ... COMMIT each, by two writers behind one lock as the
// server's request threads are.
struct Floor {
    std::string path = FreshDb("_floor.db");
    Database db{path};
    Store store{db};
    CashBox box;
    std::string registered = RegisteredFiveLineTicket();
    std::int32_t document = 1;
    std::mutex lock;

    Floor() {
        SeedDatabase(store, Seed::Demo, "1234");
        box = *store.cashBoxByOfdId(kKkm);
    }

    void round() {
        std::vector<std::thread> writers;
        for (int c = 0; c < kClients; ++c) {
            writers.emplace_back([&] {
                for (int i = 0; i < kTicketsPerIteration / kClients; ++i) {
                    std::lock_guard guard(lock);
                    Transaction tx(db);
                    store.cashBoxByOfdId(kKkm);
                    store.nextPrintedNumber();
                    store.insertTicket(
                        {0, box.record.id, 1, document++, 2, 10000, 10000, false, 0, registered});
                    box.cash += 10000;
                    store.updateCashBox(box);
                    tx.commit();
                }
            });
        }
        for (std::thread& t : writers) t.join();
    }
};

template <typename Fn>
double SecondsOf(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Medians {
    double serverRate = 0, floorRate = 0, ratio = 0;
} g_medians;

// Each iteration is one round of both; its time is the server's half.
void BM_TicketsAgainstTheFloorPaired(benchmark::State& state) {
    // The request log is one line per ticket; keep it out of the figures.
    std::freopen("/dev/null", "w", stderr);
    const std::string body = FiveLineTicket();
    std::vector<double> server, floor, ratios;
    std::string paths[2];
    {
        RunningCore core;
        Floor sqlite;
        paths[0] = core.path;
        paths[1] = sqlite.path;
        for (auto _ : state) {
            double serverSeconds = 0, floorSeconds = 0;
            auto runServer = [&] { serverSeconds = SecondsOf([&] { ServerRound(core, body); }); };
            auto runFloor = [&] { floorSeconds = SecondsOf([&] { sqlite.round(); }); };
            if (server.size() % 2 == 0) {
                runServer();
                runFloor();
            } else {
                runFloor();
                runServer();
            }
            server.push_back(kTicketsPerIteration / serverSeconds);
            floor.push_back(kTicketsPerIteration / floorSeconds);
            ratios.push_back(server.back() / floor.back());
            state.SetIterationTime(serverSeconds);
        }
    }
    for (const std::string& path : paths) RemoveDb(path);
    g_medians = {Median(server), Median(floor), Median(ratios)};
    state.counters["tickets_per_s"] = g_medians.serverRate;
    state.counters["floor_per_s"] = g_medians.floorRate;
    state.counters["ratio"] = g_medians.ratio;
}

BENCHMARK(BM_TicketsAgainstTheFloorPaired)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kRounds);

}  // namespace
}  // namespace tellary::sim

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto& m = tellary::sim::g_medians;
    if (m.floorRate > 0)
        std::printf(
            "medians of %d paired rounds: %.0f tickets/s over loopback, SQLite floor %.0f "
            "transactions/s, ratio %.2f\n",
            tellary::sim::kRounds, m.serverRate, m.floorRate, m.ratio);
    benchmark::Shutdown();
    return 0;
}
