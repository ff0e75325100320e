#pragma once
// How long the window's thread went without running a 1 ms timer while a benchmark drove it: the
// longest such gap is the stall a user would feel. Shared by the benchmarks that open windows.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace tellary::bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class StallMeter {
public:
    StallMeter() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    // Runs the event loop until `done`, from a start that `act` makes; returns the elapsed ms.
    double Run(const std::function<void()>& act, const std::function<bool()>& done) {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
        act();
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double ms = clock_.nsecsElapsed() / 1e6;
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        return ms;
    }
    double LongestMs() const { return longest_ / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace tellary::bench
