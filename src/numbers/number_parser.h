#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "failure/run_error.h"
#include "numbers/decimal.h"

namespace wayp {

// At most this many significant digits of a decimal number take part in its value.
inline constexpr int MAX_SIGNIFICANT_DIGITS = 18;

// Reads the text of a number field as its bytes arrive, one at a time or in runs; none of the
// text is kept, so a field of any length is read in place. The text is decimal with an optional
// E or D exponent, or &H hexadecimal and &O (or & alone) octal; a trailing ! # % & type mark is
// checked. Text without digits gives 0.
class NumberScanner {
  public:
    void take(char c);
    void take(std::string_view bytes);
    // The value of the bytes taken so far. Raises Overflow beyond the double range, or when
    // hexadecimal or octal digits need more than 32 bits, and TypeMismatch for a % or & mark the
    // number does not fit.
    double value() const;
    // The exact value of the same text, before the rounding to double: its significant digits
    // (as many as value() keeps) times its power of ten. Raises what value() raises, and gives 0
    // where value() gives 0 for a magnitude below the double range.
    Decimal exactValue() const;

  private:
    enum class State : std::uint8_t {
        Leading,   // blanks, tabs and LFs before the number
        Sign,      // an optional sign
        Mantissa,  // digits and one point
        ExponentSign,
        ExponentDigits,
        BaseLetter,  // the letter after "&"
        BaseDigits,
        BaseAfter,  // before the type mark of a hexadecimal or octal number
        Done,       // the rest is ignored
    };
    enum class TypeMark : std::uint8_t { None, Integer, Long };

    void step(char c);
    void stepDecimal(char c);
    void takeDigit(char c);
    // Takes the significant digits and the one point of the mantissa from `at` on, a run at a
    // time; gives where the run ends.
    const char* takeMantissaRun(const char* at, const char* end);
    void stepBased(char c);
    void takeMark(char c);
    double decimalValue() const;
    double basedValue() const;

    State state_ = State::Leading;
    TypeMark mark_ = TypeMark::None;
    // Hexadecimal or octal: the text began with "&".
    bool based_ = false;
    bool negative_ = false;
    bool anyDigit_ = false;
    bool point_ = false;
    bool pointOrExponent_ = false;
    bool negativeExponent_ = false;
    bool basedOverflow_ = false;
    std::uint8_t base_ = 8;
    int digitCount_ = 0;
    // The significant digits as a whole number (decimal), or the magnitude (hexadecimal, octal).
    std::uint64_t significand_ = 0;
    // value = significand * 10^(exponent_ +- writtenExponent_)
    std::int64_t exponent_ = 0;
    std::int64_t writtenExponent_ = 0;
};

// The nearest single-precision value, ties to even; Overflow when that would be infinite.
// Inline: every single-precision field and every sum of the recursion goes through it.
inline float toSingle(double value) {
    // Halfway between the largest float and 2^128: from here on the nearest float is infinite.
    constexpr double SINGLE_LIMIT = 0x1.ffffffp127;
    if (std::fabs(value) >= SINGLE_LIMIT) {
        throw RunError(FailureCode::Overflow);
    }
    return static_cast<float>(value);
}

// The nearest integer, ties to even; Overflow outside -32768..32767.
std::int16_t toInteger(double value);

}  // namespace wayp
