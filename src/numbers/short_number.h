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

// Adds the run of digits from `at` on to `significand`; gives where the run ends.
inline const char* addDigits(const char* at, std::uint64_t& significand) {
    for (;; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) {
            return at;
        }
        significand = significand * 10 + digit;
    }
}

}  // namespace detail

inline ShortNumber scanShortNumber(const char* at) {
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') {
        ++at;
    }
    // Leading zeros add nothing to the significand, so it holds exactly the significant digits
    // the number scanner would count, and they fit in it while there are no more than 19 digits.
    constexpr int MOST_DIGITS = 19;
    constexpr auto LIMIT = powersOf<std::uint64_t, EXACT_DIGITS + 1>(10)[EXACT_DIGITS];
    std::uint64_t significand = 0;
    const char* const first = at;
    at = detail::addDigits(at, significand);
    std::int64_t digitCount = at - first;
    std::int64_t afterPoint = 0;
    if (*at == '.') {
        const char* const fraction = at + 1;
        at = detail::addDigits(fraction, significand);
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
