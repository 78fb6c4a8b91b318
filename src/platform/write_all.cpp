/*
 * Sends bytes to a descriptor either in a loop that may block until all are taken, or in a single
 * attempt whose outcome is dropped.
 */
#include "platform/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace wayp {

bool writeAll(int fd, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t taken = ::write(fd, data, size);
        if (taken > 0) {
            // After 4 of 10 bytes, the next write starts at the fifth and asks for 6.
            data += taken;
            size -= static_cast<std::size_t>(taken);
            continue;
        }
        if (taken < 0 && errno == EINTR) {
            continue;
        }
        if (taken < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the descriptor non-blocking: wait until it takes bytes again.
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                return false;
            }
            continue;
        }
        // A write that takes 0 bytes also ends here, so the loop cannot spin; earlier bytes may
        // already be out.
        return false;
    }
    return true;
}

void writeOnce(int fd, const char* data, std::size_t size) noexcept {
    const ssize_t taken = ::write(fd, data, size);
    // A failure may change errno, so restoreTerminal() and resumeTerminal() save it around this
    // call.
    static_cast<void>(taken);
}

}  // namespace wayp
