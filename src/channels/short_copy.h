#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wayp {

// Copies `count` bytes from `from` to `to` (which do not overlap). Report text travels in short
// items, mostly 4 to 16 bytes, copied into held buffers one by one; a run of up to 16 bytes is
// moved here by two fixed-size copies that overlap in the middle, which the compiler turns into
// a few register moves with no call, and a longer run goes to std::memcpy.
inline void copyShort(char* to, const char* from, std::size_t count) {
    if (count >= 8 && count <= 16) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + count - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + count - 8, &tail, 8);
    } else if (count >= 4 && count < 8) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + count - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + count - 4, &tail, 4);
    } else if (count > 0 && count < 4) {
        // One to three bytes: the first, the middle and the last cover them all.
        to[0] = from[0];
        to[count / 2] = from[count / 2];
        to[count - 1] = from[count - 1];
    } else if (count > 16) {
        std::memcpy(to, from, count);
    }
}

}  // namespace wayp
