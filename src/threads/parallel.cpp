/*
 * Deals out indexes from one shared atomic counter to helper threads and the caller, all running
 * the same loop until the indexes run out or a call throws.
 */
#include "threads/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace wayp {

std::size_t machineThreads() {
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

void parallelFor(std::size_t threads, std::size_t count,
                 const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto run = [&] {
        for (;;) {
            // Each index goes to one thread only; relaxed order is enough, since the joins below
            // make the threads' results visible to the caller.
            const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= count || failed.load(std::memory_order_relaxed)) {
                return;
            }
            try {
                work(k);
            } catch (...) {
                // Several calls may throw at once; the lock lets only the first one in be kept.
                const std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                failed = true;
            }
        }
    };
    // The caller counts as one: 8 threads and 3 indexes start 2 helpers, 0 or 1 threads none.
    const std::size_t helpers = std::min(threads, count) > 1 ? std::min(threads, count) - 1 : 0;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t) {
            pool.emplace_back(run);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one do the work.
    }
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace wayp
