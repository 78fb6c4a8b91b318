#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "text/fixed_text.h"

namespace wayp {

// One numeric field of a template: "#" characters, optionally a point and more "#" after it.
struct NumericField {
    int integerPositions = 0;
    bool hasPoint = false;
    // 0 without a point.
    int decimalPositions = 0;

    friend bool operator==(const NumericField&, const NumericField&) = default;
};

// A value set into a template field: a single-precision number or a 16-bit signed integer.
using TemplateValue = std::variant<float, std::int16_t>;

// The most "#" on either side of a field's point.
inline constexpr int MAX_FIELD_POSITIONS = 24;

// The text of one field: the widest is a field of MAX_FIELD_POSITIONS on both sides of the
// point in exponent form, with its mark, sign, point and exponent.
inline constexpr std::size_t FIELD_TEXT_CAPACITY = 2 * MAX_FIELD_POSITIONS + 16;
using FieldText = FixedText<FIELD_TEXT_CAPACITY>;

// The characters one field shows for one value: right-aligned and rounded half up on the
// magnitude to the field's decimals; a value too wide is widened behind a "%" mark, and one far
// too wide takes a "%"-marked exponent form. An infinite or undefined value, which the program
// never holds, shows as "%INF", "%-INF" or "%NAN".
FieldText formatField(const NumericField& field, TemplateValue value);

}  // namespace wayp
