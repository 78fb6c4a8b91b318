/*
 * Carries window changes from signal handlers to ordinary code: a handler only sets a flag, and
 * the flags are read and cleared later, outside the handler.
 */
#include "platform/window_events.h"

#include <atomic>
#include <utility>

namespace wayp {
namespace {

// Lock-free, so a signal handler may set them.
std::atomic<bool> resizedFlag{false};
std::atomic<bool> continuedFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::function<void()>& eventHandler() {
    static std::function<void()> handler;
    return handler;
}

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

void setWindowEventHandler(std::function<void()> handler) {
    eventHandler() = std::move(handler);
}

void handleWindowEvents() {
    if (eventHandler()) {
        eventHandler()();
    }
}

}  // namespace wayp
