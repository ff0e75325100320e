#pragma once
// Both probes end the same way: at the first paint of their main window they print the
// monotonic clock in nanoseconds and leave at once, so the harness measures spawn -> first
// frame and an instruction count (callgrind) covers exactly that span, not the teardown (the
// bare window would otherwise pay its font set-up in QApplication's destructor).

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace startup_probe {

class FirstShown : public QObject {
public:
    explicit FirstShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace startup_probe
