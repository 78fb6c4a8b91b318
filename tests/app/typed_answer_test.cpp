/*
 * Checks that TypedAnswer plays a ready answer back as keys: its bytes, one Enter, then the end of
 * input. keysOf drains the keys into a string that the table compares, once with bytes passed
 * unchanged and once with UTF-8 turned into code page 437.
 */
#include "app/typed_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayp {
namespace {

// The bytes of the keys the answer gives up to Enter, which shows as "|".
std::string keysOf(TypedAnswer& answer) {
    std::string typed;
    // Bounds the loop, so an answer that never ends gives a marked string instead of a hang.
    for (int guard = 0; guard < 100; ++guard) {
        const Key key = answer.readKey();
        if (key.code == KeyCode::EndOfInput) {
            return typed;
        }
        EXPECT_EQ(key.code, KeyCode::Byte);
        typed += key.byte == 0x0D ? '|' : static_cast<char>(key.byte);
    }
    return typed + "(no end)";
}

TEST(TypedAnswer, GivesTheKeysOfTheNameThenEnterThenNothing) {
    struct Case {
        const char* what;
        std::string answer;
        bool utf8;
        std::string keys;
    };
    // The two bytes C3 A9 become the single byte 82, while a character without a place, or one cut
    // short, becomes one FE. Literals are split before "b" because a hex escape would swallow it
    // as a digit.
    const std::vector<Case> cases = {
        {"plain name", "net.dat", false, "net.dat|"},
        {"empty answer", "", true, "|"},
        {"bytes as they are", "caf\xC3\xA9", false, "caf\xC3\xA9|"},
        {"UTF-8 as code page 437", "caf\xC3\xA9", true, "caf\x82|"},
        {"a character code page 437 lacks",
         "a\xE2\x82\xAC"
         "b",
         true,
         "a\xFE"
         "b|"},
        {"a character cut short",
         "a\xC3"
         "b",
         true,
         "a\xFE"
         "b|"},
        {"a name ending inside a character", "a\xE2\x82", true, "a\xFE|"},
        {"a stray continuation byte", "a\x80", true, "a\xFE|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedAnswer answer(c.answer, c.utf8);
        EXPECT_EQ(keysOf(answer), c.keys);
    }
}

}  // namespace
}  // namespace wayp
