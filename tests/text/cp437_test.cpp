/*
 * Checks the three views of a code page 437 byte: its Unicode glyph, its UTF-8 text and its ASCII
 * look-alike. A table pins chosen bytes to exact results, and sweeps over byte ranges then check
 * rules that hold beyond those samples.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wayp {
namespace {

// Covers both control ranges and DEL, which lies just below the second.
bool isControl(char32_t glyph) {
    return glyph < 0x20 || (glyph >= 0x7F && glyph <= 0x9F);
}

struct GlyphCase {
    unsigned char byte;
    char32_t glyph;
    const char* utf8;
    char lookAlike;
};

// The UTF-8 column is spelled out, not computed from the glyph, so the encoding is checked on its
// own: 0x263A splits into the bits 0010, 011000 and 111010, giving E2 98 BA.
const GlyphCase GLYPH_CASES[] = {
    {0x00, 0x0020, " ", ' '},
    {0x01, 0x263A, "\xE2\x98\xBA", 'o'},
    {0x0D, 0x266A, "\xE2\x99\xAA", '?'},
    {0x1B, 0x2190, "\xE2\x86\x90", '<'},
    {0x41, 0x0041, "A", 'A'},
    {0x7F, 0x2302, "\xE2\x8C\x82", '^'},
    {0x80, 0x00C7, "\xC3\x87", 'C'},
    {0x82, 0x00E9, "\xC3\xA9", 'e'},
    {0x9B, 0x00A2, "\xC2\xA2", 'c'},
    {0xB3, 0x2502, "\xE2\x94\x82", '|'},
    {0xC4, 0x2500, "\xE2\x94\x80", '-'},
    {0xCD, 0x2550, "\xE2\x95\x90", '='},
    {0xDA, 0x250C, "\xE2\x94\x8C", '+'},
    {0xDB, 0x2588, "\xE2\x96\x88", '#'},
    {0xE1, 0x00DF, "\xC3\x9F", 'B'},
    {0xEE, 0x03B5, "\xCE\xB5", 'e'},
    {0xFD, 0x00B2, "\xC2\xB2", '2'},
    {0xFF, 0x00A0, "\xC2\xA0", ' '},
};

TEST(Cp437, KnownBytesShowTheirGlyphs) {
    for (const GlyphCase& c : GLYPH_CASES) {
        // As an int the byte is traced as a number, not as a raw character.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(cp437Glyph(c.byte), c.glyph);
        std::string utf8;
        appendCp437Utf8(utf8, c.byte);
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_EQ(cp437AsciiLookAlike(c.byte), c.lookAlike);
    }
}

TEST(Cp437, NoByteShowsAsAControl) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_FALSE(isControl(cp437Glyph(b)));
        std::string utf8;
        appendCp437Utf8(utf8, b);
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes from 0x80 up pass as parts of longer sequences. A control such as U+0085 would
            // also pass here, as C2 85, so the glyph check above is what catches it.
            EXPECT_TRUE(u >= 0x80 || (u >= 0x20 && u < 0x7F));
        }
        const char alike = cp437AsciiLookAlike(b);
        EXPECT_TRUE(alike >= 0x20 && alike < 0x7F);
    }
}

TEST(Cp437, PrintableAsciiIsItself) {
    // The range stops before 0x7F, which shows as the glyph 0x2302.
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        EXPECT_EQ(cp437Glyph(static_cast<unsigned char>(byte)), static_cast<char32_t>(byte));
        EXPECT_EQ(cp437AsciiLookAlike(static_cast<unsigned char>(byte)), static_cast<char>(byte));
    }
}

// A slip in the table shows as two bytes with one glyph; only 0x00 and 0x20 share the blank.
TEST(Cp437, EveryByteButTheNullHasAGlyphOfItsOwn) {
    std::set<char32_t> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        glyphs.insert(cp437Glyph(static_cast<unsigned char>(byte)));
    }
    // 256 bytes less the one shared blank leave 255; one more shared glyph would give 254.
    EXPECT_EQ(glyphs.size(), 255u);
}

}  // namespace
}  // namespace wayp
