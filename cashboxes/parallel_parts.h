#pragma once
// Splits [0, count) into contiguous parts and runs `work(begin, end)` for each, one part on
// the calling thread and the others on threads of their own, and returns when all are done.
// Used where the UI thread must turn thousands of independent cash boxes into entries at once;
// own threads rather than the shared pool, whose workers may sit in slow command calls.
// The first exception, in part order, is rethrown after every part has ended.

#include <cstddef>
#include <functional>

namespace tellary {

void RunInParts(std::size_t count, std::size_t minPerPart,
                const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace tellary
