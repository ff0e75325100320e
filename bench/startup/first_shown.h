#pragma once
// Every probe ends the same way: at the first paint of its main window it prints the monotonic
// clock in nanoseconds and leaves at once, so the harness measures spawn -> first frame and an
// instruction count (callgrind) covers exactly that span, not the teardown (the bare window
// would otherwise pay its font set-up in QApplication's destructor).
//
// Started with --idle-memory, it stays after that frame for kIdleMs, while the window does what
// it does once shown (the local database, the fonts' worker) and then waits for the user, and
// prints a second line, "<resident KiB> <private KiB>", before it leaves.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace startup_probe {

inline constexpr int kIdleMs = 2000;

// The value in KiB of each /proc file line that starts with one of `keys`, summed.
inline long long ProcKib(const char* file, std::initializer_list<const char*> keys) {
    std::FILE* f = std::fopen(file, "r");
    if (f == nullptr) return -1;
    long long sum = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        for (const char* key : keys) {
            const std::size_t n = std::strlen(key);
            if (std::strncmp(line, key, n) == 0) sum += std::atoll(line + n);
        }
    }
    std::fclose(f);
    return sum;
}

class FirstShown : public QObject {
public:
    explicit FirstShown(QWidget* window) : QObject(window) {
        idleMemory_ = QCoreApplication::arguments().contains(QStringLiteral("--idle-memory"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            if (!idleMemory_) std::_Exit(0);
            QTimer::singleShot(kIdleMs, this, [] {
                std::printf(
                    "%lld %lld\n", ProcKib("/proc/self/status", {"VmRSS:"}),
                    ProcKib("/proc/self/smaps_rollup", {"Private_Clean:", "Private_Dirty:"}));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool done_ = false;
    bool idleMemory_ = false;
};

}  // namespace startup_probe
