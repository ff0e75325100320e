/*
 * Spreads work over [0, count) in contiguous parts. The number of parts is count/minPerPart, kept
 * between 1 and the smaller of the core count and 8. Part 0 runs on the calling thread and the
 * rest run through RunOffThread. Exceptions are caught per part and the first is rethrown only
 * after every worker has been waited for.
 */
#include "cashboxes/parallel_parts.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <vector>

#include "ui/off_thread.h"

namespace tellary {

void RunInParts(std::size_t count, std::size_t minPerPart,
                const std::function<void(std::size_t, std::size_t)>& work) {
    const std::size_t cores = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
    // Example: count 10000, minPerPart 500 and 4 cores give 10000/500 = 20, clamped to 4 parts;
    // count 300 gives 0, clamped to 1 part, so the work runs inline. A minPerPart of 0 is treated
    // as 1.
    const std::size_t parts = std::clamp<std::size_t>(count / std::max<std::size_t>(1, minPerPart),
                                                      1, std::min<std::size_t>(cores, 8));
    if (parts <= 1) {
        work(0, count);
        return;
    }
    // Each part writes only its own slot, so the vector needs no lock; reading it after all Wait
    // calls gives the part order.
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](std::size_t part) {
        try {
            // Bounds are count*part/parts: 10 items in 3 parts give [0,3), [3,6) and [6,10),
            // covering every index once.
            work(count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<TOffThreadWork> others;
    others.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part)
        others.push_back(RunOffThread([&run, part] { run(part); }));
    run(0);
    for (TOffThreadWork& other : others) other.Wait();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace tellary
