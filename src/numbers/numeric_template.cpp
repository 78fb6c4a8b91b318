#include "numbers/numeric_template.h"

#include <algorithm>
#include <cmath>

#include "numbers/decimal_digits.h"

namespace wayp {
namespace {

// The overflow mark in front of a value that does not fit its field.
constexpr char OVERFLOW_MARK = '%';
// A value this many positions wider than its field, or more, takes the exponent form.
constexpr int EXPONENT_FORM_EXCESS = 5;

DecimalNumber decimalOf(TemplateValue value) {
    return std::visit([](auto v) { return toDecimalNumber(v); }, value);
}

// The `count` digits of `decimal` starting at digit `first`, "0" where it holds no digit.
template <class Text>
void appendDigits(Text& out, const DecimalDigits& decimal, int first, int count) {
    const int held = static_cast<int>(decimal.digits.size());
    for (int i = first; i < first + count; ++i) {
        out.push_back(i >= 0 && i < held ? decimal.digits[static_cast<std::size_t>(i)] : '0');
    }
}

// "%", the sign, width - 1 mantissa digits, the point and decimals, the exponent. A field of one
// position without decimals still shows one digit.
template <class Text>
void appendExponentForm(Text& out, const DecimalNumber& exact, int width, bool hasPoint,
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

// The text of one field for one value, added to `out`.
template <class Text>
void appendField(Text& out, const NumericField& field, TemplateValue value) {
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
        out.push_back(OVERFLOW_MARK);
        out.append(std::isnan(*number) ? "NAN" : *number < 0 ? "-INF" : "INF");
        return;
    }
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

    if (needed > width) {
        // Widened: the mark, then the full text with no blanks in front.
        out.push_back(OVERFLOW_MARK);
        if (shown.negative) {
            out.push_back('-');
        }
    } else {
        // A "0" stands before the point when there are no integer digits and room for it.
        const bool leadingZero = integerDigits == 0 && needed < width;
        out.append(static_cast<std::size_t>(width - needed - (leadingZero ? 1 : 0)), ' ');
        if (shown.negative) {
            out.push_back('-');
        }
        if (leadingZero) {
            out.push_back('0');
        }
    }
    appendDigits(out, shown, 0, integerDigits);
    if (field.hasPoint) {
        out.push_back('.');
        appendDigits(out, shown, shown.pointPosition, decimals);
    }
}

// The text one value adds to a template walk that stands before field `next`.
void appendStep(TemplateText& out, const NumericTemplate& tmpl, std::size_t next,
                const TemplateValue& value) {
    if (next == 0) {
        out.append(tmpl.literals().front());
    }
    if (!tmpl.fields().empty()) {
        appendField(out, tmpl.fields()[next], value);
        out.append(tmpl.literals()[next + 1]);
    }
}

}  // namespace

FieldText formatField(const NumericField& field, TemplateValue value) {
    FieldText out;
    appendField(out, field, value);
    return out;
}

TemplateText fillTemplate(const NumericTemplate& tmpl, std::span<const TemplateValue> values) {
    TemplateText out;
    // The field the walk stands before; it starts again at the first when all have been used.
    std::size_t next = 0;
    for (const TemplateValue& value : values) {
        appendStep(out, tmpl, next, value);
        next = tmpl.fields().empty() ? 0 : (next + 1) % tmpl.fields().size();
    }
    return out;
}

void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::span<const TemplateValue> values) {
    // One step never outgrows an empty text: a template's text and one field at most.
    TemplateText out;
    std::size_t next = 0;
    for (const TemplateValue& value : values) {
        TemplateText step;
        appendStep(step, tmpl, next, value);
        if (step.size() > out.room()) {
            channel.writeTemplateText(out);
            out.clear();
        }
        out.append(step);
        next = tmpl.fields().empty() ? 0 : (next + 1) % tmpl.fields().size();
    }
    if (!values.empty()) {
        channel.writeTemplateText(out);
    }
}

void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::initializer_list<TemplateValue> values) {
    printTemplate(channel, tmpl, std::span<const TemplateValue>(values.begin(), values.size()));
}

}  // namespace wayp
