// A GetKKMList reply of 10,000 cash boxes: reading it into records, and writing them back, each
// against its floor: nlohmann parsing the same text alone, and nlohmann parsing it and dumping it
// again. The write-back sides count the bytes they read and the bytes they write; the ratio of
// each pair is printed at the end.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/cash_box_list_reply.h"
#include "bench/pair_ratio.h"
#include "core/json.h"
#include "records/kkm_object.h"

namespace {

using tellary::TKKMObject;
using tellary::json::Json;

// Builds one reply text and times four loops over it, two measured paths and two floors. ReplyText
// generates the text on first use and every benchmark reads the same copy. Each loop reports bytes
// per iteration through SetBytesProcessed. main then hands the benchmark names, in
// measured-and-floor pairs, to the ratio reporter.
constexpr int kCashBoxes = 10000;

const std::string& ReplyText() {
    // The function-local static is built once, on the first call, so generating 10,000 cash boxes
    // never lands inside a timed loop.
    static const std::string text = tellary::bench::CashBoxListReply(kCashBoxes);
    return text;
}

void BM_NlohmannParseOnly(benchmark::State& state) {
    const std::string& text = ReplyText();
    for (auto _ : state) {
        Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannParseAndDump(benchmark::State& state) {
    const std::string& text = ReplyText();
    std::size_t written = 0;
    for (auto _ : state) {
        Json parsed = Json::parse(text);
        // Only the response_data array is dumped, the same part that the write-back side turns
        // into records and writes, so the two sides write comparable output.
        std::string dumped = parsed.at("response_data").dump();
        written = dumped.size();
        benchmark::DoNotOptimize(dumped.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (text.size() + written)));
}

void BM_ReadIntoRecords(benchmark::State& state) {
    const std::string& text = ReplyText();
    for (auto _ : state) {
        const Json reply = tellary::json::Parse(text);
        std::vector<TKKMObject> records;
        // Reserving the full count keeps vector growth out of the measured time.
        records.reserve(kCashBoxes);
        for (const Json& element : reply.at("response_data"))
            records.push_back(TKKMObject::FromJSON(element));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadIntoRecordsAndWriteBack(benchmark::State& state) {
    const std::string& text = ReplyText();
    std::size_t bytesWritten = 0;
    for (auto _ : state) {
        const Json reply = tellary::json::Parse(text);
        std::vector<TKKMObject> records;
        records.reserve(kCashBoxes);
        for (const Json& element : reply.at("response_data"))
            records.push_back(TKKMObject::FromJSON(element));
        Json list = Json::array();
        for (const TKKMObject& kkm : records) list.push_back(kkm.AsJSONObject());
        std::string written = tellary::json::Write(list);
        bytesWritten = written.size();
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * (text.size() + bytesWritten)));
}

BENCHMARK(BM_NlohmannParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseAndDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoRecordsAndWriteBack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered function names, because the reporter looks runs up by
    // function name and silently skips any pair it cannot find.
    return tellary::bench::RunWithRatios(
        argc, argv,
        {{"BM_ReadIntoRecords", "BM_NlohmannParseOnly"},
         {"BM_ReadIntoRecordsAndWriteBack", "BM_NlohmannParseAndDump"}});
}
