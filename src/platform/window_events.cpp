#include "platform/window_events.h"

#include <atomic>

namespace wayp {
namespace {

// Lock-free, so a signal handler may set them.
std::atomic<bool> resizedFlag{false};
std::atomic<bool> continuedFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void noteWindowResized() noexcept {
    resizedFlag.store(true);
}

void noteContinued() noexcept {
    continuedFlag.store(true);
}

WindowEvents takeWindowEvents() noexcept {
    // Each exchange reads and clears in one step, so an event noted meanwhile is returned now or
    // left for the next call.
    return {resizedFlag.exchange(false), continuedFlag.exchange(false)};
}

}  // namespace wayp
