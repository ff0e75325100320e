#pragma once
// The console reporter of a benchmark program that also prints, at the end, the ratio of each
// measured code to its floor run in the same program: time per iteration of the one over that of
// the other, both doing the same work. Both the real-time and the CPU-time ratio are printed: on
// a shared machine the CPU time of these single-threaded loops is the steadier of the two.
// Pairs are named by benchmark (function) name.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tellary::bench {

class PairRatioReporter : public benchmark::ConsoleReporter {
public:
    // {measured, floor} names.
    explicit PairRatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const auto n = static_cast<double>(run.iterations);
            seconds_[run.run_name.function_name] = {run.real_accumulated_time / n,
                                                    run.cpu_accumulated_time / n};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [measured, floor] : pairs_) {
            const auto m = seconds_.find(measured);
            const auto f = seconds_.find(floor);
            if (m == seconds_.end() || f == seconds_.end()) continue;
            const Times& a = m->second;
            const Times& b = f->second;
            if (b.real <= 0 || b.cpu <= 0) continue;
            std::printf(
                "ratio %s / %s: %.2f real (%.3f / %.3f ms), %.2f CPU (%.3f / %.3f ms) per "
                "iteration\n",
                measured.c_str(), floor.c_str(), a.real / b.real, a.real * 1e3, b.real * 1e3,
                a.cpu / b.cpu, a.cpu * 1e3, b.cpu * 1e3);
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    struct Times {
        double real = 0, cpu = 0;  // seconds per iteration
    };
    std::map<std::string, Times> seconds_;
};

// Runs the registered benchmarks with the reporter; the body of main().
inline int RunWithRatios(int argc, char** argv,
                         std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    PairRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace tellary::bench
