#pragma once

#include <cstdint>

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

}  // namespace detail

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
