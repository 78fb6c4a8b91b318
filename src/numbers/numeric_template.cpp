#include "numbers/numeric_template.h"

#include <cstddef>
#include <optional>

#include "numbers/field_writing.h"

namespace wayp {
namespace {

// Sets a value into field `index` of a template's picture, filled in at `text`: true when the
// value takes the whole-number route and fits its field's width.
bool setIntoPicture(char* text, const NumericTemplate& tmpl, std::size_t index,
                    const std::optional<ScaledValue>& scaled) {
    const NumericField& field = tmpl.fields()[index];
    return scaled && writeFittingField(text + tmpl.fieldEnd(index), field.hasPoint,
                                       field.integerPositions, field.decimalPositions, *scaled);
}

// A template walked once (a value for each field) is filled in its picture when every value
// fits its field: the text then keeps the template's layout, and each field's digits, sign and
// "0" are set into the blanks where its "#" stood. This is the text the walk gives, as
// writeFittingField writes the same bytes as formatField for such a value. False when a value
// does not fit; `out` is then left to be cleared.
bool fillPicture(TemplateText& out, const NumericTemplate& tmpl,
                 std::span<const TemplateValue> values) {
    out.append(tmpl.picture());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int decimals = tmpl.fields()[i].decimalPositions;
        if (!setIntoPicture(out.data(), tmpl, i, scaledValue(values[i], decimals))) {
            return false;
        }
    }
    return true;
}

// The text one value adds to a template walk that stands before field `next`.
void appendStep(TemplateText& out, const NumericTemplate& tmpl, std::size_t next,
                const TemplateValue& value) {
    if (next == 0) {
        out.append(tmpl.literals().front());
    }
    if (!tmpl.fields().empty()) {
        out.append(formatField(tmpl.fields()[next], value));
        out.append(tmpl.literals()[next + 1]);
    }
}

void appendWalk(TemplateText& out, const NumericTemplate& tmpl,
                std::span<const TemplateValue> values) {
    // The field the walk stands before; it starts again at the first when all have been used.
    std::size_t next = 0;
    for (const TemplateValue& value : values) {
        appendStep(out, tmpl, next, value);
        next = tmpl.fields().empty() ? 0 : (next + 1) % tmpl.fields().size();
    }
}

bool walksOnce(const NumericTemplate& tmpl, std::span<const TemplateValue> values) {
    return !values.empty() && values.size() == tmpl.fields().size();
}

// fillTemplate for one value of a known type: the same text, without the variant and the loop.
template <class Value>
TemplateText fillWithOne(const NumericTemplate& tmpl, Value value) {
    TemplateText out;
    if (tmpl.fields().size() == 1) {
        out.append(tmpl.picture());
        const int decimals = tmpl.fields().front().decimalPositions;
        if (setIntoPicture(out.data(), tmpl, 0, scaledValue(value, decimals))) {
            return out;
        }
        out.clear();
    }
    const TemplateValue values[] = {value};
    appendWalk(out, tmpl, values);
    return out;
}

}  // namespace

TemplateText fillTemplate(const NumericTemplate& tmpl, std::span<const TemplateValue> values) {
    TemplateText out;
    if (walksOnce(tmpl, values) && fillPicture(out, tmpl, values)) {
        return out;
    }
    out.clear();
    appendWalk(out, tmpl, values);
    return out;
}

TemplateText fillTemplate(const NumericTemplate& tmpl, float value) {
    return fillWithOne(tmpl, value);
}

TemplateText fillTemplate(const NumericTemplate& tmpl, std::int16_t value) {
    return fillWithOne(tmpl, value);
}

void printTemplate(TextChannel& channel, const NumericTemplate& tmpl,
                   std::span<const TemplateValue> values) {
    // A walk once round fits a TemplateText: no field shows more than 8 bytes beyond its "#".
    if (walksOnce(tmpl, values)) {
        channel.writeTemplateText(fillTemplate(tmpl, values));
        return;
    }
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
