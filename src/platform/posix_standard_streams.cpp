#include "platform/posix_standard_streams.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/write_all.h"

namespace wayp {

PosixStandardStreams::PosixStandardStreams() : PosixStandardStreams(STDIN_FILENO, STDOUT_FILENO) {}

PosixStandardStreams::PosixStandardStreams(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsConsole_(::isatty(inputFd) == 1),
      outputIsConsole_(::isatty(outputFd) == 1) {
    setHeldCount(0);
}

PosixStandardStreams::~PosixStandardStreams() {
    flushOutput();
}

std::optional<unsigned char> PosixStandardStreams::readInputByte() {
    for (;;) {
        unsigned char byte = 0;
        const ssize_t count = ::read(inputFd_, &byte, 1);
        if (count == 1) {
            return byte;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking input: wait for the byte instead of taking its absence for the end.
            pollfd ready{inputFd_, POLLIN, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                inputFailed_ = true;
                return std::nullopt;
            }
            continue;
        }
        inputFailed_ = count < 0;
        return std::nullopt;
    }
}

int PosixStandardStreams::writeOutputPastRoom(std::string_view bytes) {
    // The bytes that fit in a block went into the room; these fill it, or more. The writes are
    // calls of their own, so that this saves no registers for them.
    const std::size_t held = heldCount();
    if (bytes.size() > HELD_CAPACITY - held) [[unlikely]] {
        return writeWithHeld(bytes);
    }
    // Standard output goes out in blocks; whoever waits for a reader flushes first.
    std::copy_n(bytes.data(), bytes.size(), held_.get() + held);
    setHeldCount(0);
    return send(held_.get(), held + bytes.size());
}

int PosixStandardStreams::writeWithHeld(std::string_view bytes) {
    // Held output is below a block, so this item is more than a block: it goes out at once
    // behind what is held, in one write, as a buffer grown to take it would send it.
    if (heldCount() == 0) {
        return send(bytes.data(), bytes.size());
    }
    std::string joined(held_.get(), heldCount());
    joined += bytes;
    setHeldCount(0);
    return send(joined.data(), joined.size());
}

void writeStandardError(std::string_view line) {
    writeAll(STDERR_FILENO, line.data(), line.size());
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

int PosixStandardStreams::flushOutput() {
    return sendHeld();
}

int PosixStandardStreams::sendHeld() {
    const std::size_t count = heldCount();
    setHeldCount(0);
    return send(held_.get(), count);
}

int PosixStandardStreams::send(const char* bytes, std::size_t count) {
    errno = 0;
    if (writeAll(outputFd_, bytes, count)) {
        return 0;
    }
    // A write that takes nothing, without an error, is a short write: the medium is full.
    return errno != 0 ? errno : ENOSPC;
}

}  // namespace wayp
