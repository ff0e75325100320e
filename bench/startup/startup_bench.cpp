// Start-up to the first shown main window, measured per fresh process: the configurator and a
// bare QMainWindow program alternate in the same run, so both see the same machine state.
// Each iteration's time is spawn -> the probe's first paint (CLOCK_MONOTONIC, printed by the
// probe). Idle memory is each probe's resident and private memory a while after that frame
// (first_shown.h). Without a DISPLAY the probes run on the offscreen platform.
// TELLARY_STARTUP_PROBES=DIR runs the probes of another build (a copy of build/bench/startup/
// made before a change, say) with this harness.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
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

std::string ProbeDir() {
    const char* dir = std::getenv("TELLARY_STARTUP_PROBES");
    return std::string(dir != nullptr && *dir != '\0' ? dir : TELLARY_STARTUP_PROBES) + "/";
}

struct ProbeRun {
    double seconds = 0;                    // spawn -> first frame
    long long rssKib = 0, privateKib = 0;  // with --idle-memory only
};

// Runs the probe to its end and reads what it printed.
ProbeRun RunProbe(const std::string& probe, bool idleMemory) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char idle[] = "--idle-memory";
    char* argv[] = {const_cast<char*>(probe.c_str()), idleMemory ? idle : nullptr, nullptr};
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
    std::istringstream lines(text);
    long long shownNs = 0;
    ProbeRun run;
    if (!(lines >> shownNs)) throw std::runtime_error(probe + " showed no window");
    run.seconds = static_cast<double>(shownNs - started) / 1e9;
    if (idleMemory && !(lines >> run.rssKib >> run.privateKib))
        throw std::runtime_error(probe + " told no memory");
    return run;
}

double StartOnce(const std::string& probe) { return RunProbe(probe, false).seconds; }

void Probe(benchmark::State& state, const char* name) {
    const std::string probe = ProbeDir() + name;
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
    const std::string dir = ProbeDir();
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

// Idle memory, the one-label window and the configurator back to back in each iteration: the
// resident set (what a task manager shows) and the private part (what this process alone
// costs the machine; shared library pages are not in it). Ratios are medians of the pairs.
void BM_IdleMemoryPaired(benchmark::State& state) {
    const std::string dir = ProbeDir();
    std::vector<double> textRss, rss, textPrivate, own, rssOverText, privateOverText;
    for (auto _ : state) {
        ProbeRun text, configurator;
        try {
            text = RunProbe(dir + "startup_bare_text_window", true);
            configurator = RunProbe(dir + "startup_configurator", true);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        textRss.push_back(static_cast<double>(text.rssKib) / 1024);
        rss.push_back(static_cast<double>(configurator.rssKib) / 1024);
        textPrivate.push_back(static_cast<double>(text.privateKib) / 1024);
        own.push_back(static_cast<double>(configurator.privateKib) / 1024);
        rssOverText.push_back(rss.back() / textRss.back());
        privateOverText.push_back(own.back() / textPrivate.back());
        state.SetIterationTime(configurator.seconds);
    }
    state.counters["text_rss_mib"] = Median(textRss);
    state.counters["rss_mib"] = Median(rss);
    state.counters["rss_over_text"] = Median(rssOverText);
    state.counters["text_private_mib"] = Median(textPrivate);
    state.counters["private_mib"] = Median(own);
    state.counters["private_over_text"] = Median(privateOverText);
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
BENCHMARK(BM_IdleMemoryPaired)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
