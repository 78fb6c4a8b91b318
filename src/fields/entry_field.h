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

// The value of the collected text of an unquoted data-file field by the same rules; since the
// field ends before any comma, nothing makes it unacceptable and whatever follows a closing
// quote is left out.
std::string fieldText(std::string_view collected);

}  // namespace wayp
