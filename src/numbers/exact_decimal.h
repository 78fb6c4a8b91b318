#pragma once

#include <cstddef>
#include <cstdint>

#include "numbers/powers.h"

namespace wayp {

// Every power of ten up to here is a double exactly.
inline constexpr int LARGEST_EXACT_POWER = 22;
inline constexpr auto EXACT_POWERS_OF_TEN = powersOf<double, LARGEST_EXACT_POWER + 1>(10);
// Whole numbers of up to this many digits are doubles exactly (below 2^53).
inline constexpr int EXACT_DIGITS = 15;

// Both routes below take a significand of at most EXACT_DIGITS digits and a power of ten of at
// most LARGEST_EXACT_POWER, so both are doubles exactly, and one multiplication or division
// rounds their exact product or quotient correctly (to the nearest double, ties to even).

// A significand as a double. It is below 2^53, so the signed conversion (one instruction, where
// the unsigned one needs a test of the top bit) gives the same exact value.
inline double exactWhole(std::uint64_t significand) {
    return static_cast<double>(static_cast<std::int64_t>(significand));
}

// significand / 10^places.
inline double exactFraction(std::uint64_t significand, std::int64_t places) {
    return exactWhole(significand) / EXACT_POWERS_OF_TEN[static_cast<std::size_t>(places)];
}

// significand x 10^exponent. An exponent of 0 is a division by 1, which is exact as a
// multiplication by 1 would be.
inline double exactDecimal(std::uint64_t significand, std::int64_t exponent) {
    if (exponent <= 0) {
        return exactFraction(significand, -exponent);
    }
    return exactWhole(significand) * EXACT_POWERS_OF_TEN[static_cast<std::size_t>(exponent)];
}

}  // namespace wayp
