#include "numbers/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numbers/powers.h"
#include "numbers/whole_digits.h"

namespace wayp {
namespace {

__extension__ typedef unsigned __int128 WideUnsigned;

// A float's exact decimal expansion has at most 112 significant digits (a 24-bit mantissa
// times 5^149 at the bottom of the range), so this many digits after the first are exact.
constexpr int EXACT_FRACTION_DIGITS = 120;

// M * 5^k fits in 128 bits for a 24-bit M up to this k; such values (all from about 2^-20 up)
// are converted with whole-number arithmetic, the rest through to_chars.
constexpr int MAX_WIDE_PLACES = 44;

// The most decimal digits a whole number below 2^128 has.
constexpr int WIDE_DIGITS = 39;

constexpr auto POWERS_OF_FIVE = powersOf<WideUnsigned, MAX_WIDE_PLACES + 1>(5);

constexpr std::array<WideUnsigned, WIDE_DIGITS> POWERS_OF_TEN = [] {
    std::array<WideUnsigned, WIDE_DIGITS> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();

constexpr std::uint64_t power10(int exponent) {
    return static_cast<std::uint64_t>(POWERS_OF_TEN[static_cast<std::size_t>(exponent)]);
}

DecimalNumber zeroWithSign(bool negative) {
    return DecimalNumber{negative, 0, 1, 0};
}

// The number of decimal digits of a whole number above zero.
int digitCount(WideUnsigned number) {
    const auto high = static_cast<std::uint64_t>(number >> 64);
    const int bits = high != 0 ? 128 - std::countl_zero(high)
                               : 64 - std::countl_zero(static_cast<std::uint64_t>(number));
    // bits * log10(2) is the count or one below it.
    const int estimate = (bits * 1233) >> 12;
    return estimate + (estimate < WIDE_DIGITS && number >= POWERS_OF_TEN[estimate] ? 1 : 0);
}

// A whole number above zero with its trailing zeros dropped.
DecimalNumber trimmed(bool negative, std::uint64_t significand, int count, int pointPosition) {
    while (significand % 10 == 0) {
        significand /= 10;
        --count;
    }
    return DecimalNumber{negative, significand, count, pointPosition};
}

// Digits above zero, up to 19 of them, as a decimal form: rounded to 16, trailing zeros dropped.
DecimalNumber sixteenDigits(bool negative, std::uint64_t significand, int count,
                            int pointPosition) {
    if (count > DECIMAL_FORM_DIGITS) {
        return roundNumber(DecimalNumber{negative, significand, count, pointPosition},
                           DECIMAL_FORM_DIGITS);
    }
    return trimmed(negative, significand, count, pointPosition);
}

// The decimal form of a whole number above zero whose magnitude is 0.ddd x 10^(its digit
// count + shift), rounded half up to 16 digits: the 17th digit decides, the ones after it not.
DecimalNumber wholeNumber(bool negative, WideUnsigned number, int shift) {
    const int count = digitCount(number);
    if (count <= DECIMAL_FORM_DIGITS + 1) {
        return sixteenDigits(negative, static_cast<std::uint64_t>(number), count, count + shift);
    }
    const WideUnsigned divisor = POWERS_OF_TEN[count - DECIMAL_FORM_DIGITS - 1];
    const std::uint64_t seventeen =
        (number >> 64) == 0
            ? static_cast<std::uint64_t>(number) / static_cast<std::uint64_t>(divisor)
            : static_cast<std::uint64_t>(number / divisor);
    return sixteenDigits(negative, seventeen, DECIMAL_FORM_DIGITS + 1, count + shift);
}

// How many digits after the first make the scientific form of a finite, non-zero float exact:
// a value with k binary places after the point is M / 2^k = M * 5^k / 10^k, whose digits are
// those of M * 5^k: at most the 8 of the 24-bit M plus k * log10(5) < 0.7 k.
int exactFractionDigits(int places) {
    return std::min(EXACT_FRACTION_DIGITS, 8 + (7 * places) / 10 + 1);
}

// The exact digits through to_chars, for the smallest values, rounded to 16 digits.
DecimalNumber exactByConversion(float value, int places) {
    const double magnitude = std::fabs(static_cast<double>(value));
    // Scientific form "d.ddd...e-XX" with every digit of the binary value; to_chars is exact
    // and locale-free at a stated precision, so rounding is left to us.
    std::array<char, EXACT_FRACTION_DIGITS + 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                      std::chars_format::scientific, exactFractionDigits(places));
    char* const exponentAt = std::find(text.data(), result.ptr, 'e');
    int exponent = 0;
    std::from_chars(exponentAt + 1 + (exponentAt[1] == '+' ? 1 : 0), result.ptr, exponent);
    // The first 17 digits decide the 16-digit form: d.ddd x 10^X is 0.dddd x 10^(X+1).
    std::uint64_t seventeen = static_cast<std::uint64_t>(text[0] - '0');
    int count = 1;
    for (const char* at = text.data() + 2; at < exponentAt && count <= DECIMAL_FORM_DIGITS;
         ++at, ++count) {
        seventeen = seventeen * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    return sixteenDigits(std::signbit(value), seventeen, count, exponent + 1);
}

}  // namespace

DecimalNumber toDecimalNumber(float value) {
    if (!std::isfinite(value) || value == 0.0F) {
        return DecimalNumber{};
    }
    // The magnitude is M * 2^-places exactly, with M odd and below 2^24.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFFU);
    std::uint32_t mantissa = bits & 0x7FFFFFU;
    int places = 149;
    if (biased != 0) {
        mantissa |= 0x800000U;
        places = 150 - biased;
    }
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    places -= zeros;
    const bool negative = std::signbit(value);
    if (places <= 0) {
        return wholeNumber(negative, static_cast<WideUnsigned>(mantissa) << -places, 0);
    }
    if (places <= MAX_WIDE_PLACES) {
        return wholeNumber(negative, mantissa * POWERS_OF_FIVE[places], -places);
    }
    return exactByConversion(value, places);
}

DecimalNumber toDecimalNumber(std::int16_t value) {
    if (value == 0) {
        return DecimalNumber{};
    }
    const auto magnitude = static_cast<unsigned>(std::abs(static_cast<int>(value)));
    return wholeNumber(value < 0, magnitude, 0);
}

DecimalNumber roundNumber(const DecimalNumber& number, int count) {
    if (count >= number.digitCount || number.isZero()) {
        return number;
    }
    if (count < 0) {
        return zeroWithSign(number.negative);
    }
    // Only the digit after the kept ones decides; a carry out of the kept digits (all were
    // nines) leaves one digit "1" a place higher.
    const std::uint64_t withDecider = number.significand / power10(number.digitCount - count - 1);
    const std::uint64_t kept = withDecider / 10 + (withDecider % 10 >= 5 ? 1 : 0);
    if (kept == 0) {
        return zeroWithSign(number.negative);
    }
    if (kept == power10(count)) {
        return DecimalNumber{number.negative, 1, 1, number.pointPosition + 1};
    }
    return trimmed(number.negative, kept, count, number.pointPosition);
}

DecimalDigits digitsOf(const DecimalNumber& number) {
    DecimalDigits decimal{number.negative, {}, static_cast<std::int16_t>(number.pointPosition)};
    decimal.digits.append(static_cast<std::size_t>(number.digitCount), '0');
    std::uint64_t rest = number.significand;
    writeDigitsBefore(decimal.digits.data() + number.digitCount, rest, number.digitCount);
    return decimal;
}

ExponentText exponentText(int exponent) {
    ExponentText text(exponent < 0 ? "E-" : "E+");
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        text.push_back('0');
    }
    std::array<char, 12> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    text.append(
        std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
    return text;
}

}  // namespace wayp
