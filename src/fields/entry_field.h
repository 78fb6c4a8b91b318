#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayp {

// The one text field of a typed entry: leading blanks, tabs and LFs skipped; then either the
// text inside double quotes (the closing quote may be missing) or the text up to the end with
// trailing blanks removed. nullopt when the entry holds more than one field: a comma outside
// quotes, or anything but blanks, tabs and LFs after a closing quote.
std::optional<std::string> takeEntryField(std::string_view entry);

}  // namespace wayp
