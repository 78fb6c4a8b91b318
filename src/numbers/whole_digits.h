#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/powers.h"

namespace wayp {

// The decimal digits of whole numbers, written from their end backwards, two digits for each
// division. Inline: every number field of the report is written through them.

inline constexpr auto WHOLE_TEN_POWERS = powersOf<std::uint64_t, 20>(10);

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

// Writes the digits of `number`, none for 0, so that they end just before `end`; gives where
// they start. A number known to be below 10^maxDigits may say so: a constant bound then fixes
// the number of steps. Each step keeps the number below 10^maxDigits, so once maxDigits is 2 or
// less it is below 100.
template <class Whole>
inline char* writeWholeBefore(char* end, Whole number,
                              int maxDigits = std::numeric_limits<Whole>::digits10 + 1) {
    for (; maxDigits > 2 && number >= 100; maxDigits -= 2) {
        const auto pair = static_cast<std::size_t>(number % 100);
        number /= 100;
        end -= 2;
        std::memcpy(end, &DIGIT_PAIRS[2 * pair], 2);
    }
    if (number >= 10) {
        end -= 2;
        std::memcpy(end, &DIGIT_PAIRS[2 * static_cast<std::size_t>(number)], 2);
    } else if (number > 0) {
        *--end = static_cast<char>('0' + number);
    }
    return end;
}

}  // namespace wayp
