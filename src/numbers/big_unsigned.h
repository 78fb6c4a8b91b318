#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wayp {

// A whole number of any size, at least 0: the counts of routes, which grow as a product of the
// node counts, and the digits of exact decimal values.
class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    BigUnsigned& operator+=(const BigUnsigned& other);
    // Needs *this >= other.
    BigUnsigned& operator-=(const BigUnsigned& other);
    BigUnsigned& operator*=(std::uint32_t factor);
    void multiplyByPowerOfTen(std::uint64_t power);

    bool isZero() const { return limbs_.empty(); }
    // Whether the number is a multiple of ten; divides it by ten when it is. Zero gives false, so
    // that taking factors ten in a loop ends.
    bool takeFactorTen();
    // The number of decimal digits (1 for zero).
    std::size_t digitCount() const;
    // The decimal digits, without leading zeros ("0" for zero).
    std::string text() const;

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

  private:
    // Base 10^9, the lowest first, no zero limb at the top (zero has none).
    std::vector<std::uint32_t> limbs_;
};

}  // namespace wayp
