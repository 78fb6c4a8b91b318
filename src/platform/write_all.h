#pragma once

#include <cstddef>

namespace wayp {

// Writes all `size` bytes to `fd`, going on after a partial write, an interruption or a full
// non-blocking descriptor. Stops at any other error; returns whether every byte was taken.
// Uses write() and poll() only, so a signal handler may call it.
bool writeAll(int fd, const char* data, std::size_t size) noexcept;

}  // namespace wayp
