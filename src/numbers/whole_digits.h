#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace wayp {

// The decimal digits of whole numbers, written from their end backwards, two digits for each
// division.

// Two decimal digits for each number below 100.
inline constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` digits of `number` ("0" where it has none) so that they end just
// before `end`; gives where they start, and leaves in `number` what stands before them. A
// number below 2^32 is best given as 32 bits: its division by 100 takes fewer steps.
template <class Whole>
inline char* writeDigitsBefore(char* end, Whole& number, int count) {
    char* const start = end - count;
    while (end - start >= 2) {
        const auto pair = static_cast<std::size_t>(number % 100);
        number /= 100;
        end -= 2;
        std::memcpy(end, &DIGIT_PAIRS[2 * pair], 2);
    }
    if (end != start) {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    return start;
}

}  // namespace wayp
