#pragma once

namespace wayp {

// The blank of the field rules: it is skipped in front of every field and after a closing
// quote, and it ends a number field. Only this byte; tabs, CRs and LFs are not blanks.
inline constexpr char FIELD_BLANK = ' ';

// The bytes passed over at the start of a field's text before its value begins (and after a
// closing quote in a typed entry): blanks, tabs and LFs.
constexpr bool isLeadingSpace(char c) {
    return c == FIELD_BLANK || c == '\t' || c == '\n';
}

}  // namespace wayp
