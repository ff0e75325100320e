// Start-up to the first shown main window, measured per fresh process: the configurator and a
// bare QMainWindow program alternate in the same run, so both see the same machine state.
// Each iteration's time is spawn -> the probe's first paint (CLOCK_MONOTONIC, printed by the
// probe). Without a DISPLAY the probes run on the offscreen platform.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the probe and returns the seconds from spawn to its first frame.
double StartOnce(const std::string& probe) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(probe.c_str()), nullptr};
    const long long started = NowNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + probe);
    }
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (text.empty()) throw std::runtime_error(probe + " showed no window");
    return static_cast<double>(std::stoll(text) - started) / 1e9;
}

void Probe(benchmark::State& state, const char* name) {
    const std::string probe = std::string(TELLARY_STARTUP_PROBES) + "/" + name;
    for (auto _ : state) {
        try {
            state.SetIterationTime(StartOnce(probe));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// On a shared machine the load drifts between the separate benchmarks above; here every
// iteration starts the three probes back to back, and the ratios are medians of those triples.
// The iteration time is the configurator's.
void BM_StartupRatioPaired(benchmark::State& state) {
    const std::string dir = std::string(TELLARY_STARTUP_PROBES) + "/";
    std::vector<double> bare, text, configurator, overBare, overText;
    for (auto _ : state) {
        try {
            bare.push_back(StartOnce(dir + "startup_bare_window"));
            text.push_back(StartOnce(dir + "startup_bare_text_window"));
            configurator.push_back(StartOnce(dir + "startup_configurator"));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        overBare.push_back(configurator.back() / bare.back());
        overText.push_back(configurator.back() / text.back());
        state.SetIterationTime(configurator.back());
    }
    state.counters["bare_ms"] = Median(bare) * 1e3;
    state.counters["text_ms"] = Median(text) * 1e3;
    state.counters["configurator_ms"] = Median(configurator) * 1e3;
    state.counters["over_bare"] = Median(overBare);
    state.counters["over_text"] = Median(overText);
}

void BM_StartupBareMainWindow(benchmark::State& state) { Probe(state, "startup_bare_window"); }
void BM_StartupBareTextWindow(benchmark::State& state) { Probe(state, "startup_bare_text_window"); }
void BM_StartupConfigurator(benchmark::State& state) { Probe(state, "startup_configurator"); }

}  // namespace

BENCHMARK(BM_StartupBareMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(2);
BENCHMARK(BM_StartupBareTextWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(2);
BENCHMARK(BM_StartupConfigurator)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(2);

BENCHMARK(BM_StartupRatioPaired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
