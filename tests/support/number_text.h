#pragma once

#include <cstdint>
#include <string_view>

#include "numbers/number_parser.h"

namespace wayp::testing {

// The value of a number field's whole text, as the number scanner gives it when the field's
// bytes arrive in one run.
inline double parseNumber(std::string_view text) {
    NumberScanner scanner;
    scanner.take(text);
    return scanner.value();
}

// The text read as a single-precision field or as an integer field.
inline float parseSingle(std::string_view text) {
    return toSingle(parseNumber(text));
}
inline std::int16_t parseInteger(std::string_view text) {
    return toInteger(parseNumber(text));
}

}  // namespace wayp::testing
