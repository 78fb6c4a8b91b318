#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "numbers/exact_decimal.h"

namespace wayp {

// The form most number texts take: an optional sign, then digits with at most one point among
// them.
struct ShortNumber {
    // Where the form stops; nullptr when the text is left to the general rules.
    const char* end = nullptr;
    // The digits as a whole number (below 10^EXACT_DIGITS), and how many stood after the point.
    std::uint64_t significand = 0;
    std::int64_t places = 0;
    bool negative = false;

    // What parseNumber gives the bytes in front of `end`.
    double value() const {
        const double magnitude = exactFraction(significand, places);
        // Never a negative zero: a value is 0 exactly when its significand is.
        return negative && significand != 0 ? -magnitude : magnitude;
    }
};

// Reads the short form from `at` on, with none of the number scanner's steps per byte, up to the
// first byte that does not belong to it. The bytes must end in one that is not a digit, a point
// or a sign, such as a NUL, so that the form ends there at the latest.
// Gives no `end` when the form holds more digits than exact arithmetic takes (more than 19
// digits, or more than 15 significant ones); parseNumber has the rules for those. What follows
// the form is for the caller to judge: an exponent, a type mark or a second point, for one,
// would go on with the number.
// Inline: it is the whole work of reading most numbers, and a call would cost a good part of it.
inline ShortNumber scanShortNumber(const char* at);

// The short form without a sign, read from the eight bytes at `at` as one word when it holds the
// form and the byte that stops it (so seven bytes at most before the stop): the common shapes
// such as 88.46, 9.73 or 10, in a few word operations instead of steps per byte.
struct ShortWord {
    // Where the form stops; nullptr when it does not stop within the word.
    const char* end = nullptr;
    // What ShortNumber::value() gives the same bytes, and whether they hold no point.
    double value = 0;
    bool whole = false;
};

// Where the byte at `end` is a comma, a CR or a blank (none of which can go on with a number),
// `end` and `value` are exactly what scanShortNumber gives the same bytes; for any other stop
// (a sign, an exponent, a second point, ...) the caller leaves the text to scanShortNumber.
inline ShortWord scanShortWord(const char* at);

namespace detail {

// A byte less '0': 0 to 9 for a digit, above 9 for any other byte (the subtraction wraps for
// the bytes below '0').
inline unsigned digitAt(const char* at) {
    return static_cast<unsigned char>(*at) - unsigned{'0'};
}

// The point as digitAt gives it.
inline constexpr unsigned POINT = static_cast<unsigned char>('.') - unsigned{'0'};

// Adds the run of digits from `at` on, whose first byte gives `digit`, to `significand`; leaves
// `at` where the run ends and `digit` as that byte gives it.
inline void addDigits(const char*& at, unsigned& digit, std::uint64_t& significand) {
    while (digit <= 9) {
        significand = significand * 10 + digit;
        digit = digitAt(++at);
    }
}

// A word with `byte` in each of its bytes.
constexpr std::uint64_t eachByte(unsigned byte) {
    return 0x0101010101010101ULL * byte;
}

// LOW_BYTES[n]: the low n bytes of a word set, the rest clear.
inline constexpr std::array<std::uint64_t, 9> LOW_BYTES = [] {
    std::array<std::uint64_t, 9> masks{};
    for (std::size_t n = 0; n < 8; ++n) {
        masks[n] = (std::uint64_t{1} << (8 * n)) - 1;
    }
    masks[8] = ~std::uint64_t{0};
    return masks;
}();

// TENS_DOWN_FROM_EIGHT[n] = 10^(8 - n).
inline constexpr std::array<double, 9> TENS_DOWN_FROM_EIGHT = [] {
    std::array<double, 9> powers{};
    for (std::size_t n = 0; n <= 8; ++n) {
        powers[n] = EXACT_POWERS_OF_TEN[8 - n];
    }
    return powers;
}();

// The number that eight digit values make, one a byte, the lowest byte the first digit: three
// multiplications, each joining neighbours (pairs, then fours, then the eight) into the low
// half of a lane twice as wide, none of whose sums reaches the next lane.
inline std::uint64_t eightDigitsValue(std::uint64_t digits) {
    digits = (digits * (10 * 0x100 + 1)) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FFULL) * (100 * 0x10000 + 1)) >> 16;
    return ((digits & 0x0000FFFF0000FFFFULL) * ((10000ULL << 32) + 1)) >> 32;
}

