#include "numbers/decimal.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace wayp {
namespace {

// a - b for a >= b, which may exceed the int64 range.
std::uint64_t exponentGap(std::int64_t a, std::int64_t b) {
    return static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b);
}

}  // namespace

Decimal Decimal::fromParts(bool negative, std::uint64_t significand, std::int64_t exponent) {
    Decimal value;
    value.negative_ = negative;
    value.magnitude_ = BigUnsigned(significand);
    value.exponent_ = exponent;
    value.normalize();
    return value;
}

Decimal Decimal::fromInteger(std::int64_t value) {
    // Through the unsigned type, so that the lowest int64 has its magnitude too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return fromParts(value < 0, magnitude, 0);
}

void Decimal::normalize() {
    if (magnitude_.isZero()) {
        negative_ = false;
        exponent_ = 0;
        return;
    }
    while (magnitude_.takeFactorTen()) {
        ++exponent_;
    }
}

Decimal& Decimal::operator+=(const Decimal& other) {
    if (other.isZero()) {
        return *this;
    }
    if (isZero()) {
        return *this = other;
    }
    // Both magnitudes in units of the lower exponent.
    BigUnsigned otherMagnitude = other.magnitude_;
    if (exponent_ > other.exponent_) {
        magnitude_.multiplyByPowerOfTen(exponentGap(exponent_, other.exponent_));
        exponent_ = other.exponent_;
    } else if (other.exponent_ > exponent_) {
        otherMagnitude.multiplyByPowerOfTen(exponentGap(other.exponent_, exponent_));
    }
    if (negative_ == other.negative_) {
        magnitude_ += otherMagnitude;
    } else if (magnitude_ >= otherMagnitude) {
        magnitude_ -= otherMagnitude;
    } else {
        otherMagnitude -= magnitude_;
        magnitude_ = std::move(otherMagnitude);
        negative_ = other.negative_;
    }
    normalize();
    return *this;
}

Decimal Decimal::operator-() const {
    Decimal negated = *this;
    negated.negative_ = !negative_ && !isZero();
    return negated;
}

std::string Decimal::text() const {
    std::string digits = magnitude_.text();
    std::string result = negative_ ? "-" : "";
    if (exponent_ >= 0) {
        result += digits;
        result.append(static_cast<std::size_t>(exponent_), '0');
        return result;
    }
    // Digits before the point: as many as the magnitude has beyond the places after it.
    const auto places = exponentGap(0, exponent_);
    if (places < digits.size()) {
        const std::size_t whole = digits.size() - static_cast<std::size_t>(places);
        result.append(digits, 0, whole);
        result += '.';
        result.append(digits, whole);
    } else {
        result += "0.";
        result.append(static_cast<std::size_t>(places - digits.size()), '0');
        result += digits;
    }
    return result;
}

double Decimal::approximate() const {
    if (isZero()) {
        return 0;
    }
    // from_chars rounds the exact decimal value correctly and ignores the locale.
    std::string scientific = magnitude_.text();
    scientific += 'e';
    scientific += std::to_string(exponent_);
    double value = 0;
    const auto result = std::from_chars(scientific.data(), scientific.data() + scientific.size(),
                                        value, std::chars_format::scientific);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range either way: infinite above it, zero below.
        const auto magnitude = static_cast<std::int64_t>(magnitude_.digitCount()) + exponent_;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative_ ? -value : value;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // -1, 0 or 1 by sign first.
    const int signA = a.isZero() ? 0 : a.negative_ ? -1 : 1;
    const int signB = b.isZero() ? 0 : b.negative_ ? -1 : 1;
    if (signA != signB || signA == 0) {
        return signA <=> signB;
    }
    // Same sign, both nonzero: the position of the leading digit decides unless it is the same.
    const auto leadA = static_cast<std::int64_t>(a.magnitude_.digitCount()) + a.exponent_;
    const auto leadB = static_cast<std::int64_t>(b.magnitude_.digitCount()) + b.exponent_;
    std::strong_ordering magnitudeOrder = leadA <=> leadB;
    if (magnitudeOrder == 0) {
        // The exponents then differ by fewer places than the digits have.
        BigUnsigned magnitudeA = a.magnitude_;
        BigUnsigned magnitudeB = b.magnitude_;
        if (a.exponent_ > b.exponent_) {
            magnitudeA.multiplyByPowerOfTen(exponentGap(a.exponent_, b.exponent_));
        } else {
            magnitudeB.multiplyByPowerOfTen(exponentGap(b.exponent_, a.exponent_));
        }
        magnitudeOrder = magnitudeA <=> magnitudeB;
    }
    return signA > 0 ? magnitudeOrder : 0 <=> magnitudeOrder;
}

bool operator==(const Decimal& a, const Decimal& b) {
    // The normal form makes equal values equal members.
    return a.negative_ == b.negative_ && a.exponent_ == b.exponent_ && a.magnitude_ == b.magnitude_;
}

}  // namespace wayp
