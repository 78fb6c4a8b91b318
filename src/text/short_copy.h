#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wayp {

// A run of sizeof(Word) to twice as many bytes: one word from its start and one from its end,
// which overlap in the middle.
template <class Word>
void copyOverlapping(char* to, const char* from, std::size_t count) {
    Word head = 0;
    Word tail = 0;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}

// Copies `count` bytes from `from` to `to` (which do not overlap). Report text travels in short
// items, mostly 4 to 16 bytes, copied into held buffers one by one; a run of up to 16 bytes is
// moved here by two fixed-size copies that overlap in the middle, which the compiler turns into
// a few register moves with no call, and a longer run goes to std::memcpy.
inline void copyShort(char* to, const char* from, std::size_t count) {
    if (count >= 8 && count <= 16) {
        copyOverlapping<std::uint64_t>(to, from, count);
    } else if (count >= 4 && count < 8) {
        copyOverlapping<std::uint32_t>(to, from, count);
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
