#include "numbers/numeric_template.h"

#include <cstddef>

namespace wayp {
namespace {

// A template walked once (a value for each field) is filled in its picture when every value
// fits its field: the text then keeps the template's layout, and each field's text is the one
// formatField gives. False when a value does not fit; `out` is then left to be cleared.
bool fillPicture(TemplateText& out, const NumericTemplate& tmpl,
                 std::span<const TemplateValue> values) {
    out.append(tmpl.picture());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!tmpl.setIntoPicture(out.data(), i, values[i])) {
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

bool walksOnce(const NumericTemplate& tmpl, std::span<const TemplateValue> values) {
    return !values.empty() && values.size() == tmpl.fields().size();
}

}  // namespace

TemplateText fillTemplate(const NumericTemplate& tmpl, std::span<const TemplateValue> values) {
    TemplateText out;
    if (walksOnce(tmpl, values) && fillPicture(out, tmpl, values)) {
        return out;
    }
    out.clear();
    appendTemplateWalk(out, tmpl, values);
    return out;
}

void appendTemplateWalk(TemplateText& out, const NumericTemplate& tmpl,
                        std::span<const TemplateValue> values) {
    // The field the walk stands before; it starts again at the first when all have been used.
    std::size_t next = 0;
    for (const TemplateValue& value : values) {
        appendStep(out, tmpl, next, value);
        next = tmpl.fields().empty() ? 0 : (next + 1) % tmpl.fields().size();
    }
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
