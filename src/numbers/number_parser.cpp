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
#include "numbers/exact_decimal.h"
#include "numbers/nearest_whole.h"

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

// The nearest double to significand x 10^exponent (significand of `digitCount` digits, not 0),
// ties to even; nullopt when that is beyond the double range.
std::optional<double> nearestDouble(std::uint64_t significand, int digitCount,
                                    std::int64_t exponent) {
    const std::int64_t magnitude = exponent + digitCount;
    if (magnitude > HIGHEST_MAGNITUDE) {
        return std::nullopt;
    }
    if (magnitude < LOWEST_MAGNITUDE) {
        return 0.0;
    }
    // As every number a real file holds is.
    if (digitCount <= EXACT_DIGITS && exponent >= -LARGEST_EXACT_POWER &&
        exponent <= LARGEST_EXACT_POWER) {
        return exactDecimal(significand, exponent);
    }
    // from_chars rounds the exact decimal value correctly and ignores the locale.
    std::array<char, MAX_SIGNIFICANT_DIGITS + 32> text{};
    char* const exponentAt =
        std::to_chars(text.data(), text.data() + MAX_SIGNIFICANT_DIGITS, significand).ptr;
    *exponentAt = 'e';
    char* const end = std::to_chars(exponentAt + 1, text.data() + text.size(), exponent).ptr;
    double value = 0;
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::scientific);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) {
            return std::nullopt;
        }
        return 0.0;
    }
    return value;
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

}  // namespace

void NumberScanner::take(char c) {
    step(c);
}

void NumberScanner::take(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at != end) {
        if (state_ == State::Leading && *at >= '1' && *at <= '9') {
            state_ = State::Mantissa;  // the place of the sign passed over, as step does
        }
        if (state_ == State::Mantissa) {
            at = takeMantissaRun(at, end);
            if (at == end) {
                return;
            }
        }
        step(*at++);
    }
}

const char* NumberScanner::takeMantissaRun(const char* at, const char* end) {
    // As stepDecimal and takeDigit take these bytes one at a time.
    for (; at != end; ++at) {
        const char c = *at;
        if (isDigit(c) && (c != '0' || digitCount_ > 0) && digitCount_ < MAX_SIGNIFICANT_DIGITS) {
            anyDigit_ = true;
            significand_ = significand_ * 10 + static_cast<std::uint64_t>(c - '0');
            ++digitCount_;
            exponent_ -= point_ ? 1 : 0;
        } else if (c == '.' && !point_) {
            point_ = true;
            pointOrExponent_ = true;
        } else {
            break;
        }
    }
    return at;
}

void NumberScanner::step(char c) {
    switch (state_) {
        case State::Leading:
            if (c == ' ' || c == '\t' || c == '\n') {
                return;
            }
            if (c == '&') {
                based_ = true;
                state_ = State::BaseLetter;
                return;
            }
            state_ = State::Sign;
            stepDecimal(c);
            return;
        case State::BaseLetter:
        case State::BaseDigits:
        case State::BaseAfter:
            stepBased(c);
            return;
        case State::Done:
            return;
        default:
            stepDecimal(c);
            return;
    }
}

void NumberScanner::stepDecimal(char c) {
    if (isIgnorable(c)) {
        return;
    }
    switch (state_) {
        case State::Sign:
            state_ = State::Mantissa;
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                return;
            }
            [[fallthrough]];
        case State::Mantissa:
            if (isDigit(c)) {
                takeDigit(c);
            } else if (c == '.' && !point_) {
                point_ = true;
                pointOrExponent_ = true;
            } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
                pointOrExponent_ = true;
                state_ = State::ExponentSign;
            } else {
                takeMark(c);
            }
            return;
        case State::ExponentSign:
            state_ = State::ExponentDigits;
            if (c == '+' || c == '-') {
                negativeExponent_ = c == '-';
                return;
            }
            [[fallthrough]];
        default:
            if (isDigit(c)) {
                writtenExponent_ = std::min(writtenExponent_ * 10 + (c - '0'), EXPONENT_LIMIT);
            } else {
                takeMark(c);
            }
            return;
    }
}

