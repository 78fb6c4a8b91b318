#include "numbers/free_format.h"

#include <cmath>
#include <string_view>

#include "numbers/decimal_digits.h"

namespace wayp {
namespace {

// Plain notation shows at most this many integer places and decimal places.
constexpr int PLAIN_PLACES = 7;

FreeNumberText nonFiniteText(float value) {
    if (std::isnan(value)) {
        return " NAN ";
    }
    return value < 0 ? "-INF " : " INF ";
}

// d1[.d2...dn]E+xx, the magnitude d1.d2...dn times ten to the power x.
void appendExponentForm(FreeNumberText& out, std::string_view digits, int exponent) {
    out.push_back(digits.front());
    if (digits.size() > 1) {
        out.push_back('.');
        out.append(digits.substr(1));
    }
    out.append(exponentText(exponent));
}

}  // namespace

FreeNumberText formatFreeNumber(float value) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    const DecimalDigits decimal = digitsOf(roundNumber(toDecimalNumber(value), FREE_FORMAT_DIGITS));
    FreeNumberText out;
    out.push_back(decimal.negative ? '-' : ' ');
    if (decimal.isZero()) {
        out.append("0 ");
        return out;
    }
    const std::string_view digits = decimal.digits;
    const int count = static_cast<int>(digits.size());
    const int point = decimal.pointPosition;
    // The power of ten of the last digit shown decides at the bottom, the point at the top.
    const int lastDigitPower = point - count;
    if (point > PLAIN_PLACES || lastDigitPower < -PLAIN_PLACES) {
        appendExponentForm(out, digits, point - 1);
    } else if (point <= 0) {
        out.push_back('.');
        out.append(static_cast<std::size_t>(-point), '0');
        out.append(digits);
    } else if (point >= count) {
        out.append(digits);
        out.append(static_cast<std::size_t>(point - count), '0');
    } else {
        out.append(digits.substr(0, static_cast<std::size_t>(point)));
        out.push_back('.');
        out.append(digits.substr(static_cast<std::size_t>(point)));
    }
    out.push_back(' ');
    return out;
}

}  // namespace wayp
