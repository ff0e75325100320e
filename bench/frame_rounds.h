#pragma once
// One benchmark round through the window: `prepare` sets the scene and the window settles,
// `measured` runs and the window paints its next frame, `restore` puts the scene back. The
// round's time is what `measured` and its frame took; the median and the 90th percentile are
// reported as counters. `Bench` flushes pending events with Flush() and paints with Frame().

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace tellary::bench {

template <typename Bench, typename Prepare, typename Measured, typename Restore>
void TimeFrameRounds(benchmark::State& state, Bench& b, Prepare prepare, Measured measured,
                     Restore restore) {
    std::vector<double> ms;
    for (auto _ : state) {
        prepare(b);
        b.Flush();
        QElapsedTimer clock;
        clock.start();
        measured(b);
        b.Frame();
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
        restore(b);
        b.Flush();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}

}  // namespace tellary::bench
