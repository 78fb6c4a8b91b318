/*
 * Checks how the escaping functions write text for plain, XML, JSON, LaTeX, Markdown and CSV
 * output. One title full of special characters, controls and broken UTF-8 goes through all six as
 * a parameterized test, with the full expected text for each. The tests after it cover what must
 * pass unchanged, the NUL character, the limits of valid UTF-8, characters XML does not allow, and
 * when a CSV field needs quotes.
 */
#include "views/escaping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace wayp {
namespace {

// One title holding every character some format treats specially, a control character from
// each range, and bytes that are not UTF-8: a lone continuation byte, 0xFF, a truncated
// sequence, an overlong form and a surrogate.
const std::string kTitle =
    "a&<>\"'#$%~_^\\{}`*[]|,\x1B\x7F\xC2\x85\t\n\r\b\f\xFF\x80\xE2\x82-\xC0\xAF\xED\xA0\x80 é€😀";

// One format of the parameterized test. The name becomes the end of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Escaped {
    const char* name;
    std::string (*escape)(std::string_view);
    std::string expected;
};

class EscapingTitle : public ::testing::TestWithParam<Escaped> {};

TEST_P(EscapingTitle, EscapesEverySpecialCharacter) {
    EXPECT_EQ(GetParam().escape(kTitle), GetParam().expected);
}

// The controls and invalid bytes of the title as four of the formats show them, byte by byte.
// U+0085 is valid UTF-8 but still a control, so it appears as its two bytes \xC2\x85.
const std::string kControls =
    "\\x1B\\x7F\\xC2\\x85\\x09\\x0A\\x0D\\x08\\x0C\\xFF\\x80\\xE2\\x82-\\xC0\\xAF\\xED\\xA0\\x80";

INSTANTIATE_TEST_SUITE_P(
    EachFormat, EscapingTitle,
    ::testing::Values(
        Escaped{"plain", plainText, "a&<>\"'#$%~_^\\{}`*[]|," + kControls + " é€😀"},
        Escaped{"xml", xmlText, "a&amp;&lt;&gt;&quot;&apos;#$%~_^\\{}`*[]|," + kControls + " é€😀"},
        Escaped{"json", jsonString,
                "\"a&<>\\\"'#$%~_^\\\\{}`*[]|,\\u001b\\u007f\\u0085\\t\\n\\r\\b\\f"
                "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD-\xEF\xBF\xBD\xEF\xBF\xBD"
                "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD é€😀\""},
        Escaped{"latex", latexText,
                "a\\&<>\"'\\#\\$\\%\\textasciitilde{}\\_\\textasciicircum{}\\textbackslash{}"
                "\\{\\}`*[]|,"
                "\\textbackslash{}x1B\\textbackslash{}x7F\\textbackslash{}xC2\\textbackslash{}x85"
                "\\textbackslash{}x09\\textbackslash{}x0A\\textbackslash{}x0D\\textbackslash{}x08"
                "\\textbackslash{}x0C\\textbackslash{}xFF\\textbackslash{}x80\\textbackslash{}xE2"
                "\\textbackslash{}x82-\\textbackslash{}xC0\\textbackslash{}xAF\\textbackslash{}xED"
                "\\textbackslash{}xA0\\textbackslash{}x80 é€😀"},
        Escaped{"markdown", markdownText,
                "a&\\<\\>\"'#$%~\\_^\\\\{}\\`\\*\\[\\]\\|," + kControls + " é€😀"},
        Escaped{"csv", csvField, "\"a&<>\"\"'#$%~_^\\{}`*[]|," + kControls + " é€😀\""}),
    [](const ::testing::TestParamInfo<Escaped>& each) { return std::string(each.param.name); });

TEST(Escaping, LeavesOrdinaryTextAlone) {
    const std::string text = "Route 12 (Köln-Zürich) 3.5";
    EXPECT_EQ(plainText(text), text);
    EXPECT_EQ(xmlText(text), text);
    EXPECT_EQ(jsonString(text), "\"" + text + "\"");
    EXPECT_EQ(latexText(text), text);
    EXPECT_EQ(markdownText(text), text);
    EXPECT_EQ(csvField(text), text);
    EXPECT_EQ(plainText(""), "");
    EXPECT_EQ(jsonString(""), "\"\"");
    EXPECT_EQ(csvField(""), "");
}

TEST(Escaping, ShowsTheNulCharacter) {
    // The length is needed, since a string built from the literal alone would end at the NUL.
    const std::string text("a\0b", 3);
    EXPECT_EQ(plainText(text), "a\\x00b");
    EXPECT_EQ(jsonString(text), "\"a\\u0000b\"");
}

// F4 90 80 80 would be U+110000, one past the last code point, while F4 8F BF BF below is U+10FFFF
// and must pass. F0 90 80 80 is U+10000 and E0 A0 80 is U+0800, the smallest of four and three
// bytes.
TEST(Escaping, ShowsInvalidSequencesByteByByte) {
    // Beyond U+10FFFF, a sequence cut short by the end, and a lead byte of no sequence.
    EXPECT_EQ(plainText("\xF4\x90\x80\x80"), "\\xF4\\x90\\x80\\x80");
    EXPECT_EQ(plainText("x\xF0\x9F\x98"), "x\\xF0\\x9F\\x98");
    EXPECT_EQ(plainText("\xF8\x88\x80\x80\x80"), "\\xF8\\x88\\x80\\x80\\x80");
    // The largest and smallest of each length pass unchanged.
    EXPECT_EQ(plainText("\xF4\x8F\xBF\xBF\xF0\x90\x80\x80\xE0\xA0\x80\xC2\xA0"),
              "\xF4\x8F\xBF\xBF\xF0\x90\x80\x80\xE0\xA0\x80\xC2\xA0");
}

TEST(Escaping, KeepsCharactersXmlForbidsOutOfXml) {
    // U+FFFE and U+FFFF are valid UTF-8, but XML 1.0 rejects them even as character references, so
    // their bytes are shown as text.
    EXPECT_EQ(xmlText("a\xEF\xBF\xBE\xEF\xBF\xBF"), "a\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF");
}

TEST(Escaping, QuotesCsvFieldsOnlyWhenNeeded) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A comma, a quote or a blank at either end calls for quotes, a blank inside does not. Line
    // feed and tab need none, as they come out as \x0A and \x09.
    const Case cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"in side", "in side"},
        {"two\nlines", "two\\x0Alines"},
        {"\ttab", "\\x09tab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
    }
}

}  // namespace
}  // namespace wayp
