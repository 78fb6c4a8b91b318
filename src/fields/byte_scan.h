#pragma once

#include <string_view>

namespace wayp {

// Scans of the read buffer over the long runs a data file may hold between the bytes that matter:
// blanks in front of a field, and text that is passed over. Each gives what a plain loop over
// the bytes gives.

// The first byte from `at` on that is not a blank; `end` when all of them are.
const char* pastBlanks(const char* at, const char* end);

// The first byte from `at` on that ends unquoted text: a comma, a CR, an LF, or the end-of-data
// byte when `endByteStops`; `end` when none does.
const char* findTextEnd(const char* at, const char* end, bool endByteStops);

// The first byte from `at` on that is one of `stops`; `end` when none is.
const char* findFirstOf(const char* at, const char* end, std::string_view stops);

}  // namespace wayp
