#include "numbers/numeric_template.h"

#include <cstddef>

namespace wayp {
namespace {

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

TemplateText fillTemplate(const NumericTemplate& tmpl,
                          std::initializer_list<TemplateValue> values) {
    return fillTemplate(tmpl, std::span<const TemplateValue>(values.begin(), values.size()));
}

}  // namespace wayp
