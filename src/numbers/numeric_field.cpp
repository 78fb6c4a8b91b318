#include "numbers/numeric_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "numbers/decimal_digits.h"

namespace wayp {
namespace {

// A value this many positions wider than its field, or more, takes the exponent form.
constexpr int EXPONENT_FORM_EXCESS = 5;

// The overflow mark in front of a value that does not fit its field.
constexpr char OVERFLOW_MARK = '%';

// A field's text is written from its end backwards into this, over blanks, so that the blanks
// in front of the digits need no writing; then it is added whole.
struct FieldBytes {
    FieldBytes() { bytes.fill(' '); }
    char* end() { return bytes.data() + bytes.size(); }

    std::array<char, FIELD_TEXT_CAPACITY> bytes;
};

// Writes, leftwards from `at`, what stands in front of a field's integer digits: for a value
// that fits, a "0" before the point when there are no integer digits and room for it, and the
// sign, the blanks of the rest of the width already in place; for a value too wide for the
// field, which is then shown whole, the "%" mark and the sign. Gives where the field's text
// starts.
char* writeFieldHeadBefore(char* at, int width, int integerDigits, bool negative) {
    if (integerDigits + (negative ? 1 : 0) > width) {
        if (negative) {
            *--at = '-';
        }
        *--at = OVERFLOW_MARK;
        return at;
    }
    char* const start = at - (width - integerDigits);
    if (integerDigits == 0 && (negative ? 1 : 0) < width) {
        *--at = '0';
    }
    if (negative) {
        *--at = '-';
    }
    return start;
}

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

// The text of one field for one value: the decimal form, rounded, laid out.
void appendFieldText(FieldText& out, const NumericField& field, TemplateValue value) {
    const int width = std::max(field.integerPositions, 0);
    const int decimals = field.hasPoint ? std::max(field.decimalPositions, 0) : 0;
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

FieldText formatField(const NumericField& field, TemplateValue value) {
    FieldText out;
    if (!appendNonFinite(out, value)) {
        appendFieldText(out, field, value);
    }
    return out;
}

}  // namespace wayp
