#pragma once

#include <cstddef>
#include <functional>

namespace wayp {

// How many threads the machine runs at once; 1 when it does not say.
std::size_t machineThreads();

// Calls work(k) for every k from 0 to count - 1, on up to `threads` threads, the caller's among
// them, each taking the next k in turn, and returns when every call has returned. The order of
// the calls is not known, so work that must come out the same on any number of threads keeps
// its results by k. The first exception a call throws is thrown here, once all have stopped;
// the calls not begun by then are not made.
void parallelFor(std::size_t threads, std::size_t count,
                 const std::function<void(std::size_t)>& work);

}  // namespace wayp
