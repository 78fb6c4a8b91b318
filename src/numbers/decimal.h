#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "numbers/big_unsigned.h"

namespace wayp {

// An exact decimal number of any size: sign x digits x 10^exponent. Sums and comparisons are
// exact, so 0.1 + 0.2 equals 0.3 and ties between sums of decimal costs are real ties.
class Decimal {
  public:
    // Zero.
    Decimal() = default;
    // -significand x 10^exponent when negative, significand x 10^exponent otherwise.
    static Decimal fromParts(bool negative, std::uint64_t significand, std::int64_t exponent);
    static Decimal fromInteger(std::int64_t value);

    Decimal& operator+=(const Decimal& other);
    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    Decimal operator-() const;

    bool isZero() const { return magnitude_.isZero(); }
    bool isNegative() const { return negative_; }
    // The value in plain decimal notation, without exponent, leading zeros before a point only as
    // "0." and no trailing zeros after it: "0", "0.6", "-3.25", "12000", "0.000001". It reads as
    // a JSON number and as the exact value.
    std::string text() const;
    // The nearest double, for placing things by value (never for deciding by it).
    double approximate() const;

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b);

  private:
    // Kept in a normal form (no factor ten in the digits, zero as positive with exponent 0), so
    // that equal values are equal members.
    void normalize();

    bool negative_ = false;
    BigUnsigned magnitude_;
    std::int64_t exponent_ = 0;
};

}  // namespace wayp
