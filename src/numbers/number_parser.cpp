#include "numbers/number_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

#include "failure/run_error.h"

namespace wayp {
namespace {

// An explicit exponent is counted no further than this; the value is long out of range by then,
// and the count cannot overflow whatever the number of digits.
constexpr std::int64_t EXPONENT_LIMIT = 1'000'000'000;

// Beyond these decimal magnitudes the value is surely infinite or surely zero as a double.
constexpr std::int64_t HIGHEST_MAGNITUDE = 310;
constexpr std::int64_t LOWEST_MAGNITUDE = -330;

// Blank, tab, CR and LF, as bits of the byte values below 64.
constexpr std::uint64_t IGNORABLE_BYTES =
    (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\r') | (1ULL << '\n');

bool isIgnorable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 64 && ((IGNORABLE_BYTES >> byte) & 1U) != 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks the text, passing over the blanks, tabs, CRs and LFs that may stand inside a number.
class Cursor {
  public:
    explicit Cursor(std::string_view text, std::size_t position)
        : text_(text), position_(position) {}

    // The next character that counts; NUL at the end, which fits no part of a number either.
    char peek() {
        for (; position_ < text_.size(); ++position_) {
            const char c = text_[position_];
            if (!isIgnorable(c)) {
                return c;
            }
        }
        return '\0';
    }
    void advance() { ++position_; }

  private:
    std::string_view text_;
    std::size_t position_;
};

enum class TypeMark { None, Integer, Long };

TypeMark typeMarkAt(Cursor& cursor) {
    switch (cursor.peek()) {
        case '%':
            return TypeMark::Integer;
        case '&':
            return TypeMark::Long;
        default:
            // "!" and "#" are allowed and change nothing, like anything else after the number.
            return TypeMark::None;
    }
}

// A decimal number as written: its significant digits and the power of ten that scales them.
struct DecimalText {
    bool negative = false;
    bool anyDigit = false;
    bool pointOrExponent = false;
    // The significant digits as a whole number: at most MAX_SIGNIFICANT_DIGITS, no leading zeros.
    std::uint64_t significand = 0;
    int digitCount = 0;
    std::int64_t exponent = 0;  // value = significand * 10^exponent
};

// Every power of ten up to here is a double exactly.
constexpr int LARGEST_EXACT_POWER = 22;
constexpr std::array<double, LARGEST_EXACT_POWER + 1> EXACT_POWERS_OF_TEN = [] {
    std::array<double, LARGEST_EXACT_POWER + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();
// Whole numbers of up to this many digits are doubles exactly (below 2^53).
constexpr int EXACT_DIGITS = 15;

DecimalText scanDecimal(Cursor& cursor) {
    DecimalText number;
    char c = cursor.peek();
    if (c == '+' || c == '-') {
        number.negative = c == '-';
        cursor.advance();
    }
    bool point = false;
    for (c = cursor.peek();; c = cursor.peek()) {
        if (isDigit(c)) {
            number.anyDigit = true;
            if (number.digitCount == 0 && c == '0') {
                if (point) {
                    --number.exponent;
                }
            } else if (number.digitCount < MAX_SIGNIFICANT_DIGITS) {
                number.significand = number.significand * 10 + static_cast<std::uint64_t>(c - '0');
                ++number.digitCount;
                if (point) {
                    --number.exponent;
                }
            } else if (!point) {
                // Dropped, not rounded, but it still makes the number ten times larger.
                ++number.exponent;
            }
        } else if (c == '.' && !point) {
            point = true;
            number.pointOrExponent = true;
        } else {
            break;
        }
        cursor.advance();
    }
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        number.pointOrExponent = true;
        cursor.advance();
        bool negativeExponent = false;
        c = cursor.peek();
        if (c == '+' || c == '-') {
            negativeExponent = c == '-';
            cursor.advance();
        }
        std::int64_t written = 0;
        for (c = cursor.peek(); isDigit(c); c = cursor.peek()) {
            written = std::min(written * 10 + (c - '0'), EXPONENT_LIMIT);
            cursor.advance();
        }
        number.exponent += negativeExponent ? -written : written;
    }
    return number;
}

// The nearest double, ties to even; nullopt when that is beyond the double range.
std::optional<double> decimalValue(const DecimalText& number) {
    if (number.digitCount == 0) {
        return 0.0;
    }
    const std::int64_t magnitude = number.exponent + number.digitCount;
    if (magnitude > HIGHEST_MAGNITUDE) {
        return std::nullopt;
    }
    if (magnitude < LOWEST_MAGNITUDE) {
        return 0.0;
    }
    // A whole number and a power of ten that are both doubles exactly: one multiplication or
    // division rounds their exact product or quotient correctly, as every number a real file
    // holds is.
    if (number.digitCount <= EXACT_DIGITS && number.exponent >= -LARGEST_EXACT_POWER &&
        number.exponent <= LARGEST_EXACT_POWER) {
        const auto whole = static_cast<double>(number.significand);
        const double power = EXACT_POWERS_OF_TEN[static_cast<std::size_t>(
            number.exponent < 0 ? -number.exponent : number.exponent)];
        const double value = number.exponent < 0 ? whole / power : whole * power;
        return number.negative ? -value : value;
    }
    // from_chars rounds the exact decimal value correctly and ignores the locale.
    std::array<char, MAX_SIGNIFICANT_DIGITS + 32> text{};
    char* const exponentAt =
        std::to_chars(text.data(), text.data() + MAX_SIGNIFICANT_DIGITS, number.significand).ptr;
    *exponentAt = 'e';
    char* const end = std::to_chars(exponentAt + 1, text.data() + text.size(), number.exponent).ptr;
    double value = 0;
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::scientific);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) {
            return std::nullopt;
        }
        return 0.0;
    }
    if (value == 0) {
        return 0.0;  // never a negative zero
    }
    return number.negative ? -value : value;
}

