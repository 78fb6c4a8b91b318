#include "numbers/numeric_template.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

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

// Writes, leftwards from `at`, what stands in front of a field's integer digits (none for a
// value below one): blanks, the sign and a "0" that fill the field to its width, or the "%"
// mark and the sign of a value too wide for it, shown whole with no blanks in front. Gives where
// the field's text now starts.
char* writeFieldHeadBefore(char* at, int width, int integerDigits, bool negative) {
    const int needed = integerDigits + (negative ? 1 : 0);
    if (needed > width) {
        if (negative) {
            *--at = '-';
        }
        *--at = OVERFLOW_MARK;
        return at;
    }
    // A "0" stands before the point when there are no integer digits and room for it.
    const bool leadingZero = integerDigits == 0 && needed < width;
    if (leadingZero) {
        *--at = '0';
    }
    if (negative) {
        *--at = '-';
    }
    for (int blanks = width - needed - (leadingZero ? 1 : 0); blanks > 0; --blanks) {
        *--at = ' ';
    }
    return at;
}

// A field's text is written from its end backwards into this, then added whole.
using FieldBytes = std::array<char, FIELD_TEXT_CAPACITY>;

// Digit `index` of `decimal`, "0" where it holds no digit.
char digitAt(const DecimalDigits& decimal, int index) {
    return index >= 0 && index < static_cast<int>(decimal.digits.size())
               ? decimal.digits[static_cast<std::size_t>(index)]
               : '0';
}

// The text of one field for one value by the whole route: the decimal form, rounded, laid out.
template <class Text>
void appendFieldInFull(Text& out, const NumericField& field, int width, int decimals,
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
    char* const end = text.data() + text.size();
    char* at = end;
    if (field.hasPoint) {
        for (int i = decimals - 1; i >= 0; --i) {
            *--at = digitAt(shown, shown.pointPosition + i);
        }
        *--at = '.';
    }
    for (int i = integerDigits - 1; i >= 0; --i) {
        *--at = digitAt(shown, i);
    }
    at = writeFieldHeadBefore(at, width, integerDigits, shown.negative);
    out.append(std::string_view(at, static_cast<std::size_t>(end - at)));
}

// A value times ten to the field's decimals, rounded half up on its magnitude to a whole
// number: what a field shows, as one number.
struct ScaledValue {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// The whole-number route takes up to this many decimals and values below SCALED_BOUND once
// scaled, and rounds the exact value once. The whole route rounds it twice, to 16 digits and
// then at the last decimal; the two agree here. A float M x 2^-k with a 24-bit M, times 10^d,
// lies on a grid of 2^-(k-d) units of the last decimal, so when it is not on a halfway point it
// is at least that far from one; the 16-digit rounding moves it by at most half a unit of its
// 16th digit, below 2^-(k-d) for any d up to 11 (5^d x 2^23 < 10^15), so it never reaches or
// passes a halfway point, and one on it (11 digits at most) it leaves where it is.
constexpr int MAX_SCALED_DECIMALS = 9;
constexpr std::uint64_t SCALED_BOUND = 10'000'000'000ULL;

constexpr std::array<std::uint64_t, MAX_SCALED_DECIMALS + 1> TEN_POWERS = [] {
    std::array<std::uint64_t, MAX_SCALED_DECIMALS + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();

constexpr std::array<std::uint64_t, MAX_SCALED_DECIMALS + 1> FIVE_POWERS = [] {
    std::array<std::uint64_t, MAX_SCALED_DECIMALS + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 5;
    }
    return powers;
}();

// The scaled value when whole-number arithmetic gives it exactly as the whole route would.
inline std::optional<ScaledValue> scaledValue(TemplateValue value, int decimals) {
    if (decimals > MAX_SCALED_DECIMALS) {
        return std::nullopt;
    }
    const std::uint64_t unit = TEN_POWERS[static_cast<std::size_t>(decimals)];
    if (const auto* integer = std::get_if<std::int16_t>(&value)) {
        const auto magnitude = static_cast<std::uint64_t>(std::abs(static_cast<int>(*integer)));
        return ScaledValue{*integer < 0, magnitude * unit};
    }
    const float number = std::get<float>(value);
    if (number == 0.0F) {
        return ScaledValue{};  // either zero shows without a sign
    }
    const auto bits = std::bit_cast<std::uint32_t>(number);
    const int biased = static_cast<int>((bits >> 23) & 0xFFU);
    if (biased == 0) {
        return std::nullopt;  // below the normal range
    }
    // The magnitude times 10^decimals is mantissa x 5^decimals x 2^shift exactly.
    const std::uint64_t product =
        ((bits & 0x7FFFFFU) | 0x800000U) * FIVE_POWERS[static_cast<std::size_t>(decimals)];
    const int shift = biased - 150 + decimals;
    const bool negative = (bits >> 31) != 0;
    if (shift >= 0) {
        // product is 2^23 or more, so a larger shift passes the bound anyway.
        if (shift > 18 || (product << shift) >= SCALED_BOUND) {
            return std::nullopt;
        }
        return ScaledValue{negative, product << shift};
    }
    const int places = -shift;
    if (places > 62) {
        return std::nullopt;  // far below the last decimal: rare, left to the whole route
    }
    const std::uint64_t whole = product >> places;
    const std::uint64_t rest = product & ((std::uint64_t{1} << places) - 1);
    const std::uint64_t half = std::uint64_t{1} << (places - 1);
    if (whole >= SCALED_BOUND) {
        return std::nullopt;
    }
    return ScaledValue{negative, whole + (rest >= half ? 1 : 0)};
}

// The field's text for a scaled value; false, with nothing added, for the exponent form.
template <class Text>
bool appendScaledField(Text& out, const NumericField& field, int width, int decimals,
                       const ScaledValue& scaled) {
    FieldBytes text;
    char* const end = text.data() + text.size();
    char* at = end;
    std::uint64_t rest = scaled.magnitude;
    if (field.hasPoint) {
        for (int i = 0; i < decimals; ++i) {
            *--at = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        *--at = '.';
    }
    char* const integerEnd = at;
    for (; rest != 0; rest /= 10) {
        *--at = static_cast<char>('0' + rest % 10);
    }
    const auto integerDigits = static_cast<int>(integerEnd - at);
    if (integerDigits + (scaled.negative ? 1 : 0) - width >= EXPONENT_FORM_EXCESS) {
        return false;
    }
    at = writeFieldHeadBefore(at, width, integerDigits, scaled.negative);
    out.append(std::string_view(at, static_cast<std::size_t>(end - at)));
    return true;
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
    if (const std::optional<ScaledValue> scaled = scaledValue(value, decimals)) {
        if (appendScaledField(out, field, width, decimals, *scaled)) {
            return;
        }
    }
    appendFieldInFull(out, field, width, decimals, value);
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

std::optional<FieldText> formatScaledField(const NumericField& field, TemplateValue value) {
    const int width = std::max(field.integerPositions, 0);
    const int decimals = field.hasPoint ? std::max(field.decimalPositions, 0) : 0;
    const std::optional<ScaledValue> scaled = scaledValue(value, decimals);
    FieldText out;
    if (!scaled || !appendScaledField(out, field, width, decimals, *scaled)) {
        return std::nullopt;
    }
    return out;
}

FieldText formatFieldInFull(const NumericField& field, TemplateValue value) {
    FieldText out;
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
        appendField(out, field, value);
        return out;
    }
    appendFieldInFull(out, field, std::max(field.integerPositions, 0),
                      field.hasPoint ? std::max(field.decimalPositions, 0) : 0, value);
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
