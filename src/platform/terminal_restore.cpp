#include "platform/terminal_restore.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/write_all.h"

namespace wayp {
namespace {

constexpr char SCREEN_RESET[] =
    "\0337"      // save the cursor
    "\033[r"     // scroll region: the full screen (this homes the cursor)
    "\0338"      // back to where the cursor stood
    "\033[0 q"   // the terminal's own cursor shape
    "\033[0m"    // default rendition
    "\033[?25h"  // cursor visible
    "\033[?7h";  // autowrap on

// Read by a signal handler at any moment: every field is complete before the flag that
// publishes it is set, and the flags are cleared before a field changes.
volatile std::sig_atomic_t recordedFd = -1;
volatile std::sig_atomic_t haveModes = 0;
volatile std::sig_atomic_t screenSetUp = 0;
termios foundModes{};
volatile std::sig_atomic_t rawFd = -1;
termios rawModes{};
volatile std::sig_atomic_t screenStateLength = 0;
char screenState[SCREEN_STATE_LIMIT];

}  // namespace

std::string_view screenResetSequence() {
    return {SCREEN_RESET, sizeof(SCREEN_RESET) - 1};
}

void recordTerminal(int fd, const termios* found) {
    forgetTerminal();
    if (found != nullptr) {
        foundModes = *found;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    haveModes = found != nullptr ? 1 : 0;
    recordedFd = fd;
}

void recordScreenSetUp() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    screenSetUp = 1;
}

void forgetTerminal() {
    recordedFd = -1;
    haveModes = 0;
    screenSetUp = 0;
    rawFd = -1;
    screenStateLength = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void recordRawModes(int fd, const termios* raw) {
    rawFd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (raw != nullptr) {
        rawModes = *raw;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        rawFd = fd;
    }
}

void recordScreenState(std::string_view setUp) {
    screenStateLength = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::size_t length = setUp.size() < SCREEN_STATE_LIMIT ? setUp.size() : 0;
    for (std::size_t i = 0; i < length; ++i) {
        screenState[i] = setUp[i];
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    screenStateLength = static_cast<std::sig_atomic_t>(length);
}

void resumeTerminal() noexcept {
    const int savedErrno = errno;
    const int fd = recordedFd;
    const int length = screenStateLength;
    if (fd >= 0 && screenSetUp != 0 && length > 0) {
        writeOnce(fd, screenState, static_cast<std::size_t>(length));
    }
    const int raw = rawFd;
    if (raw >= 0) {
        while (::tcsetattr(raw, TCSANOW, &rawModes) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
}

void restoreTerminal() noexcept {
    const int savedErrno = errno;
    const int fd = recordedFd;
    if (fd >= 0) {
        if (screenSetUp != 0) {
            writeOnce(fd, SCREEN_RESET, sizeof(SCREEN_RESET) - 1);
        }
        if (haveModes != 0) {
            // At once, not after draining: a handler must not wait on a stuck terminal.
            while (::tcsetattr(fd, TCSANOW, &foundModes) < 0 && errno == EINTR) {
            }
        }
    }
    errno = savedErrno;
}

}  // namespace wayp
