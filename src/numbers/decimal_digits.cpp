#include "numbers/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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

constexpr std::array<WideUnsigned, MAX_WIDE_PLACES + 1> POWERS_OF_FIVE = [] {
    std::array<WideUnsigned, MAX_WIDE_PLACES + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 5;
    }
    return powers;
}();

constexpr std::array<WideUnsigned, WIDE_DIGITS> POWERS_OF_TEN = [] {
    std::array<WideUnsigned, WIDE_DIGITS> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();

DecimalDigits zeroWithSign(bool negative) {
    return DecimalDigits{negative, "0", 0};
}

// The digits [first, last) with their trailing zeros dropped; zero when nothing is left.
DecimalDigits trimmed(bool negative, const char* first, const char* last, int pointPosition) {
    while (last > first && last[-1] == '0') {
        --last;
    }
    if (last == first) {
        return zeroWithSign(negative);
    }
    return DecimalDigits{negative, std::string_view(first, static_cast<std::size_t>(last - first)),
                         static_cast<std::int16_t>(pointPosition)};
}

// Raises the digits [first, last) by one unit in their last place: nines become zeros and
// pass the carry on. False when the carry runs out of the first digit (all were nines).
bool raiseByOne(char* first, char* last) {
    char* at = last;
    while (at > first && at[-1] == '9') {
        *--at = '0';
    }
    if (at == first) {
        return false;
    }
    ++at[-1];
    return true;
}

// The digits from `first` rounded half up to `count` of them, where more than `count` are held:
// only the digit after the kept ones decides. Point position and sign as given.
DecimalDigits roundedTo(bool negative, char* first, int count, int pointPosition) {
    char* const kept = first + count;
    if (*kept >= '5' && !raiseByOne(first, kept)) {
        return DecimalDigits{negative, "1", static_cast<std::int16_t>(pointPosition + 1)};
    }
    return trimmed(negative, first, kept, pointPosition);
}

// The number of decimal digits of a whole number above zero.
int digitCount(WideUnsigned number) {
    const int bits = 128 - (static_cast<std::uint64_t>(number >> 64) != 0
                                ? std::countl_zero(static_cast<std::uint64_t>(number >> 64))
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(number)));
    // bits * log10(2) is the count or one below it.
    const int estimate = (bits * 1233) >> 12;
    return estimate + (estimate < WIDE_DIGITS && number >= POWERS_OF_TEN[estimate] ? 1 : 0);
}

// Two decimal digits for each number below 100.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of a whole number above zero, rounded half up to 16 significant digits: the
// magnitude is 0.ddd x 10^(its digit count + shift).
DecimalDigits wholeDigits(bool negative, WideUnsigned number, int shift) {
    const int count = digitCount(number);
    const int pointPosition = count + shift;
    std::uint64_t kept = 0;
    int keptCount = count;
    if (count > DECIMAL_FORM_DIGITS) {
        // The 17th digit decides; the ones after it do not count.
        const WideUnsigned divisor = POWERS_OF_TEN[count - DECIMAL_FORM_DIGITS - 1];
        const std::uint64_t seventeen =
            (number >> 64) == 0
                ? static_cast<std::uint64_t>(number) / static_cast<std::uint64_t>(divisor)
                : static_cast<std::uint64_t>(number / divisor);
        kept = seventeen / 10 + (seventeen % 10 >= 5 ? 1 : 0);
        keptCount = DECIMAL_FORM_DIGITS;
        if (kept == static_cast<std::uint64_t>(POWERS_OF_TEN[DECIMAL_FORM_DIGITS])) {
            return DecimalDigits{negative, "1", static_cast<std::int16_t>(pointPosition + 1)};
        }
    } else {
        kept = static_cast<std::uint64_t>(number);
    }
    while (kept % 10 == 0) {
        kept /= 10;
        --keptCount;
    }
    DecimalDigits decimal{negative, {}, static_cast<std::int16_t>(pointPosition)};
    decimal.digits.append(static_cast<std::size_t>(keptCount), '0');
    char* at = decimal.digits.data() + keptCount;
    while (kept >= 10) {
        const std::size_t pair = 2 * static_cast<std::size_t>(kept % 100);
        kept /= 100;
        *--at = DIGIT_PAIRS[pair + 1];
        *--at = DIGIT_PAIRS[pair];
    }
    if (at > decimal.digits.data()) {
        *--at = static_cast<char>('0' + kept);
    }
    return decimal;
}

// How many digits after the first make the scientific form of a finite, non-zero float exact:
// a value with k binary places after the point is M / 2^k = M * 5^k / 10^k, whose digits are
// those of M * 5^k: at most the 8 of the 24-bit M plus k * log10(5) < 0.7 k.
int exactFractionDigits(int places) {
    return std::min(EXACT_FRACTION_DIGITS, 8 + (7 * places) / 10 + 1);
}

// The exact digits through to_chars, for the smallest values, rounded to 16 digits.
DecimalDigits exactByConversion(float value, int places) {
    const double magnitude = std::fabs(static_cast<double>(value));
    // Scientific form "d.ddd...e-XX" with every digit of the binary value; to_chars is exact
    // and locale-free at a stated precision, so rounding is left to us.
    std::array<char, EXACT_FRACTION_DIGITS + 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                      std::chars_format::scientific, exactFractionDigits(places));
    char* const exponentAt = std::find(text.data(), result.ptr, 'e');
    int exponent = 0;
    std::from_chars(exponentAt + 1 + (exponentAt[1] == '+' ? 1 : 0), result.ptr, exponent);
    // "d.ddd": the point moved out of the way, d.ddd x 10^X is 0.dddd x 10^(X+1).
    char* const first = text.data() + 1;
    first[0] = text[0];
    const bool negative = std::signbit(value);
    if (exponentAt - first > DECIMAL_FORM_DIGITS) {
        return roundedTo(negative, first, DECIMAL_FORM_DIGITS, exponent + 1);
    }
    return trimmed(negative, first, exponentAt, exponent + 1);
}

}  // namespace

DecimalDigits toDecimalDigits(float value) {
    if (!std::isfinite(value) || value == 0.0F) {
        return DecimalDigits{};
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
        return wholeDigits(negative, static_cast<WideUnsigned>(mantissa) << -places, 0);
    }
    if (places <= MAX_WIDE_PLACES) {
        return wholeDigits(negative, mantissa * POWERS_OF_FIVE[places], -places);
    }
    return exactByConversion(value, places);
}

DecimalDigits toDecimalDigits(std::int16_t value) {
    if (value == 0) {
        return DecimalDigits{};
    }
    const auto magnitude = static_cast<unsigned>(std::abs(static_cast<int>(value)));
    return wholeDigits(value < 0, magnitude, 0);
}

DecimalDigits roundDigits(const DecimalDigits& decimal, int count) {
    if (count >= static_cast<int>(decimal.digits.size())) {
        return decimal;
    }
    if (count < 0) {
        return zeroWithSign(decimal.negative);
    }
    FixedText<DECIMAL_FORM_DIGITS> digits = decimal.digits;
    return roundedTo(decimal.negative, digits.data(), count, decimal.pointPosition);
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
