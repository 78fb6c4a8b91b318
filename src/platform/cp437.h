#pragma once

#include <string>

namespace wayp {

// The Unicode code point of the glyph that a code page 437 byte shows on the text screen.
// Control bytes have glyphs of their own (0x01 is a smiling face, 0x7F a house); 0x00 is blank.
char32_t cp437Glyph(unsigned char byte);

// A printable ASCII character (0x20 to 0x7E) that looks like the byte's glyph, or '?', for
// terminals that cannot show the glyphs themselves.
char cp437AsciiLookAlike(unsigned char byte);

// Appends the byte's glyph to `out` in UTF-8.
void appendCp437Utf8(std::string& out, unsigned char byte);

}  // namespace wayp
