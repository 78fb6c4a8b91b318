#pragma once

#include <string>
#include <string_view>

namespace wayp {

// The Unicode code point of the glyph that a code page 437 byte shows on the text screen.
// Control bytes have glyphs of their own (0x01 is a smiling face, 0x7F a house); 0x00 is blank.
char32_t cp437Glyph(unsigned char byte);

// A printable ASCII character (0x20 to 0x7E) that looks like the byte's glyph, or '?', for
// terminals that cannot show the glyphs themselves.
char cp437AsciiLookAlike(unsigned char byte);

// Appends the byte's glyph to `out` in UTF-8.
void appendCp437Utf8(std::string& out, unsigned char byte);

// Code page 437 text as a terminal is to show it: every byte as its glyph, in UTF-8 or as an
// ASCII look-alike, so that no byte reaches the terminal raw; with `keepLineEnds`, CR and LF
// stay the line ends they are.
std::string cp437ForTerminal(std::string_view bytes, bool utf8, bool keepLineEnds);

}  // namespace wayp
