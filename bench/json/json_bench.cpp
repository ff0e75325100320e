// Ten thousand cash-box-sized objects through our JSON conventions, against nlohmann's parser
// alone on the same text: the difference is what the ASCII writer, the depth guard and the
// case-insensitive typed reading cost. Each side counts the bytes it produces or reads itself,
// and the ratio of each pair (same objects, same text) is printed at the end.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/pair_ratio.h"
#include "core/json.h"

namespace {

using tellary::json::Json;
namespace json = tellary::json;

// Every benchmark walks all ten thousand objects or texts in each iteration, so both times and
// byte counts scale with this count.
constexpr int kObjects = 10'000;

// Builds object i with integer, string, bool and double fields, two nested objects and a string
// array. Values vary with i, so no two texts are equal, and the Cyrillic and Kazakh strings give
// the ASCII writer characters to escape.
Json CashBox(int i) {
    Json reg = {{"reg_number", "6001" + std::to_string(100000 + i)},
                {"factory_number", "TLY" + std::to_string(i)},
                {"ofd_name", "АО «Казахтелеком»"},
                {"token", "c5b1e0f4-2d6b-4a4e-9c3e-" + std::to_string(100000000000 + i)},
                {"registration_date", "2024-03-01T10:04:05.250"}};
    Json org = {{"name", "ТОО «Магазин №" + std::to_string(i) + "»"},
                {"bin", "123456789012"},
                {"address", "г. Алматы, ул. Абая, д. " + std::to_string(i % 300)},
                {"vat_certificate", {{"series", "60001"}, {"number", std::to_string(i)}}}};
    return {{"id", i},
            {"name", "Касса " + std::to_string(i)},
            {"ofd_id", 1000 + i},
            {"ofd_uid", "kazakhtelecom"},
            {"shift_number", i % 365},
            {"shift_open", i % 2 == 0},
            {"cash_sum", 150000.5 + i},
            {"revenue", 32.142857142857146 * i},
            {"non_nullable_sale", 98765432.1},
            {"non_nullable_return", 0.0},
            {"offline_queue", 0},
            {"is_blocked", false},
            {"last_ticket_date", "2024-03-01T15:04:05.250"},
            {"reg_info", reg},
            {"org", org},
            {"ad_texts", Json::array({"Спасибо за покупку!", "Қош келдіңіз"})}};
}

// Flat target of ReadCashBox: the fields of reg_info, org and vat_certificate land in plain
// members, so reading copies strings and numbers but builds no tree of its own.
struct CashBoxRecord {
    std::int64_t id = 0;
    std::string name;
    std::int64_t ofdId = 0;
    std::string ofdUid;
    std::int32_t shiftNumber = 0;
    bool shiftOpen = false;
    double cashSum = 0, revenue = 0, sale = 0, refund = 0;
    std::int32_t offlineQueue = 0;
    bool blocked = false;
    std::string lastTicket;
    std::string regNumber, factoryNumber, ofdName, token, registered;
    std::string orgName, bin, address, vatSeries, vatNumber;
    std::vector<std::string> adTexts;
};

CashBoxRecord ReadCashBox(const json::Reader& r) {
    CashBoxRecord c;
    // The key is "ID" while CashBox writes "id", so this field is filled only through a lookup
    // that ignores case.
    r.get("ID", c.id);
    r.get("name", c.name);
    r.get("ofd_id", c.ofdId);
    r.get("ofd_uid", c.ofdUid);
    r.get("shift_number", c.shiftNumber);
    r.get("shift_open", c.shiftOpen);
    r.get("cash_sum", c.cashSum);
    r.get("revenue", c.revenue);
    r.get("non_nullable_sale", c.sale);
    r.get("non_nullable_return", c.refund);
    r.get("offline_queue", c.offlineQueue);
    r.get("is_blocked", c.blocked);
    r.get("last_ticket_date", c.lastTicket);
    // Nested objects are read through callbacks that receive a Reader for the inner object; the
    // lambdas capture c by reference to fill the flat record.
    r.object("reg_info", [&c](const json::Reader& reg) {
        reg.get("reg_number", c.regNumber);
        reg.get("factory_number", c.factoryNumber);
        reg.get("ofd_name", c.ofdName);
        reg.get("token", c.token);
        reg.get("registration_date", c.registered);
    });
    r.object("org", [&c](const json::Reader& org) {
        org.get("name", c.orgName);
        org.get("bin", c.bin);
        org.get("address", c.address);
        org.object("vat_certificate", [&c](const json::Reader& vat) {
            vat.get("series", c.vatSeries);
            vat.get("number", c.vatNumber);
        });
    });
    // Elements are appended in array order, each converted by As using the path the callback
    // receives.
    r.array("ad_texts", [&c](const Json& text, const std::string& path) {
        c.adTexts.push_back(json::As<std::string>(text, path));
    });
    return c;
}

// Built once on first use and shared by every benchmark; each benchmark calls it before its timed
// loop, so building the objects lands in no measurement.
const std::vector<Json>& Objects() {
    static const std::vector<Json> objects = [] {
        std::vector<Json> v;
        v.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) v.push_back(CashBox(i));
        return v;
    }();
    return objects;
}

