#include "numbers/numeric_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/decimal_digits.h"
#include "numbers/field_writing.h"

namespace wayp {
namespace {

// A value this many positions wider than its field, or more, takes the exponent form.
constexpr int EXPONENT_FORM_EXCESS = 5;

// A field's text is written from its end backwards into this, over blanks, then added whole.
struct FieldBytes {
    FieldBytes() { bytes.fill(' '); }
    char* end() { return bytes.data() + bytes.size(); }

    std::array<char, FIELD_TEXT_CAPACITY> bytes;
};

void appendFrom(FieldText& out, const char* start, char* end) {
    out.append(std::string_view(start, static_cast<std::size_t>(end - start)));
}

DecimalNumber decimalOf(TemplateValue value) {
    return std::visit([](auto v) { return toDecimalNumber(v); }, value);
}

// Digit `index` of `decimal`, "0" where it holds no digit.
char digitAt(const DecimalDigits& decimal, int index) {
    return index >= 0 && index < static_cast<int>(decimal.digits.size())
               ? decimal.digits[static_cast<std::size_t>(index)]
               : '0';
}

// The `count` digits of `decimal` starting at digit `first`, "0" where it holds no digit.
void appendDigits(FieldText& out, const DecimalDigits& decimal, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        out.push_back(digitAt(decimal, i));
    }
}

// "%", the sign, width - 1 mantissa digits, the point and decimals, the exponent. A field of one
// position without decimals still shows one digit.
void appendExponentForm(FieldText& out, const DecimalNumber& exact, int width, bool hasPoint,
                        int decimals) {
    int mantissaDigits = std::max(width - 1, 0);
    if (mantissaDigits + decimals == 0) {
        mantissaDigits = 1;
    }
    // Rounded once from the 16-digit form, so the shown digits are those of the value itself.
    const DecimalNumber roundedNumber = roundNumber(exact, mantissaDigits + decimals);
    const DecimalDigits rounded = digitsOf(roundedNumber);
    out.push_back(OVERFLOW_MARK);
    out.push_back(exact.negative ? '-' : ' ');
    appendDigits(out, rounded, 0, mantissaDigits);
    if (hasPoint) {
        out.push_back('.');
        appendDigits(out, rounded, mantissaDigits, decimals);
    }
    out.append(exponentText(rounded.pointPosition - mantissaDigits));
}

// The text of one field for one value by the whole route: the decimal form, rounded, laid out.
void appendFieldInFull(FieldText& out, const NumericField& field, int width, int decimals,
                       TemplateValue value) {
    const DecimalNumber exact = decimalOf(value);

    // Round at the last decimal place (the units without a point). A value below a tenth of
    // that place is left as it is: it shows as zero all the same.
    const int significant = exact.pointPosition + decimals;
    const DecimalNumber shownNumber = significant >= 0 ? roundNumber(exact, significant) : exact;
    const DecimalDigits shown = digitsOf(shownNumber);

    const int integerDigits = !shown.isZero() && shown.pointPosition > 0 ? shown.pointPosition : 0;
    const int needed = integerDigits + (shown.negative ? 1 : 0);
    if (needed - width >= EXPONENT_FORM_EXCESS) {
        appendExponentForm(out, exact, width, field.hasPoint, decimals);
        return;
    }

    FieldBytes text;
    char* at = text.end();
    if (field.hasPoint) {
        for (int i = decimals - 1; i >= 0; --i) {
            *--at = digitAt(shown, shown.pointPosition + i);
        }
        *--at = '.';
    }
    for (int i = integerDigits - 1; i >= 0; --i) {
        *--at = digitAt(shown, i);
    }
    appendFrom(out, writeFieldHeadBefore(at, width, integerDigits, shown.negative), text.end());
}

// The field's text for a scaled value; false, with nothing added, for the exponent form.
bool appendScaledField(FieldText& out, const NumericField& field, int width, int decimals,
                       const ScaledValue& scaled) {
    FieldBytes text;
    std::uint64_t rest = scaled.magnitude;
    char* const integerEnd = writeFractionBefore(text.end(), rest, field.hasPoint, decimals);
    char* const at = writeWholeBefore(integerEnd, rest);
    const auto integerDigits = static_cast<int>(integerEnd - at);
    if (integerDigits + (scaled.negative ? 1 : 0) - width >= EXPONENT_FORM_EXCESS) {
        return false;
    }
    appendFrom(out, writeFieldHeadBefore(at, width, integerDigits, scaled.negative), text.end());
    return true;
}

int widthOf(const NumericField& field) {
    return std::max(field.integerPositions, 0);
}

int decimalsOf(const NumericField& field) {
    return field.hasPoint ? std::max(field.decimalPositions, 0) : 0;
}

bool appendNonFinite(FieldText& out, TemplateValue value) {
    const float* number = std::get_if<float>(&value);
    if (number == nullptr || std::isfinite(*number)) {
        return false;
    }
    out.push_back(OVERFLOW_MARK);
    out.append(std::isnan(*number) ? "NAN" : *number < 0 ? "-INF" : "INF");
    return true;
}

}  // namespace

// The two ways a field is shown: the whole-number way, for a value that shows with few digits
// (nothing when it does not apply), and the whole way through the value's decimal form, which
// applies to every value. They stay apart, declared by their test too, so that each can be
// checked against the other.
std::optional<FieldText> formatScaledField(const NumericField& field, TemplateValue value) {
    const int width = widthOf(field);
    const int decimals = decimalsOf(field);
    const std::optional<ScaledValue> scaled = scaledValue(value, decimals);
    FieldText out;
    if (!scaled || !appendScaledField(out, field, width, decimals, *scaled)) {
        return std::nullopt;
    }
    return out;
}

FieldText formatFieldInFull(const NumericField& field, TemplateValue value) {
    FieldText out;
    if (!appendNonFinite(out, value)) {
        appendFieldInFull(out, field, widthOf(field), decimalsOf(field), value);
    }
    return out;
}

FieldText formatField(const NumericField& field, TemplateValue value) {
    if (std::optional<FieldText> scaled = formatScaledField(field, value)) {
        return *scaled;
    }
    return formatFieldInFull(field, value);
}

}  // namespace wayp
