#include "platform/posix_standard_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/write_all.h"

namespace wayp {

PosixStandardStreams::PosixStandardStreams() : PosixStandardStreams(STDIN_FILENO, STDOUT_FILENO) {}

PosixStandardStreams::PosixStandardStreams(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsConsole_(::isatty(inputFd) == 1),
      outputIsConsole_(::isatty(outputFd) == 1) {
    // Room for a full block and the item that fills it, so that held output is not moved as it
    // grows.
    pending_.reserve(2 * OUTPUT_BLOCK_SIZE);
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

void PosixStandardStreams::writeOutput(std::string_view bytes) {
    pending_ += bytes;
    // Standard output goes out in blocks; whoever waits for a reader flushes first.
    if (pending_.size() >= OUTPUT_BLOCK_SIZE) {
        flushOutput();
    }
}

int PosixStandardStreams::takeOutputError() {
    const int error = outputError_;
    outputError_ = 0;
    return error;
}

void PosixStandardStreams::flushOutput() {
    errno = 0;
    if (!writeAll(outputFd_, pending_.data(), pending_.size()) && outputError_ == 0) {
        // A write that takes nothing, without an error, is a short write: the medium is full.
        outputError_ = errno != 0 ? errno : ENOSPC;
    }
    pending_.clear();
}

}  // namespace wayp
