// Tickets per second through the simulated core on loopback (two client threads, five-position
// tickets), beside the floor that SQLite itself sets: the same number of transactions with the
// same writes, on the same disk with the same settings, without HTTP or the fiscal rules.
// The ratio of the two is printed at the end.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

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

double g_httpRate = 0;
double g_floorRate = 0;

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
        true);
}

std::string FiveLineTicket() { return json::Write(ToJson(FiveLineRequest())); }

// The registered form of that ticket, which is what each transaction of the floor writes.
std::string RegisteredFiveLineTicket() {
    const TSimpleTicketRequest request = FiveLineRequest();
    const TicketInput input = ToTicketInput(request);
    const Settlement settlement = SettleTicket(input, 0);
    Registration reg;
    reg.momentLocal = Now();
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

void BM_TicketsOverLoopback(benchmark::State& state) {
    // The request log is one line per ticket; keep it out of the figures.
    std::freopen("/dev/null", "w", stderr);
    RunningCore core;
    const std::string body = FiveLineTicket();
    std::int64_t tickets = 0;
    for (auto _ : state) {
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
        tickets += kTicketsPerIteration;
    }
    state.counters["tickets_per_s"] =
        benchmark::Counter(static_cast<double>(tickets), benchmark::Counter::kIsRate);
    RemoveDb(core.path);
}

// The writes of one ticket: the registered body, the cash box row and the document counter,
// one BEGIN IMMEDIATE ... COMMIT each.
void BM_SqliteFloor(benchmark::State& state) {
    const std::string path = FreshDb("_floor.db");
    {
        Database db(path);
        Store store(db);
        SeedDatabase(store, Seed::Demo, "1234");
        CashBox box = *store.cashBoxByOfdId(kKkm);
        const std::string registered = RegisteredFiveLineTicket();
        std::int32_t document = 1;
        // Two writers behind one lock, as the server's request threads are.
        std::mutex lock;
        for (auto _ : state) {
            std::vector<std::thread> writers;
            for (int c = 0; c < kClients; ++c) {
                writers.emplace_back([&] {
                    for (int i = 0; i < kTicketsPerIteration / kClients; ++i) {
                        std::lock_guard guard(lock);
                        Transaction tx(db);
                        store.cashBoxByOfdId(kKkm);
                        store.nextPrintedNumber();
                        store.insertTicket({0, box.record.id, 1, document++, 2, 10000, 10000, false,
                                            0, registered});
                        box.cash += 10000;
                        store.updateCashBox(box);
                        tx.commit();
                    }
                });
            }
            for (std::thread& t : writers) t.join();
        }
        state.counters["transactions_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * kTicketsPerIteration,
                               benchmark::Counter::kIsRate);
    }
    RemoveDb(path);
}

BENCHMARK(BM_TicketsOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SqliteFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps the per-second figures of both runs to print their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double seconds = run.real_accumulated_time;
            if (seconds <= 0) continue;
            const double rate =
                static_cast<double>(run.iterations) * kTicketsPerIteration / seconds;
            if (run.benchmark_name().find("Loopback") != std::string::npos) g_httpRate = rate;
            if (run.benchmark_name().find("Floor") != std::string::npos) g_floorRate = rate;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace tellary::sim

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tellary::sim::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using tellary::sim::g_floorRate;
    using tellary::sim::g_httpRate;
    if (g_httpRate > 0 && g_floorRate > 0)
        std::printf("tickets/s over loopback %.0f, SQLite floor %.0f transactions/s, ratio %.2f\n",
                    g_httpRate, g_floorRate, g_httpRate / g_floorRate);
    benchmark::Shutdown();
    return 0;
}
