#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "channels/text_channel.h"
#include "numbers/fixed_text.h"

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

// The most fields a template holds, and the longest template text.
inline constexpr std::size_t MAX_TEMPLATE_FIELDS = 8;
inline constexpr std::size_t MAX_TEMPLATE_TEXT = 128;
// The most "#" on either side of a field's point.
inline constexpr int MAX_FIELD_POSITIONS = 24;

// A template text of literal runs and numeric fields (code page 437 bytes), read in place: the
// text is not copied, so it must outlive the template (the program's are literals), and a
// template can be a constant. A field starts at a "#" and takes the "#" that follow; a "." right
// after them and the "#" after that point belong to it. Every other byte is literal text.
// A text longer than MAX_TEMPLATE_TEXT, with more than MAX_TEMPLATE_FIELDS fields or a field
// wider than MAX_FIELD_POSITIONS is a fault of the program: it throws std::length_error.
class NumericTemplate {
  public:
    constexpr explicit NumericTemplate(std::string_view text) : text_(text) {
        if (text.size() > MAX_TEMPLATE_TEXT) {
            throw std::length_error("template too long");
        }
        std::size_t literalStart = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] != '#') {
                ++at;
                continue;
            }
            if (fieldCount_ == MAX_TEMPLATE_FIELDS) {
                throw std::length_error("too many template fields");
            }
            literals_[fieldCount_] = text.substr(literalStart, at - literalStart);
            NumericField& field = fields_[fieldCount_++];
            std::size_t end = hashesFrom(text, at);
            field.integerPositions = static_cast<int>(end - at);
            if (end < text.size() && text[end] == '.') {
                field.hasPoint = true;
                const std::size_t decimalsEnd = hashesFrom(text, end + 1);
                field.decimalPositions = static_cast<int>(decimalsEnd - end - 1);
                end = decimalsEnd;
            }
            if (field.integerPositions > MAX_FIELD_POSITIONS ||
                field.decimalPositions > MAX_FIELD_POSITIONS) {
                throw std::length_error("template field too wide");
            }
            at = end;
            literalStart = end;
        }
        literals_[fieldCount_] = text.substr(literalStart);
    }

    std::string_view text() const { return text_; }
    std::span<const NumericField> fields() const { return {fields_.data(), fieldCount_}; }
    // The literal runs around the fields: run i comes before field i, and the last run, after
    // the last field, ends the text. There is always one run more than fields; runs may be empty.
    std::span<const std::string_view> literals() const {
        return {literals_.data(), fieldCount_ + 1};
    }

  private:
    static constexpr std::size_t hashesFrom(std::string_view text, std::size_t from) {
        while (from < text.size() && text[from] == '#') {
            ++from;
        }
        return from;
    }

    std::string_view text_;
    std::array<NumericField, MAX_TEMPLATE_FIELDS> fields_{};
    std::array<std::string_view, MAX_TEMPLATE_FIELDS + 1> literals_{};
    std::size_t fieldCount_ = 0;
};

// The text of one field: the widest is a field of MAX_FIELD_POSITIONS on both sides of the
// point in exponent form, with its mark, sign, point and exponent.
inline constexpr std::size_t FIELD_TEXT_CAPACITY = 2 * MAX_FIELD_POSITIONS + 16;
using FieldText = FixedText<FIELD_TEXT_CAPACITY>;
// A filled template, held in place: room for a template's text twice, with all its fields.
using TemplateText = FixedText<2 * (MAX_TEMPLATE_TEXT + FIELD_TEXT_CAPACITY)>;

// The characters one field shows for one value: right-aligned and rounded half up on the
// magnitude to the field's decimals; a value too wide is widened behind a "%" mark, and one far
// too wide takes a "%"-marked exponent form. An infinite or undefined value, which the program
// never holds, shows as "%INF", "%-INF" or "%NAN".
FieldText formatField(const NumericField& field, TemplateValue value);
// The two ways formatField takes, apart, so that each can be checked against the other: the
// whole-number way, for a value that shows with few digits (nothing when it does not apply),
// and the whole way through the value's decimal form, which applies to every value.
std::optional<FieldText> formatScaledField(const NumericField& field, TemplateValue value);
FieldText formatFieldInFull(const NumericField& field, TemplateValue value);

// Writes the template with `values` set into its fields, without a line end, in one
// writeTemplateText call (or more, only when the text outgrows a TemplateText). The walk starts at
// the first byte, goes round again when the values outlast the fields, and stops after the literal
// text that follows the last field used. A template without fields writes its whole text once for
// each value.
void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::span<const TemplateValue> values);
// The text printTemplate writes, for a caller that sends one text to several channels; it must
// fit in a TemplateText (std::length_error otherwise), as every template with a value or two
// for each field does.
TemplateText fillTemplate(const NumericTemplate& tmpl, std::span<const TemplateValue> values);
void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::initializer_list<TemplateValue> values);

}  // namespace wayp