// The wire text of every object, written by our writer (indented, ASCII, CR LF).
const std::vector<std::string>& Texts() {
    // Derived from Objects(), so the first call builds both; the parse and read benchmarks
    // therefore read exactly what our writer produced.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        v.reserve(kObjects);
        for (const Json& o : Objects()) v.push_back(json::Write(o, true));
        return v;
    }();
    return texts;
}

// Summed again on every call, but it is only used after a timed loop, when the byte rate is set,
// so the summing is not measured.
std::size_t TotalBytes() {
    std::size_t n = 0;
    for (const auto& t : Texts()) n += t.size();
    return n;
}

// nlohmann's own text is shorter (raw UTF-8, LF): its writer is credited with what it writes.
std::size_t DumpBytes() {
    // Serializes every object again only to count its length; like TotalBytes, it runs after the
    // timed loop.
    std::size_t n = 0;
    for (const Json& o : Objects()) n += o.dump(2).size();
    return n;
}

void BM_WriteOurs(benchmark::State& state) {
    const auto& objects = Objects();
    for (auto _ : state) {
        // DoNotOptimize makes the returned string an observed value, so the compiler cannot drop
        // the write.
        for (const Json& o : objects) benchmark::DoNotOptimize(json::Write(o, true));
    }
    // Bytes per run times runs: with a total of, say, 30 MB and 5 iterations, the reported rate is
    // 150 MB over the measured time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes()));
}

void BM_WriteNlohmannDump(benchmark::State& state) {
    const auto& objects = Objects();
    for (auto _ : state) {
        for (const Json& o : objects) benchmark::DoNotOptimize(o.dump(2));
    }
    // Credited with nlohmann's own shorter output, so the two writers' byte rates count different
    // bytes while the time ratio covers the same objects.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DumpBytes()));
}

// Times parsing plus typed reading of each text; against BM_ParseNlohmannAlone, the ratio covers
// everything our side adds on top of the bare parser.
void BM_ReadOurs(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const std::string& t : texts) {
            const Json v = json::Parse(t);
            benchmark::DoNotOptimize(ReadCashBox(json::Reader::Of(v, "kkm")));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes()));
}

// Our Parse alone on the same texts; its ratio to BM_ParseNlohmannAlone leaves out the typed
// reading.
void BM_ParseOurs(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const std::string& t : texts) benchmark::DoNotOptimize(json::Parse(t));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes()));
}

void BM_ParseNlohmannAlone(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const std::string& t : texts) benchmark::DoNotOptimize(Json::parse(t));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes()));
}

// Milliseconds per iteration suit ten thousand objects per run; main pairs these benchmarks by
// their registered names.
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNlohmannDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNlohmannAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Two of the three pairs share BM_ParseNlohmannAlone; a benchmark renamed above must be
    // renamed here as well.
    return tellary::bench::RunWithRatios(argc, argv,
                                         {{"BM_WriteOurs", "BM_WriteNlohmannDump"},
                                          {"BM_ParseOurs", "BM_ParseNlohmannAlone"},
                                          {"BM_ReadOurs", "BM_ParseNlohmannAlone"}});
}
