/*
 * Holds the state behind TOffThreadWork. A shared state holds the work and its stage. The pool
 * task, Wait and Drop all race through Claim. Only the caller that moves the stage out of Queued
 * runs or discards the work. Any other caller blocks on the condition variable until the stage is
 * Ended.
 */
#include "ui/off_thread.h"

#include <condition_variable>
#include <mutex>

namespace tellary {

struct TOffThreadWork::TState {
    std::mutex mutex;
    std::condition_variable ended;
    enum class TStage { Queued, Running, Ended } stage = TStage::Queued;
    std::function<void()> work;

    // Takes the work for the calling thread; false when another thread has it.
    bool Claim() {
        const std::lock_guard lock(mutex);
        if (stage != TStage::Queued) return false;
        stage = TStage::Running;
        return true;
    }
    void Finish() {
        // The work is moved out under the lock but destroyed after the lock is released, so
        // destroying its captures never happens while holding the mutex.
        std::function<void()> done;  // freed outside the lock
        {
            const std::lock_guard lock(mutex);
            stage = TStage::Ended;
            done = std::move(work);
        }
        ended.notify_all();
    }
    void RunClaimed() {
        work();
        Finish();
    }
    void AwaitEnd() {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return stage == TStage::Ended; });
    }
};

TOffThreadWork RunOffThread(std::function<void()> work) {
    auto state = std::make_shared<TOffThreadWork::TState>();
    state->work = std::move(work);
    // The pool task holds its own copy of the state, so the state outlives a handle that has been
    // dropped or destroyed.
    QThreadPool::globalInstance()->start([state] {
        // When Wait or Drop claimed the work first, the pool task does nothing.
        if (state->Claim()) state->RunClaimed();
    });
    return TOffThreadWork(std::move(state));
}

void TOffThreadWork::Wait() {
    // A default-constructed handle has no state, so Wait and Drop return at once.
    if (!FState) return;
    if (FState->Claim())
        FState->RunClaimed();
    else
        FState->AwaitEnd();
}

void TOffThreadWork::Drop() {
    if (!FState) return;
    // A claim here means no worker has started. Finish discards the work unrun and wakes any
    // waiters.
    if (FState->Claim())
        FState->Finish();
    else
        FState->AwaitEnd();
}

}  // namespace tellary
