#pragma once
// The one way off the window's thread, besides the command calls' own pool (ui/command_call.h):
// work runs on the application's pool, which the application object waits for as it ends.
//   RunOffThread(context, work, done)  work whose result the window's thread takes (a catalog
//                                      write, an import, the opening of the local database);
//   RunOffThread(work)                 work that someone waits for or lets go (the parts of a
//                                      large read, the font configuration, freeing a big list).
// The result of the first form is posted to the application, not to the context: the context
// may be gone by the time the worker ends, and a pointer to it must not be touched from the
// worker.

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tellary {

// Runs `work` on the pool, then `done(result)` on the window's thread unless `context` is gone
// by then. `work` must not throw: catch inside and put the failure into the result.
template <typename Work, typename Done>
void RunOffThread(const QObject* context, Work work, Done done) {
    using Result = std::decay_t<std::invoke_result_t<Work&>>;
    QPointer<const QObject> guard(context);
    QThreadPool::globalInstance()->start(
        [guard, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work());
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, result, done = std::move(done)]() mutable {
                    if (guard) done(*result);
                },
                Qt::QueuedConnection);
        });
}

// Work handed to the pool by RunOffThread(work). Whoever comes first runs it: a worker of the
// pool, or the thread that waits for it, so that a pool busy with other work holds nobody up.
// A handle left alone lets the work run to its end on the pool.
class TOffThreadWork {
public:
    TOffThreadWork() = default;

    // Returns once the work has ended; runs it here when no worker has started it yet.
    void Wait();
    // Makes sure the work no longer runs: it never starts when no worker has started it, and
    // is waited for when one has.
    void Drop();
    bool IsValid() const { return FState != nullptr; }

private:
    struct TState;
    explicit TOffThreadWork(std::shared_ptr<TState> state) : FState(std::move(state)) {}
    friend TOffThreadWork RunOffThread(std::function<void()> work);

    std::shared_ptr<TState> FState;
};

// Starts `work` on the pool. `work` must not throw.
TOffThreadWork RunOffThread(std::function<void()> work);

}  // namespace tellary
