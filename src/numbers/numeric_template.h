#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

#include "numbers/field_writing.h"
#include "numbers/numeric_field.h"
#include "text/fixed_text.h"
#include "text/text_channel.h"

namespace wayp {

// The most fields a template holds, and the longest template text.
inline constexpr std::size_t MAX_TEMPLATE_FIELDS = 8;
inline constexpr std::size_t MAX_TEMPLATE_TEXT = 128;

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
            fieldEnds_[fieldCount_ - 1] = end;
            fits_[fieldCount_ - 1] = fieldFit(field);
            at = end;
            literalStart = end;
        }
        literals_[fieldCount_] = text.substr(literalStart);
        for (std::size_t i = 0; i < text.size(); ++i) {
            picture_[i] = text[i] == '#' ? ' ' : text[i];
        }
    }

    constexpr std::string_view text() const { return text_; }
    constexpr std::span<const NumericField> fields() const { return {fields_.data(), fieldCount_}; }
    // The literal runs around the fields: run i comes before field i, and the last run, after
    // the last field, ends the text. There is always one run more than fields; runs may be empty.
    constexpr std::span<const std::string_view> literals() const {
        return {literals_.data(), fieldCount_ + 1};
    }
    // The text with a blank for every "#": what the template shows when each field's value fits
    // its width, before the digits, signs and zeros are set in.
    constexpr std::string_view picture() const { return {picture_.data(), text_.size()}; }

    // Sets a value into field `index` of the picture, copied to `filled`, when it fits the field
    // (no "%" mark, a magnitude of 32 bits): then the digits, the sign and the "0" before the
    // point are written over the blanks where the field's "#" stood, the very bytes formatField
    // gives it. False, with the field left as it was, when it does not fit.
    template <class Value>
    bool setIntoPicture(char* filled, std::size_t index, const Value& value) const {
        return setFittingValue(filled + fieldEnds_[index], fields_[index], fits_[index], value);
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
    std::array<std::size_t, MAX_TEMPLATE_FIELDS> fieldEnds_{};
    std::array<FieldFit, MAX_TEMPLATE_FIELDS> fits_{};
    std::array<char, MAX_TEMPLATE_TEXT> picture_{};
    std::size_t fieldCount_ = 0;
};

// A filled template, held in place: room for a template's text twice, with all its fields.
using TemplateText = FixedText<2 * (MAX_TEMPLATE_TEXT + FIELD_TEXT_CAPACITY)>;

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
// Adds to `out`, which must be empty, the text of the template walked with `values` field by
// field: the way fillTemplate takes when a value does not fit its field.
void appendTemplateWalk(TemplateText& out, const NumericTemplate& tmpl,
                        std::span<const TemplateValue> values);

// The common case of fillTemplateWith, where the values all fit their fields: the template's
// picture with the values set into fields 0, 1, ..., written at `out` (room for the picture's
// bytes). False where the number of values is not the number of fields or a value does not fit
// its field; what `out` then holds means nothing. Inline: for a template known when the program
// is compiled, its picture, widths and bounds are then constants, and so is each step.
template <class... Values>
inline bool fillFittingInto(char* out, const NumericTemplate& tmpl, Values... values) {
    if (tmpl.fields().size() != sizeof...(Values)) {
        return false;
    }
    const std::string_view picture = tmpl.picture();
    std::copy_n(picture.data(), picture.size(), out);
    // The values go into fields 0, 1, ... in turn: && takes its operands from the left.
    std::size_t index = 0;
    return (tmpl.setIntoPicture(out, index++, values) && ...);
}

// fillTemplate for one value or a few of a known type, without the list of values when they
// all fit.
template <class... Values>
inline TemplateText fillTemplateWith(const NumericTemplate& tmpl, Values... values) {
    TemplateText out;
    if (fillFittingInto(out.extend(tmpl.picture().size()), tmpl, values...)) {
        return out;
    }
    out.clear();
    const TemplateValue list[] = {values...};
    appendTemplateWalk(out, tmpl, list);
    return out;
}

inline TemplateText fillTemplate(const NumericTemplate& tmpl, float value) {
    return fillTemplateWith(tmpl, value);
}
inline TemplateText fillTemplate(const NumericTemplate& tmpl, std::int16_t value) {
    return fillTemplateWith(tmpl, value);
}
inline TemplateText fillTemplate(const NumericTemplate& tmpl, float first, float second) {
    return fillTemplateWith(tmpl, first, second);
}

void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::initializer_list<TemplateValue> values);

}  // namespace wayp