double readDecimal(Cursor& cursor) {
    const DecimalText number = scanDecimal(cursor);
    if (!number.anyDigit) {
        return 0;
    }
    const std::optional<double> value = decimalValue(number);
    const TypeMark mark = typeMarkAt(cursor);
    if (mark != TypeMark::None) {
        const double low = mark == TypeMark::Integer ? -32768.0 : -2147483648.0;
        const double high = mark == TypeMark::Integer ? 32767.0 : 2147483647.0;
        // Without point and exponent the value is a whole number.
        if (number.pointOrExponent || !value || *value < low || *value > high) {
            throw RunError(FailureCode::TypeMismatch);
        }
    }
    if (!value) {
        throw RunError(FailureCode::Overflow);
    }
    return *value;
}

int digitValue(char c, int base) {
    int value = base;
    if (isDigit(c)) {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    }
    return value < base ? value : -1;
}

// The text after the ampersand: &H hexadecimal, &O or & with anything else octal.
double readBased(std::string_view text, std::size_t position) {
    int base = 8;
    if (position < text.size()) {
        const char letter = text[position];
        if (letter == 'H' || letter == 'h') {
            base = 16;
            ++position;
        } else if (letter == 'O' || letter == 'o') {
            ++position;
        }
    }
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    for (; position < text.size(); ++position) {
        const int digit = digitValue(text[position], base);
        if (digit < 0) {
            break;
        }
        anyDigit = true;
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // More than 32 bits have no two's-complement reading.
        if (magnitude > 0xFFFF'FFFFu) {
            throw RunError(FailureCode::Overflow);
        }
    }
    if (!anyDigit) {
        return 0;
    }
    std::int64_t value = static_cast<std::int64_t>(magnitude);
    if (magnitude <= 0xFFFFu) {
        if (magnitude >= 0x8000u) {
            value -= 0x1'0000;
        }
    } else if (magnitude >= 0x8000'0000u) {
        value -= 0x1'0000'0000;
    }
    Cursor cursor(text, position);
    if (typeMarkAt(cursor) == TypeMark::Integer && (value < -32768 || value > 32767)) {
        throw RunError(FailureCode::TypeMismatch);
    }
    return static_cast<double>(value);
}

}  // namespace

double parseNumber(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() &&
           (text[position] == ' ' || text[position] == '\t' || text[position] == '\n')) {
        ++position;
    }
    if (position < text.size() && text[position] == '&') {
        return readBased(text, position + 1);
    }
    Cursor cursor(text, position);
    return readDecimal(cursor);
}

float toSingle(double value) {
    // Halfway between the largest float and 2^128: from here on the nearest float is infinite.
    constexpr double SINGLE_LIMIT = 0x1.ffffffp127;
    if (std::fabs(value) >= SINGLE_LIMIT) {
        throw RunError(FailureCode::Overflow);
    }
    return static_cast<float>(value);
}

std::int16_t toInteger(double value) {
    // nearbyint rounds ties to even in the default rounding mode.
    const double whole = std::nearbyint(value);
    if (!(whole >= -32768.0 && whole <= 32767.0)) {
        throw RunError(FailureCode::Overflow);
    }
    return static_cast<std::int16_t>(whole);
}

float parseSingle(std::string_view text) {
    return toSingle(parseNumber(text));
}

std::int16_t parseInteger(std::string_view text) {
    return toInteger(parseNumber(text));
}

}  // namespace wayp
