#include "keys/utf8_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayp {
namespace {

// Feeds every byte and collects what comes out; an unshowable character is written '#'
// (the byte itself is always UNSHOWABLE_BYTE).
std::string typed(const std::string& bytes) {
    Utf8Keys keys;
    std::string out;
    for (const char c : bytes) {
        keys.feed(static_cast<unsigned char>(c));
        while (const auto byte = keys.take()) {
            EXPECT_TRUE(!byte->unshowable || byte->byte == UNSHOWABLE_BYTE);
            out += byte->unshowable ? '#' : static_cast<char>(byte->byte);
        }
    }
    return out;
}

TEST(Utf8Keys, TypedCharactersBecomeTheirCodePage437Bytes) {
    struct Case {
        std::string bytes;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"abc\x1B[A\r", "abc\x1B[A\r"},      // ASCII and sequences pass at once
        {"\xC3\xA9", "\x82"},                // é
        {"\xE2\x94\x80", "\xC4"},            // the horizontal line
        {"\xC2\xAB\xC2\xBB", "\xAE\xAF"},    // « »
        {"\xC2\xA0", "\xFF"},                // no-break space
        {"\xE2\x82\xAC", "#"},               // the euro sign: not in code page 437
        {"\xF0\x9F\x98\x80x", "#x"},         // an emoji is one character
        {"e\xCC\x81", "e#"},                 // a combining mark
        {"\xE6\x97\xA5\xE6\x9C\xAC", "##"},  // wide characters
        {"\xE2\x98\xBA", "#"},               // a control byte's glyph never becomes a control key
        {"\xC3"
         "A",
         "#A"},                        // cut short: the next byte starts afresh
        {"\xA9\xFF\xC0\x80", "####"},  // stray continuation, invalid and overlong forms
        {"\xE0\x80\x80", "#"},         // overlong three-byte form
        {"\xED\xA0\x80", "#"},         // a surrogate
        {"\xF4\x90\x80\x80", "#"},     // above the last code point
        {"\xC3\xA9\xFE", "\x82#"},     // a byte of 0xFE itself is no UTF-8 at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(typed(c.bytes), c.result);
    }
}

TEST(Utf8Keys, PendingWhileACharacterIsIncomplete) {
    Utf8Keys keys;
    keys.feed(0xE2);
    EXPECT_FALSE(keys.take().has_value());
    EXPECT_TRUE(keys.pending());
    keys.reset();
    EXPECT_FALSE(keys.pending());
    keys.feed('a');
    EXPECT_EQ(keys.take(), (TypedByte{'a', false}));
}

}  // namespace
}  // namespace wayp
