#include "numbers/decimal_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace wayp {
namespace {

// A float's exact decimal expansion has at most 112 significant digits (a 24-bit mantissa
// times 5^149 at the bottom of the range), so this many digits after the first are exact.
constexpr int EXACT_FRACTION_DIGITS = 120;

DecimalDigits zeroWithSign(bool negative) {
    return DecimalDigits{negative, "0", 0};
}

// Digits with their trailing zeros dropped; zero when nothing is left.
DecimalDigits trimmed(bool negative, std::string digits, int pointPosition) {
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) {
        return zeroWithSign(negative);
    }
    return DecimalDigits{negative, std::move(digits), static_cast<std::int16_t>(pointPosition)};
}

// How many digits after the first make the scientific form of a finite, non-zero float exact:
// a value with k binary places after the point is M / 2^k = M * 5^k / 10^k, whose digits are
// those of M * 5^k: at most the 8 of the 24-bit M plus k * log10(5) < 0.7 k.
int exactFractionDigits(int places) {
    if (places <= 0) {
        return 40;  // a whole number below 2^128: at most 39 digits
    }
    return std::min(EXACT_FRACTION_DIGITS, 8 + (7 * places) / 10 + 1);
}

__extension__ typedef unsigned __int128 WideUnsigned;

// M * 5^k fits in 128 bits for a 24-bit M up to this k; such values (all from about 2^-20 up)
// are converted with whole-number arithmetic, the rest through to_chars.
constexpr int MAX_WIDE_PLACES = 44;

constexpr std::array<WideUnsigned, MAX_WIDE_PLACES + 1> POWERS_OF_FIVE = [] {
    std::array<WideUnsigned, MAX_WIDE_PLACES + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 5;
    }
    return powers;
}();

// The decimal digits of a whole number, most significant first, at the end of `buffer`;
// returns where they begin.
char* wideDigits(WideUnsigned number, std::array<char, 40>& buffer) {
    constexpr std::uint64_t CHUNK = 10'000'000'000'000'000'000ULL;  // 10^19
    char* first = buffer.data() + buffer.size();
    // At most two chunks of 19 digits stand below the leading ones of a 128-bit number.
    while (number >= CHUNK) {
        auto low = static_cast<std::uint64_t>(number % CHUNK);
        number /= CHUNK;
        for (int i = 0; i < 19; ++i) {
            *--first = static_cast<char>('0' + low % 10);
            low /= 10;
        }
    }
    auto rest = static_cast<std::uint64_t>(number);
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    return first;
}

// The exact digits [first, last) of a magnitude 0.ddd x 10^pointPosition, rounded half up to
// 16 significant digits in place, trailing zeros dropped: the one string made for a value.
DecimalDigits roundedExact(bool negative, char* first, char* last, int pointPosition) {
    if (last - first > DECIMAL_FORM_DIGITS) {
        const bool up = first[DECIMAL_FORM_DIGITS] >= '5';
        last = first + DECIMAL_FORM_DIGITS;
        if (up) {
            char* at = last - 1;
            while (at >= first && *at == '9') {
                *at-- = '0';
            }
            if (at < first) {
                return DecimalDigits{negative, "1", static_cast<std::int16_t>(pointPosition + 1)};
            }
            ++*at;
        }
    }
    while (last > first && last[-1] == '0') {
        --last;
    }
    if (last == first) {
        return zeroWithSign(negative);
    }
    return DecimalDigits{negative, std::string(first, last),
                         static_cast<std::int16_t>(pointPosition)};
}

// The exact digits through to_chars, for the smallest values.
DecimalDigits exactByConversion(float value, int places) {
    const double magnitude = std::fabs(static_cast<double>(value));
    // Scientific form "d.ddd...e+XX" with every digit of the binary value; to_chars is exact
    // and locale-free at a stated precision, so rounding is left to us.
    std::array<char, EXACT_FRACTION_DIGITS + 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                      std::chars_format::scientific, exactFractionDigits(places));
    const std::string_view written(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
    const std::size_t exponentAt = written.find('e');
    std::string digits(1, written.front());
    if (exponentAt > 2) {
        digits.append(written.substr(2, exponentAt - 2));
    }
    int exponent = 0;
    const std::string_view exponentPart = written.substr(exponentAt + 1);
    const bool exponentNegative = exponentPart.front() == '-';
    const std::string_view exponentDigits = exponentPart.substr(1);
    std::from_chars(exponentDigits.data(), exponentDigits.data() + exponentDigits.size(), exponent);
    if (exponentNegative) {
        exponent = -exponent;
    }
    // d.ddd x 10^X is 0.dddd x 10^(X+1).
    return trimmed(std::signbit(value), std::move(digits), exponent + 1);
}

}  // namespace

DecimalDigits toDecimalDigits(float value) {
    if (!std::isfinite(value) || value == 0.0F) {
        return DecimalDigits{};
    }
    // The magnitude is M * 2^-places exactly, with M odd and below 2^24.
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    int places = 24 - exponent;
    while ((mantissa & 1U) == 0) {
        mantissa >>= 1;
        --places;
    }
    if (places <= MAX_WIDE_PLACES) {
        std::array<char, 40> buffer{};
        char* const last = buffer.data() + buffer.size();
        if (places <= 0) {
            char* const first = wideDigits(static_cast<WideUnsigned>(mantissa) << -places, buffer);
            return roundedExact(std::signbit(value), first, last, static_cast<int>(last - first));
        }
        char* const first = wideDigits(mantissa * POWERS_OF_FIVE[places], buffer);
        return roundedExact(std::signbit(value), first, last,
                            static_cast<int>(last - first) - places);
    }
    return roundDigits(exactByConversion(value, places), DECIMAL_FORM_DIGITS);
}

DecimalDigits toDecimalDigits(std::int16_t value) {
    if (value == 0) {
        return DecimalDigits{};
    }
    const int magnitude = std::abs(static_cast<int>(value));
    std::array<char, 8> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    std::string digits(text.data(), result.ptr);
    const int pointPosition = static_cast<int>(digits.size());
    return trimmed(value < 0, std::move(digits), pointPosition);
}

DecimalDigits roundDigits(const DecimalDigits& decimal, int count) {
    const std::string& digits = decimal.digits;
    if (digits.empty()) {
        return zeroWithSign(decimal.negative);
    }
    if (count >= static_cast<int>(digits.size())) {
        return decimal;
    }
    if (count < 0) {
        return zeroWithSign(decimal.negative);
    }
    std::string kept = digits.substr(0, static_cast<std::size_t>(count));
    if (digits[static_cast<std::size_t>(count)] < '5') {
        return trimmed(decimal.negative, std::move(kept), decimal.pointPosition);
    }
    // Raise the last kept digit; nines become zeros and pass the carry on.
    int at = count - 1;
    while (at >= 0 && kept[static_cast<std::size_t>(at)] == '9') {
        kept[static_cast<std::size_t>(at)] = '0';
        --at;
    }
    if (at < 0) {
        return DecimalDigits{decimal.negative, "1",
                             static_cast<std::int16_t>(decimal.pointPosition + 1)};
    }
    ++kept[static_cast<std::size_t>(at)];
    return trimmed(decimal.negative, std::move(kept), decimal.pointPosition);
}

std::string exponentText(int exponent) {
    std::string text(exponent < 0 ? "E-" : "E+");
    const long long magnitude = std::llabs(static_cast<long long>(exponent));
    if (magnitude < 10) {
        text.push_back('0');
    }
    std::array<char, 12> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    text.append(digits.data(), result.ptr);
    return text;
}

}  // namespace wayp
