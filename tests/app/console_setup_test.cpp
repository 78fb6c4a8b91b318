/*
 * Runs chooseConsole over a table of ways the program can be started and compares the whole setup
 * it returns. Each row pairs five terminal facts with the output mode, the two glyph sets and the
 * two input flags expected from them. The rows share nothing, so they can be reordered or extended
 * freely.
 */
#include "app/console_setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace wayp {
namespace {

constexpr StreamGlyphs BYTES = StreamGlyphs::Bytes;
constexpr StreamGlyphs UTF8 = StreamGlyphs::Utf8;
constexpr StreamGlyphs ASCII = StreamGlyphs::Ascii;

TEST(ConsoleSetup, EachWayOfStartingGivesItsConsole) {
    struct Case {
        const char* what;
        ConsoleFacts facts;
        bool standardOutputMode;
        StreamGlyphs consoleGlyphs;
        StreamGlyphs terminalGlyphs;
        bool keysFromTerminal;
        bool echoOnScreen;
    };
    // The facts are filled by position, so reordering the bools in ConsoleFacts would still
    // compile and silently change what the rows mean. The second row differs from the first only
    // in the fifth fact, which alone turns both glyph sets from UTF8 to ASCII.
    const std::vector<Case> cases = {
        {"at a UTF-8 terminal", {true, true, true, true, true}, false, UTF8, UTF8, true, true},
        {"at a Latin-1 terminal", {true, true, true, true, false}, false, ASCII, ASCII, true, true},
        {"output to a file", {true, false, true, true, true}, true, BYTES, UTF8, true, true},
        {"names from a pipe", {false, true, true, true, true}, false, UTF8, UTF8, false, true},
        {"both redirected, a terminal behind",
         {false, false, true, true, true},
         true,
         BYTES,
         UTF8,
         false,
         false},
        {"no terminal at all",
         {false, false, false, false, false},
         true,
         BYTES,
         BYTES,
         false,
         false},
        {"a dumb terminal", {true, true, true, false, true}, true, UTF8, UTF8, true, true},
        {"stdin a terminal, no controlling one",
         {true, false, false, false, false},
         true,
         BYTES,
         BYTES,
         true,
         true},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the checks below print bare values.
        SCOPED_TRACE(c.what);
        const ConsoleSetup setup = chooseConsole(c.facts);
        EXPECT_EQ(setup.standardOutputMode, c.standardOutputMode);
        EXPECT_EQ(setup.consoleGlyphs, c.consoleGlyphs);
        EXPECT_EQ(setup.terminalGlyphs, c.terminalGlyphs);
        EXPECT_EQ(setup.keysFromTerminal, c.keysFromTerminal);
        EXPECT_EQ(setup.echoOnScreen, c.echoOnScreen);
    }
}

}  // namespace
}  // namespace wayp
