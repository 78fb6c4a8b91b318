#pragma once

#include <cstddef>

namespace wayp {

// Writes all `size` bytes to `fd`, going on after a partial write, an interruption or a full
// non-blocking descriptor. Stops at any other error; returns whether every byte was taken.
bool writeAll(int fd, const char* data, std::size_t size) noexcept;

// One write() of the bytes, whatever it takes, for signal handlers: a handler must never wait,
// not even for a descriptor that someone made non-blocking and that is full.
void writeOnce(int fd, const char* data, std::size_t size) noexcept;

}  // namespace wayp