void NumberScanner::takeDigit(char c) {
    anyDigit_ = true;
    if (digitCount_ == 0 && c == '0') {
        exponent_ -= point_ ? 1 : 0;
    } else if (digitCount_ < MAX_SIGNIFICANT_DIGITS) {
        significand_ = significand_ * 10 + static_cast<std::uint64_t>(c - '0');
        ++digitCount_;
        exponent_ -= point_ ? 1 : 0;
    } else if (!point_) {
        // Dropped, not rounded, but it still makes the number ten times larger.
        ++exponent_;
    }
}

void NumberScanner::stepBased(char c) {
    if (state_ == State::BaseLetter) {
        state_ = State::BaseDigits;
        if (c == 'H' || c == 'h') {
            base_ = 16;
            return;
        }
        if (c == 'O' || c == 'o') {
            return;
        }
    }
    if (state_ == State::BaseDigits) {
        // No blank may stand among these digits: the first other byte ends them.
        if (const int digit = digitValue(c, base_); digit >= 0) {
            anyDigit_ = true;
            if (!basedOverflow_) {
                significand_ = significand_ * base_ + static_cast<std::uint64_t>(digit);
                // More than 32 bits have no two's-complement reading.
                basedOverflow_ = significand_ > 0xFFFF'FFFFu;
            }
            return;
        }
        state_ = State::BaseAfter;
    }
    if (!isIgnorable(c)) {
        takeMark(c);
    }
}

void NumberScanner::takeMark(char c) {
    // "!" and "#" are allowed and change nothing, like anything else after the number.
    mark_ = c == '%' ? TypeMark::Integer : c == '&' ? TypeMark::Long : TypeMark::None;
    state_ = State::Done;
}

double NumberScanner::value() const {
    return based_ ? basedValue() : decimalValue();
}

Decimal NumberScanner::exactValue() const {
    // value() makes every check, so that a text the run refuses is refused here too.
    const double approximate = value();
    if (approximate == 0) {
        return Decimal();
    }
    if (based_) {
        // A whole number of at most 32 bits, which the double holds exactly.
        return Decimal::fromInteger(static_cast<std::int64_t>(approximate));
    }
    return Decimal::fromParts(
        negative_, significand_,
        exponent_ + (negativeExponent_ ? -writtenExponent_ : writtenExponent_));
}

double NumberScanner::decimalValue() const {
    if (!anyDigit_) {
        return 0;
    }
    std::optional<double> value = 0.0;
    if (digitCount_ > 0) {
        value =
            nearestDouble(significand_, digitCount_,
                          exponent_ + (negativeExponent_ ? -writtenExponent_ : writtenExponent_));
    }
    // Never a negative zero.
    if (value && negative_ && *value != 0) {
        value = -*value;
    }
    if (mark_ != TypeMark::None) {
        const double low = mark_ == TypeMark::Integer ? -32768.0 : -2147483648.0;
        const double high = mark_ == TypeMark::Integer ? 32767.0 : 2147483647.0;
        // Without point and exponent the value is a whole number.
        if (pointOrExponent_ || !value || *value < low || *value > high) {
            throw RunError(FailureCode::TypeMismatch);
        }
    }
    if (!value) {
        throw RunError(FailureCode::Overflow);
    }
    return *value;
}

double NumberScanner::basedValue() const {
    if (basedOverflow_) {
        throw RunError(FailureCode::Overflow);
    }
    if (!anyDigit_) {
        return 0;
    }
    auto value = static_cast<std::int64_t>(significand_);
    if (significand_ <= 0xFFFFu) {
        if (significand_ >= 0x8000u) {
            value -= 0x1'0000;
        }
    } else if (significand_ >= 0x8000'0000u) {
        value -= 0x1'0000'0000;
    }
    if (mark_ == TypeMark::Integer && (value < -32768 || value > 32767)) {
        throw RunError(FailureCode::TypeMismatch);
    }
    return static_cast<double>(value);
}

std::int16_t toInteger(double value) {
    const double whole = nearestWhole(value);
    if (!(whole >= -32768.0 && whole <= 32767.0)) {
        throw RunError(FailureCode::Overflow);
    }
    return static_cast<std::int16_t>(whole);
}

}  // namespace wayp
