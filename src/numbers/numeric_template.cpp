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

DecimalDigits decimalOf(TemplateValue value) {
    return std::visit([](auto v) { return toDecimalDigits(v); }, value);
}

// Digit `index` of `decimal` counted from its first, "0" where it holds no digit.
char digitAt(const DecimalDigits& decimal, int index) {
    if (index < 0 || index >= static_cast<int>(decimal.digits.size())) {
        return '0';
    }
    return decimal.digits[static_cast<std::size_t>(index)];
}

// The `count` digits of `decimal` starting at digit `first`, zeros filling the gaps.
void appendDigits(std::string& out, const DecimalDigits& decimal, int first, int count) {
    for (int i = 0; i < count; ++i) {
        out.push_back(digitAt(decimal, first + i));
    }
}

// "%", the sign, width - 1 mantissa digits, the point and decimals, the exponent. A field of one
// position without decimals still shows one digit.
std::string exponentForm(const DecimalDigits& exact, int width, bool hasPoint, int decimals) {
    int mantissaDigits = std::max(width - 1, 0);
    if (mantissaDigits + decimals == 0) {
        mantissaDigits = 1;
    }
    // Rounded once from the 16-digit form, so the shown digits are those of the value itself.
    const DecimalDigits rounded = roundDigits(exact, mantissaDigits + decimals);
    std::string out(1, OVERFLOW_MARK);
    out.push_back(exact.negative ? '-' : ' ');
    appendDigits(out, rounded, 0, mantissaDigits);
    if (hasPoint) {
        out.push_back('.');
        appendDigits(out, rounded, mantissaDigits, decimals);
    }
    out += exponentText(rounded.pointPosition - mantissaDigits);
    return out;
}

std::string nonFiniteText(float value) {
    std::string out(1, OVERFLOW_MARK);
    if (std::isnan(value)) {
        return out + "NAN";
    }
    return out + (value < 0 ? "-INF" : "INF");
}

}  // namespace

NumericTemplate::NumericTemplate(std::string_view text) : text_(text) {
    std::string literal;
    std::size_t at = 0;
    const auto hashesFrom = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && text[end] == '#') {
            ++end;
        }
        return end;
    };
    while (at < text.size()) {
        if (text[at] != '#') {
            literal.push_back(text[at]);
            ++at;
            continue;
        }
        NumericField field;
        std::size_t end = hashesFrom(at);
        field.integerPositions = static_cast<int>(end - at);
        if (end < text.size() && text[end] == '.') {
            field.hasPoint = true;
            const std::size_t decimalsEnd = hashesFrom(end + 1);
            field.decimalPositions = static_cast<int>(decimalsEnd - end - 1);
            end = decimalsEnd;
        }
        literals_.push_back(std::move(literal));
        literal.clear();
        fields_.push_back(field);
        at = end;
    }
    literals_.push_back(std::move(literal));
}

std::string formatField(const NumericField& field, TemplateValue value) {
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
        return nonFiniteText(*number);
    }
    const int width = std::max(field.integerPositions, 0);
    const int decimals = field.hasPoint ? std::max(field.decimalPositions, 0) : 0;
    const DecimalDigits exact = decimalOf(value);

    // Round at the last decimal place (the units without a point). A value below a tenth of
    // that place is left as it is: it shows as zero all the same.
    const int significant = exact.pointPosition + decimals;
    const DecimalDigits shown = significant >= 0 ? roundDigits(exact, significant) : exact;

    const int integerDigits = !shown.isZero() && shown.pointPosition > 0 ? shown.pointPosition : 0;
    const int needed = integerDigits + (shown.negative ? 1 : 0);
    if (needed - width >= EXPONENT_FORM_EXCESS) {
        return exponentForm(exact, width, field.hasPoint, decimals);
    }

    std::string out;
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
    return out;
}

std::string fillTemplate(const NumericTemplate& tmpl, std::span<const TemplateValue> values) {
    const std::vector<NumericField>& fields = tmpl.fields();
    const std::vector<std::string>& literals = tmpl.literals();
    std::string out;
    // The field the walk stands before; fields.size() once it has reached the end.
    std::size_t next = 0;
    for (const TemplateValue& value : values) {
        if (next == fields.size()) {
            next = 0;
        }
        if (next == 0) {
            out += literals.front();
        }
        if (fields.empty()) {
            continue;
        }
        out += formatField(fields[next], value);
        ++next;
        out += literals[next];
    }
    return out;
}

void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::span<const TemplateValue> values) {
    if (!values.empty()) {
        channel.writeTemplateText(fillTemplate(tmpl, values));
    }
}

void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::initializer_list<TemplateValue> values) {
    printTemplate(channel, tmpl, std::span<const TemplateValue>(values.begin(), values.size()));
}

}  // namespace wayp
