#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <variant>

#include "numbers/numeric_field.h"
#include "numbers/powers.h"
#include "numbers/whole_digits.h"

namespace wayp {

// How a field's text is written: from its end backwards, over blanks already in place, so that
// the blanks in front of the digits cost nothing. Inline: every field of the report is written
// through these.

// The overflow mark in front of a value that does not fit its field.
inline constexpr char OVERFLOW_MARK = '%';

// Writes, leftwards from `at`, what stands in front of the integer digits of a value that fits
// its field: a "0" before the point when there are no integer digits and room for it, and the
// sign. Blanks fill the rest of the field's width; they are not written.
inline void writeFittingHeadBefore(char* at, int width, int integerDigits, bool negative) {
    if (integerDigits == 0 && (negative ? 1 : 0) < width) {
        *--at = '0';
    }
    if (negative) {
        *--at = '-';
    }
}

// Writes, leftwards from `at`, what stands in front of a field's integer digits: as above, or
// the "%" mark and the sign of a value too wide for the field, which is then shown whole.
// Gives where the field's text starts.
inline char* writeFieldHeadBefore(char* at, int width, int integerDigits, bool negative) {
    if (integerDigits + (negative ? 1 : 0) > width) {
        if (negative) {
            *--at = '-';
        }
        *--at = OVERFLOW_MARK;
        return at;
    }
    writeFittingHeadBefore(at, width, integerDigits, negative);
    return at - (width - integerDigits);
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
inline constexpr int MAX_SCALED_DECIMALS = 9;
inline constexpr std::uint64_t SCALED_BOUND = 10'000'000'000ULL;
inline constexpr auto SCALED_TEN_POWERS = powersOf<double, MAX_SCALED_DECIMALS + 1>(10.0);

// The scaled value when whole-number arithmetic gives it exactly as the whole route would;
// never for an infinite or undefined value.
inline std::optional<ScaledValue> scaledValue(std::int16_t integer, int decimals) {
    if (decimals > MAX_SCALED_DECIMALS) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::uint64_t>(std::abs(static_cast<int>(integer)));
    return ScaledValue{integer < 0,
                       magnitude * WHOLE_TEN_POWERS[static_cast<std::size_t>(decimals)]};
}

// A float's magnitude times `scale` (10^decimals, decimals at most MAX_SCALED_DECIMALS), plus a
// half. The product is exact in double precision: the float's mantissa of at most 24 bits times
// 5^decimals (at most 21 bits) fits the 53 of a double, and the factor 2^decimals only moves the
// exponent. Adding a half is exact from a half up (46 bits at most), and below a half the sum
// stays below 1, so truncating the sum rounds the exact product half up.
inline double scaledHalfUp(float number, double scale) {
    return std::fabs(static_cast<double>(number)) * scale + 0.5;
}

inline std::optional<ScaledValue> scaledValue(float number, int decimals) {
    if (decimals > MAX_SCALED_DECIMALS) {
        return std::nullopt;
    }
    const double halfUp =
        scaledHalfUp(number, SCALED_TEN_POWERS[static_cast<std::size_t>(decimals)]);
    // Also false for the infinities and the undefined values.
    if (!(halfUp < static_cast<double>(SCALED_BOUND))) {
        return std::nullopt;
    }
    // Either zero shows without a sign; a value that rounds to zero keeps its own.
    return ScaledValue{number < 0.0F, static_cast<std::uint64_t>(halfUp)};
}

inline std::optional<ScaledValue> scaledValue(const TemplateValue& value, int decimals) {
    return std::visit([decimals](auto v) { return scaledValue(v, decimals); }, value);
}

// Writes the point and the decimals of a scaled value, if the field has a point, so that they
// end just before `end`; gives where they start and leaves the integer part in `rest`.
template <class Whole>
inline char* writeFractionBefore(char* end, Whole& rest, bool hasPoint, int decimals) {
    if (!hasPoint) {
        return end;
    }
    char* const at = writeDigitsBefore(end, rest, decimals);
    *(at - 1) = '.';
    return at - 1;
}

// What filling a field in a template's picture needs, worked out with the template: the factor
// that scales a value to the field's last decimal, and the bound a scaled magnitude must stay
// below to fit the field, without a sign and with one. A bound of 0 sends every value the whole
// way: a field of more decimals than the whole-number route takes, or one too narrow for a sign.
struct FieldFit {
    double scale = 1.0;
    std::array<double, 2> bound{};
};

// The bound is 10^(room + decimals), where the room is the width less the sign: the integer part
// then stays below 10^room. It is at most 2^32, so that a fitting magnitude is a 32-bit number.
constexpr FieldFit fieldFit(const NumericField& field) {
    FieldFit fit;
    if (field.decimalPositions > MAX_SCALED_DECIMALS) {
        return fit;
    }
    fit.scale = SCALED_TEN_POWERS[static_cast<std::size_t>(field.decimalPositions)];
    for (std::size_t negative = 0; negative < 2; ++negative) {
        const int room = field.integerPositions - static_cast<int>(negative);
        const int digits = room + field.decimalPositions;
        fit.bound[negative] =
            room < 0      ? 0.0
            : digits < 10 ? static_cast<double>(WHOLE_TEN_POWERS[static_cast<std::size_t>(digits)])
                          : 4294967296.0;
    }
    return fit;
}

// Writes the text of a field's scaled magnitude that fits it (below its FieldFit bound) so that
// it ends just before `end`: the width's blanks are expected in place. The integer part has at
// most as many digits as the width, so for a template known when the program is compiled every
// count here is a constant and the digits take a fixed number of steps.
inline void writeFittingField(char* end, const NumericField& field, std::uint32_t magnitude,
                              bool negative) {
    const int width = field.integerPositions;
    char* const integerEnd =
        writeFractionBefore(end, magnitude, field.hasPoint, field.decimalPositions);
    char* const at = writeWholeBefore(integerEnd, magnitude, width < 10 ? width : 10);
    writeFittingHeadBefore(at, width, static_cast<int>(integerEnd - at), negative);
}

// Sets a float into its field of a template's picture, the field ending at `end`, when it fits:
// then its magnitude scaled and rounded as scaledValue does it is below the bound, and so is its
// truncated sum (a whole bound). Either zero shows without a sign. False, with nothing written,
// when it does not fit, and for the infinities and the undefined values.
inline bool setFittingValue(char* end, const NumericField& field, const FieldFit& fit,
                            float value) {
    const bool negative = value < 0.0F;
    const double halfUp = scaledHalfUp(value, fit.scale);
    if (!(halfUp < fit.bound[negative ? 1 : 0])) {
        return false;
    }
    writeFittingField(end, field, static_cast<std::uint32_t>(halfUp), negative);
    return true;
}

// A 16-bit integer is a float exactly, of the same sign, and its scaled value is the float's.
inline bool setFittingValue(char* end, const NumericField& field, const FieldFit& fit,
                            std::int16_t value) {
    return setFittingValue(end, field, fit, static_cast<float>(value));
}

inline bool setFittingValue(char* end, const NumericField& field, const FieldFit& fit,
                            const TemplateValue& value) {
    return std::visit([&](auto v) { return setFittingValue(end, field, fit, v); }, value);
}

}  // namespace wayp
