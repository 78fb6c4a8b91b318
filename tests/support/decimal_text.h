#pragma once

#include <cstdint>

#include "numbers/decimal_digits.h"

namespace wayp::testing {

// A value's decimal form with its digits as text, which the tests' tables read and write
// more easily than a whole number: the value rounded to 16 significant digits, as the report
// takes it.
inline DecimalDigits toDecimalDigits(float value) {
    return digitsOf(toDecimalNumber(value));
}
inline DecimalDigits toDecimalDigits(std::int16_t value) {
    return digitsOf(toDecimalNumber(value));
}

// The decimal form's digits as one whole number again.
inline DecimalNumber numberOf(const DecimalDigits& decimal) {
    std::uint64_t significand = 0;
    for (const char digit : decimal.digits.view()) {
        significand = significand * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (significand == 0) {
        return DecimalNumber{decimal.negative, 0, 1, 0};
    }
    return DecimalNumber{decimal.negative, significand, static_cast<int>(decimal.digits.size()),
                         decimal.pointPosition};
}

// `decimal` rounded as roundNumber rounds: half up on the magnitude to `count` significant
// digits.
inline DecimalDigits roundDigits(const DecimalDigits& decimal, int count) {
    return digitsOf(roundNumber(numberOf(decimal), count));
}

}  // namespace wayp::testing
