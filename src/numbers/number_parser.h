#pragma once

#include <cstdint>
#include <string_view>

namespace wayp {

// At most this many significant digits of a decimal number take part in its value.
inline constexpr int MAX_SIGNIFICANT_DIGITS = 18;

// The value of a field's collected text read as a number: decimal with an optional E or D
// exponent, or &H hexadecimal and &O (or & alone) octal; a trailing ! # % & type mark is checked.
// Text without digits gives 0. Raises Overflow beyond the double range, or when hexadecimal or
// octal digits need more than 32 bits, and TypeMismatch for a % or & mark the number does not fit.
double parseNumber(std::string_view text);

// The nearest single-precision value, ties to even; Overflow when that would be infinite.
float toSingle(double value);

// The nearest integer, ties to even; Overflow outside -32768..32767.
std::int16_t toInteger(double value);

float parseSingle(std::string_view text);
std::int16_t parseInteger(std::string_view text);

}  // namespace wayp
