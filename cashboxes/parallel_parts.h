#pragma once
// Splits [0, count) into contiguous parts and runs `work(begin, end)` for each, one part on
// the calling thread and the others off it (ui/off_thread.h), and returns when all are done.
// Used where thousands of independent cash boxes must become entries at once. A part no worker
// has started by the time the caller is through with its own runs on the caller, so a pool
// busy with other work slows the read down but never holds it up.
// The first exception, in part order, is rethrown after every part has ended.

#include <cstddef>
#include <functional>

namespace tellary {

void RunInParts(std::size_t count, std::size_t minPerPart,
                const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace tellary