// The same for four digit values: the first two steps, in 32 bits.
inline std::uint32_t fourDigitsValue(std::uint32_t digits) {
    digits = (digits * (10 * 0x100 + 1)) >> 8;
    return ((digits & 0x00FF00FFU) * (100 * 0x10000 + 1)) >> 16;
}

// The number that the first `count` digit values of `digits` make (one a byte, the lowest byte
// the first digit, the bytes from `count` on clear), with the point after the first
// `beforePoint` of them. Those digits, with zeros after them, are the number times
// 10^(4 - count) as four digits or 10^(8 - count) as eight: dividing by the power of ten that
// leaves gives the same quotient, to the same double, as scanShortNumber's division (both
// divide exact operands once).
inline double digitsValue(std::uint64_t digits, std::size_t count, std::size_t beforePoint) {
    if (count <= 4) {
        return exactWhole(fourDigitsValue(static_cast<std::uint32_t>(digits))) /
               TENS_DOWN_FROM_EIGHT[beforePoint + 4];
    }
    return exactWhole(eightDigitsValue(digits)) / TENS_DOWN_FROM_EIGHT[beforePoint];
}

}  // namespace detail

inline ShortWord scanShortWord(const char* at) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    // Each digit becomes its value, 0 to 9; every other byte becomes one above 9.
    const std::uint64_t digits = word ^ detail::eachByte('0');
    // The top bit of each byte above 9: adding 0x76 sets it from 10 to 0x89, the byte's own top
    // bit from 0x80 on. Only a byte above 0x89 carries into the next byte; the digits in front
    // of the first byte that is no digit carry nothing, nor does a point there (0x1E), so that
    // byte and, after a point, the next one that is no digit are found exactly. Nothing past
    // them is used.
    const std::uint64_t others =
        ((digits + detail::eachByte(0x76)) | digits) & detail::eachByte(0x80);
    if (others == 0) {
        return {};
    }
    const std::size_t first = static_cast<unsigned>(std::countr_zero(others)) / 8;
    if (at[first] != '.') {
        return {at + first, detail::digitsValue(digits & detail::LOW_BYTES[first], first, first),
                true};
    }
    const std::uint64_t after = others & (others - 1);
    if (after == 0) {
        return {};
    }
    const std::size_t stop = static_cast<unsigned>(std::countr_zero(after)) / 8;
    // The digits after the point move down one byte, over it; those in front of it stay; the
    // bytes from the last digit on are cleared.
    const std::uint64_t joined =
        ((((digits >> 8) ^ digits) & detail::LOW_BYTES[first]) ^ (digits >> 8)) &
        detail::LOW_BYTES[stop - 1];
    return {at + stop, detail::digitsValue(joined, stop - 1, first), false};
}

inline ShortNumber scanShortNumber(const char* at) {
    // Most numbers begin with a digit: only the others can have a sign.
    unsigned digit = detail::digitAt(at);
    bool negative = false;
    if (digit > 9 && (*at == '-' || *at == '+')) {
        negative = *at == '-';
        digit = detail::digitAt(++at);
    }
    // Leading zeros add nothing to the significand, so it holds exactly the significant digits
    // the number scanner would count, and they fit in it while there are no more than 19 digits.
    constexpr int MOST_DIGITS = 19;
    constexpr auto LIMIT = powersOf<std::uint64_t, EXACT_DIGITS + 1>(10)[EXACT_DIGITS];
    std::uint64_t significand = 0;
    const char* const first = at;
    detail::addDigits(at, digit, significand);
    std::int64_t digitCount = at - first;
    std::int64_t afterPoint = 0;
    if (digit == detail::POINT) {
        const char* const fraction = ++at;
        digit = detail::digitAt(at);
        detail::addDigits(at, digit, significand);
        afterPoint = at - fraction;
        digitCount += afterPoint;
    }
    if (digitCount > MOST_DIGITS || significand >= LIMIT) {
        return {};
    }
    // Every digit after the point lowers the exponent by one, as the scanner counts them.
    return {at, significand, afterPoint, negative};
}

}  // namespace wayp
