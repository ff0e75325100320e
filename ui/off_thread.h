#pragma once
// Work that is not a command call (a catalog write, an import) run on a worker, its result
// handed back on the window's thread. The result is posted to the application, not to the
// context: the context may be gone by the time the worker ends, and a pointer to it must not be
// touched from the worker.

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <memory>
#include <type_traits>
#include <utility>

namespace tellary {

// Runs `work` on the global pool, then `done(result)` on the window's thread unless `context`
// is gone by then. `work` must not throw: catch inside and put the failure into the result.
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

}  // namespace tellary
