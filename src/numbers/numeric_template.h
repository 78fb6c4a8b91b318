#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "channels/text_channel.h"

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

// A template text of literal runs and numeric fields, stored unchanged (code page 437 bytes).
// A field starts at a "#" and takes the "#" that follow; a "." right after them and the "#"
// after that point belong to it. Every other byte is literal text.
class NumericTemplate {
  public:
    explicit NumericTemplate(std::string_view text);

    const std::string& text() const { return text_; }
    const std::vector<NumericField>& fields() const { return fields_; }
    // The literal runs around the fields: run i comes before field i, and the last run, after
    // the last field, ends the text. There is always one run more than fields; runs may be empty.
    const std::vector<std::string>& literals() const { return literals_; }

  private:
    std::string text_;
    std::vector<NumericField> fields_;
    std::vector<std::string> literals_;
};

// The characters one field shows for one value: right-aligned and rounded half up on the
// magnitude to the field's decimals; a value too wide is widened behind a "%" mark, and one far
// too wide takes a "%"-marked exponent form. An infinite or undefined value, which the program
// never holds, shows as "%INF", "%-INF" or "%NAN".
std::string formatField(const NumericField& field, TemplateValue value);

// Writes the template with `values` set into its fields, in one writeTemplateText call and
// without a line end. The walk starts at the first byte, goes round again when the values
// outlast the fields, and stops after the literal text that follows the last field used.
// A template without fields writes its whole text once for each value.
void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::span<const TemplateValue> values);
// The text printTemplate writes, for a caller that sends one text to several channels.
std::string fillTemplate(const NumericTemplate& tmpl, std::span<const TemplateValue> values);
void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::initializer_list<TemplateValue> values);

}  // namespace wayp
