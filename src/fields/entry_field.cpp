#include "fields/entry_field.h"

#include <cstddef>
#include <utility>

#include "fields/field_blanks.h"

namespace wayp {
namespace {

// The text field and whether the text held nothing more than that one field.
struct SplitField {
    std::string text;
    bool single = true;
};

SplitField splitField(std::string_view entry) {
    std::size_t start = 0;
    while (start < entry.size() && isLeadingSpace(entry[start])) {
        ++start;
    }
    SplitField field;
    if (start < entry.size() && entry[start] == '"') {
        const std::size_t close = entry.find('"', start + 1);
        if (close == std::string_view::npos) {
            // Without a closing quote the rest is taken whole, commas and trailing blanks
            // included, and still counts as single.
            field.text = entry.substr(start + 1);
            return field;
        }
        // For "A B" x the quotes are at 0 and 4, so 3 characters are kept; the x then clears
        // single.
        field.text = entry.substr(start + 1, close - start - 1);
        for (std::size_t i = close + 1; i < entry.size(); ++i) {
            if (!isLeadingSpace(entry[i])) {
                field.single = false;
                break;
            }
        }
        return field;
    }
    std::size_t end = entry.find(',', start);
    if (end == std::string_view::npos) {
        end = entry.size();
    } else {
        field.single = false;
    }
    // Only blanks are trimmed; a trailing tab stays part of the text.
    while (end > start && entry[end - 1] == FIELD_BLANK) {
        --end;
    }
    // An empty or all-blank entry gets here with start equal to end and gives an empty, single
    // field.
    field.text = entry.substr(start, end - start);
    return field;
}

}  // namespace

std::optional<std::string> takeEntryField(std::string_view entry) {
    SplitField field = splitField(entry);
    if (!field.single) {
        return std::nullopt;
    }
    // A returned member is not moved implicitly; without std::move it would be copied.
    return std::move(field.text);
}

}  // namespace wayp
