// Checks the number texts against a reference written independently of the product code: the
// exact value of the float by long multiplication in a vector of decimal digits, then the
// rounding rules applied with integer arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numbers/decimal_digits.h"
#include "numbers/free_format.h"
#include "numbers/numeric_template.h"
#include "support/decimal_text.h"

namespace wayp {
namespace {

using testing::roundDigits;
using testing::toDecimalDigits;

// Holds up to n = 19, as 10^20 no longer fits in 64 bits. The calls here stay at 16 or below.
constexpr std::uint64_t pow10(int n) {
    std::uint64_t result = 1;
    for (int i = 0; i < n; ++i) {
        result *= 10;
    }
    return result;
}

// A nonzero value as n16 x 10^(point - 16), n16 holding exactly 16 digits.
struct Sixteen {
    // When set, the other members carry no meaning and must not be used as a value.
    bool zero;
    bool negative;
    std::uint64_t n16;
    // Counts the digits before the decimal point: 100 has n16 = 10^15 and point 3, while 0.5 has
    // point 0.
    int point;
};

// The exact value of a finite float, rounded half up to 16 significant digits.
Sixteen sixteenDigits(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const unsigned biased = (bits >> 23) & 0xFFU;
    std::uint32_t mantissa = bits & 0x7FFFFFU;
    // The mantissa is read as a whole number, so the power is 23 lower than the usual exponent.
    // Subnormals have no hidden bit and share the power -149. For 1.0 the biased exponent is 127,
    // which gives 2^23 x 2^-23.
    int power = -149;
    if (biased != 0) {
        mantissa |= 1U << 23;
        power = static_cast<int>(biased) - 150;
    }
    // Zero of either sign leaves here, since it would give an empty digit list below.
    if (mantissa == 0) {
        return {true, false, 0, 0};
    }
    // Least significant digit first; m x 2^power, with 2^-k written as 5^k x 10^-k.
    std::vector<int> digits;
    for (std::uint32_t m = mantissa; m != 0; m /= 10) {
        digits.push_back(static_cast<int>(m % 10));
    }
    // For 0.5 the mantissa is 2^23 and the power -24, so the digits become 2^23 x 5^24 = 5 x
    // 10^23. That is 24 digits at scale -24, hence point 0.
    const int factor = power >= 0 ? 2 : 5;
    for (int step = 0; step < std::abs(power); ++step) {
        int carry = 0;
        for (int& d : digits) {
            const int product = d * factor + carry;
            d = product % 10;
            carry = product / 10;
        }
        // One push is enough: the largest product is 9 x 5 + 4 = 49, so the carry is always a
        // single digit.
        if (carry != 0) {
            digits.push_back(carry);
        }
    }
    const int scale = power >= 0 ? 0 : power;
    std::reverse(digits.begin(), digits.end());
    const int count = static_cast<int>(digits.size());
    Sixteen result{false, negative, 0, count + scale};
    for (int i = 0; i < 16; ++i) {
        // Shorter numbers are filled with zeros on the right, so 16777216 becomes 1677721600000000
        // with point 8.
        result.n16 = result.n16 * 10 + static_cast<std::uint64_t>(i < count ? digits[i] : 0);
    }
    // The digits are exact, so the 17th alone tells whether the rest is a half or more. Sixteen
    // nines rounded up would need a 17th digit, so they become 10^15 with the point one place
    // higher.
    if (count > 16 && digits[16] >= 5) {
        ++result.n16;
        if (result.n16 == pow10(16)) {
            result.n16 = pow10(15);
            ++result.point;
        }
    }
    return result;
}

// n16 rounded half up to `keep` digits, with the point moved when the carry adds a digit.
std::uint64_t roundedTo(const Sixteen& s, int keep, int& point) {
    // Starts from the 16 digits, which are already rounded once, and needs keep between 1 and 15.
    // With keep = 7, 9999999500000000 gives 9999999 and a deciding 5, so the result is 1000000
    // with the point moved up.
    std::uint64_t kept = s.n16 / pow10(16 - keep);
    if ((s.n16 / pow10(15 - keep)) % 10 >= 5) {
        ++kept;
    }
    point = s.point;
    if (kept == pow10(keep)) {
        kept = pow10(keep - 1);
        ++point;
    }
    return kept;
}

std::string withoutTrailingZeros(std::uint64_t n) {
    // Needs n above zero, because "0" would be erased to an empty string. Callers deal with zero
    // first.
    std::string text = std::to_string(n);
    text.erase(text.find_last_not_of('0') + 1);
    return text;
}

std::string exponentText(int exponent) {
    char text[16];
    // The width of 3 includes the sign, so 5 gives E+05 and 123 gives E+123.
    std::snprintf(text, sizeof text, "E%+03d", exponent);
    return text;
}

std::string referenceFreeFormat(float value) {
    const Sixteen s = sixteenDigits(value);
    if (s.zero) {
        return " 0 ";
    }
    int point = 0;
    const std::string digits = withoutTrailingZeros(roundedTo(s, 7, point));
    const int count = static_cast<int>(digits.size());
    std::string number;
    // Plain notation needs at most seven places before the point and at most seven after it. So
    // 10^-7 is written .0000001, but 10^-8 becomes 1E-08 and 10^7 becomes 1E+07.
    if (point <= 7 && point - count >= -7) {
        std::string integerPart;
        std::string fraction;
        if (point > 0) {
            // The added zeros fill places that the digits do not reach: "12" with point 3 gives
            // "120".
            std::string padded = digits + std::string(static_cast<std::size_t>(point), '0');
            integerPart = padded.substr(0, static_cast<std::size_t>(point));
            fraction = point < count ? digits.substr(static_cast<std::size_t>(point)) : "";
        } else {
            fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
        }
        number = integerPart;
        if (!fraction.empty()) {
            number.append(".").append(fraction);
        }
    } else {
        // Appended, not "." + a temporary: that trips a false -Wrestrict in GCC 12 at -O2.
        number = digits.substr(0, 1);
        if (count > 1) {
            number.append(".").append(digits, 1);
        }
        // The mantissa has one digit before its point, whereas point counts from 0.ddd, so the
        // exponent is one less.
        number += exponentText(point - 1);
    }
    return (s.negative ? "-" : " ") + number + " ";
}

// The text of the cost field "####.##".
std::string referenceCostField(float value) {
    const Sixteen s = sixteenDigits(value);
    const bool negative = !s.zero && s.negative;
    // Hundredths, rounded half up: n16 x 10^(point - 14).
    std::string cents = "0";
    if (!s.zero) {
        // The number of digits of n16 that lie below the hundredths. For 12.355F, n16 is
        // 1235499954223633 and point is 2, so shift is 12: q is 1235, the next digit is 4, and the
        // field shows 12.35. Above 16 the value is less than a tenth of a hundredth, so cents
        // stays "0".
        const int shift = 14 - s.point;
        if (shift <= 0) {
            cents = std::to_string(s.n16) + std::string(static_cast<std::size_t>(-shift), '0');
        } else if (shift <= 16) {
            std::uint64_t q = s.n16 / pow10(shift);
            if ((s.n16 / pow10(shift - 1)) % 10 >= 5) {
                ++q;
            }
            cents = std::to_string(q);
        }
    }
    const std::size_t split = cents.size() > 2 ? cents.size() - 2 : 0;
    const std::string integerPart = cents.substr(0, split);
    // Fewer than two digits are filled on the left, so 5 hundredths become "05".
    const std::string decimals = std::string(2 - (cents.size() - split), '0') + cents.substr(split);
    // The minus sign takes up one of the four integer positions. It stays even when a negative
    // value rounds to zero, as in "-0.00".
    const int needed = static_cast<int>(integerPart.size()) + (negative ? 1 : 0);
    const std::string sign = negative ? "-" : "";
    if (needed <= 4) {
        const std::string body =
            sign + (integerPart.empty() && needed < 4 ? "0" : "") + integerPart + "." + decimals;
        return std::string(7 - body.size(), ' ') + body;
    }
    // Five to eight positions no longer fit the field but are still written in full behind a
    // percent sign. Beyond that the exponent form takes over, with three digits before the point:
    // 123456792 gives "% 123.46E+06".
    if (needed <= 8) {
        return "%" + sign + integerPart + "." + decimals;
    }
    int point = 0;
    const std::string mantissa = std::to_string(roundedTo(s, 5, point));
    return "%" + (negative ? sign : " ") + mantissa.substr(0, 3) + "." + mantissa.substr(3) +
           exponentText(point - 3);
}

float parsed(const std::string& text) {
    // from_chars leaves its target alone when the number is out of range, so a text such as 5e38
    // comes back as 0.
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Random finite bit patterns, values around powers of ten and two, and exact ties.
std::vector<float> sampleValues() {
    std::vector<float> values;
    std::mt19937 random(20240521U);
    // Patterns for infinities and NaN are passed over, and drawing goes on until the count is
    // reached.
    while (values.size() < 20000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    const auto addNeighbours = [&](float centre, int steps) {
        float below = centre;
        float above = centre;
        values.push_back(centre);
        for (int i = 0; i < steps; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
    };
    for (int p = -46; p <= 38; ++p) {
        const std::string exponent = std::to_string(p);
        for (const char* mantissa : {"1", "5", "9.999999", "9.9999995", "1.0000005"}) {
            addNeighbours(parsed(mantissa + ("e" + exponent)), 3);
            addNeighbours(-parsed(mantissa + ("e" + exponent)), 3);
        }
    }
    // Runs from the smallest subnormal to the highest power of two a float can hold.
    for (int k = -149; k <= 127; ++k) {
        addNeighbours(std::ldexp(1.0F, k), 1);
    }
    // The ranges keep each tie exact in a float: n.5 stays below 2^23, the numbers ending in 5
    // stay below 2^24, and the eighths need 20 integer bits and 3 fraction bits.
    for (int i = 0; i < 2000; ++i) {
        const float sign = (random() & 1U) != 0 ? -1.0F : 1.0F;
        // Ties at the seventh digit: n.5 with seven integer digits, and 8-digit n5.
        values.push_back(sign * (static_cast<float>(1000000 + random() % 7388607) + 0.5F));
        values.push_back(sign * static_cast<float>((1000000 + random() % 677721) * 10 + 5));
        // Ties at the second decimal: n + odd eighths.
        const auto eighths = static_cast<float>(2 * (random() % 4) + 1) / 8.0F;
        values.push_back(sign * (static_cast<float>(random() % (1U << 20)) + eighths));
    }
    return values;
}

TEST(NumberParserProperty, AgreesWithAnExactReference) {
    // The field is copied out, because the template is a temporary that is gone after this
    // statement.
    const NumericField cost = NumericTemplate("####.## ").fields().front();
    int failures = 0;
    for (const float value : sampleValues()) {
        const Sixteen s = sixteenDigits(value);
        const DecimalDigits decimal = toDecimalDigits(value);
        const DecimalDigits expected = s.zero
                                           ? DecimalDigits{}
                                           : DecimalDigits{s.negative, withoutTrailingZeros(s.n16),
                                                           static_cast<std::int16_t>(s.point)};
        const std::string freeText(formatFreeNumber(value).view());
        const std::string field(formatField(cost, value).view());
        if (decimal != expected || freeText != referenceFreeFormat(value) ||
            field != referenceCostField(value)) {
            // The bit pattern identifies the float exactly, which its printed value might not.
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(value) << std::dec
                          << ": digits " << decimal.digits << " at " << decimal.pointPosition
                          << " (reference " << expected.digits << " at " << expected.pointPosition
                          << "), free '" << freeText << "' (reference '"
                          << referenceFreeFormat(value) << "'), cost '" << field << "' (reference '"
                          << referenceCostField(value) << "')";
            // Stops after ten mismatches, as one fault could otherwise report thousands of values.
            if (++failures == 10) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace wayp
