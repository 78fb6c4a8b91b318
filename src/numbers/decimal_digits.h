#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace wayp {

// The most significant digits that a decimal form holds.
inline constexpr int DECIMAL_FORM_DIGITS = 16;

// The decimal form of a number, from which every number of the report is rendered: the
// magnitude is 0.d1d2...dn times ten to the power pointPosition. Digits hold 1 to 16 decimal
// characters, the first and the last not "0"; zero is the single digit "0" at point position 0.
struct DecimalDigits {
    // Set for a value below zero. Zero itself is never negative, but a value that becomes zero
    // only through rounding keeps its flag, so that -0.004 can still show as -0.00.
    bool negative = false;
    FixedText<DECIMAL_FORM_DIGITS> digits = "0";
    std::int16_t pointPosition = 0;

    bool isZero() const { return digits.size() == 1 && digits[0] == '0'; }
    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// The same decimal form with its digits as one whole number, which is how the numbers of the
// report are rounded and shown: the magnitude is significand x 10^(pointPosition - digitCount),
// digitCount being the number of digits of significand, its last digit not 0. Zero is
// significand 0 with one digit at point position 0; its flag as for DecimalDigits.
struct DecimalNumber {
    bool negative = false;
    std::uint64_t significand = 0;
    int digitCount = 1;
    int pointPosition = 0;

    bool isZero() const { return significand == 0; }
};

DecimalNumber toDecimalNumber(float value);
DecimalNumber toDecimalNumber(std::int16_t value);
// `number` rounded half up on its magnitude to `count` significant digits: only the digit
// after the kept ones decides, and a carry runs through nines ("1" one point position higher
// when all were nines). A count at or above the digits held changes nothing; a count of 0
// gives "1" one place up when the first digit is 5 or more, otherwise zero with the sign kept.
// A count below 0 rounds at a place above the first digit and so always gives zero. A number
// of up to 19 digits may be given.
DecimalNumber roundNumber(const DecimalNumber& number, int count);
// The same decimal form with its digits as text.
DecimalDigits digitsOf(const DecimalNumber& number);

// The exponent part of a number in exponent form: "E", the sign, at least two digits (E+05).
using ExponentText = FixedText<16>;
ExponentText exponentText(int exponent);

}  // namespace wayp
