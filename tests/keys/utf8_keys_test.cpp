#include "keys/utf8_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayp {
namespace {

// Feeds every byte and collects what comes out.
std::string typed(const std::string& bytes) {
    Utf8Keys keys;
    std::string out;
    for (const char c : bytes) {
        if (const auto byte = keys.feed(static_cast<unsigned char>(c))) {
            out += static_cast<char>(*byte);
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
        {"abc\x1B[A\r", "abc\x1B[A\r"},    // ASCII and sequences pass at once
        {"\xC3\xA9", "\x82"},              // é
        {"\xE2\x94\x80", "\xC4"},          // the horizontal line
        {"\xC2\xAB\xC2\xBB", "\xAE\xAF"},  // « »
        {"\xC2\xA0", "\xFF"},              // no-break space
        {"\xE2\x82\xAC", ""},              // the euro sign: not in code page 437
        {"\xF0\x9F\x98\x80x", "x"},        // an emoji is dropped whole
        {"\xE2\x98\xBA", ""},              // a control byte's glyph never becomes a control key
        {"\xC3"
         "A",
         "A"},                     // cut short: the next byte starts afresh
        {"\xA9\xFF\xC0\x80", ""},  // stray continuation, invalid and overlong forms
        {"\xE0\x80\x80", ""},      // overlong three-byte form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(typed(c.bytes), c.result);
    }
}

TEST(Utf8Keys, PendingWhileACharacterIsIncomplete) {
    Utf8Keys keys;
    EXPECT_FALSE(keys.feed(0xE2).has_value());
    EXPECT_TRUE(keys.pending());
    keys.reset();
    EXPECT_FALSE(keys.pending());
    EXPECT_EQ(keys.feed('a'), 'a');
}

}  // namespace
}  // namespace wayp
