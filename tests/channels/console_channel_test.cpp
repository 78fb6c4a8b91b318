#include "channels/console_channel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/failure_of.h"
#include "support/fake_screen.h"
#include "support/recording_streams.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::RecordingStreams;

const std::string SEPARATOR(80, '\xC4');

TEST(ConsoleChannel, SeparatorFillsOneLineAndItsLineEndGivesNoEmptyLine) {
    FakeScreen screen;
    ConsoleChannel console(screen, nullptr);
    console.writeItem(SEPARATOR);
    // Column 81 means the line is full but not yet left. The move to row 2 waits for the next
    // output, so endLine makes that one move and x lands on row 2, not on row 3.
    EXPECT_EQ(console.cursorColumn(), 81);
    EXPECT_EQ(console.cursorRow(), 1);
    console.endLine();
    console.writeItem("x");
    EXPECT_EQ(screen.row(1), SEPARATOR);
    EXPECT_EQ(screen.trimmedRow(2), "x");
}

TEST(ConsoleChannel, FitRuleMovesOnlyPlainItemsThatDoNotFit) {
    FakeScreen screen(10, 5);
    ConsoleChannel console(screen, nullptr);
    console.writeItem("abcdef");
    console.writeItem("ghij");  // exactly fills the rest
    console.writeItem("");      // empty: never moves
    EXPECT_EQ(console.cursorRow(), 1);
    console.writeItem("k");  // full line: a new one
    EXPECT_EQ(screen.trimmedRow(1), "abcdefghij");
    EXPECT_EQ(screen.trimmedRow(2), "k");
    // Row 2 already holds k, so nine of the ten characters fit there and the last, u, wraps to row
    // 3. As an item the same text would have moved to a new line first.
    console.writeTemplateText("lmnopqrstu");  // template text wraps in place
    EXPECT_EQ(screen.trimmedRow(2), "klmnopqrst");
    EXPECT_EQ(screen.trimmedRow(3), "u");
}

TEST(ConsoleChannel, ItemLongerThanTheLineStartsANewLineAndWraps) {
    FakeScreen screen(10, 5);
    ConsoleChannel console(screen, nullptr);
    console.writeItem("ab");
    // Twelve characters fit on no line of ten, yet the item still leaves the line of "ab" before
    // it wraps.
    console.writeItem("0123456789xy");
    EXPECT_EQ(screen.trimmedRow(1), "ab");
    EXPECT_EQ(screen.trimmedRow(2), "0123456789");
    EXPECT_EQ(screen.trimmedRow(3), "xy");
}

TEST(ConsoleChannel, ScrollsWithinTheWindowAndKeepsTheLastRowBlank) {
    FakeScreen screen(10, 4);
    ConsoleChannel console(screen, nullptr);
    for (char c = 'a'; c <= 'e'; ++c) {
        console.writeItem(std::string(1, c));
        console.endLine();
    }
    // Of the four rows only three scroll. Five ended lines would put the cursor on row 6, so three
    // scrolls bring it back to row 3 and leave d, the fourth line, on top.
    EXPECT_EQ(screen.trimmedRow(1), "d");
    EXPECT_EQ(screen.trimmedRow(2), "e");
    EXPECT_EQ(screen.trimmedRow(3), "");
    EXPECT_EQ(screen.trimmedRow(4), "");
    EXPECT_EQ(console.cursorRow(), 3);
    EXPECT_EQ(console.scrollCount(), 3);
}

TEST(ConsoleChannel, StandardOutputModeWritesBytesWithCrLfAndCountsColumns) {
    FakeScreen screen(10, 5);
    RecordingStreams streams;
    ConsoleChannel console(screen, &streams);
    console.writeTemplateText("0123456789abc");  // no wrap
    console.writeItem("");                       // empty item: no line end past the edge
    console.writeItem("z");                      // past the edge: a line end first
    console.endLine();
    EXPECT_EQ(streams.written(), "0123456789abc\r\nz\r\n");
    // In this mode the text goes to the streams alone, and the screen must stay blank.
    EXPECT_EQ(screen.trimmedRow(1), "");
}

TEST(ConsoleChannel, StandardOutputOnAnUnaddressableTerminalCarriesGlyphs) {
    FakeScreen screen(10, 5);
    RecordingStreams utf8Streams;
    ConsoleChannel utf8(screen, &utf8Streams, StreamGlyphs::Utf8);
    // The escape byte must arrive as its arrow glyph, because a raw 0x1B followed by [ would start
    // a control sequence on a terminal. The line end still goes out as real CR and LF.
    utf8.writeItem("\xC4\x1B[");
    utf8.endLine();
    EXPECT_EQ(utf8Streams.written(), "\u2500\u2190[\r\n");

    RecordingStreams asciiStreams;
    ConsoleChannel ascii(screen, &asciiStreams, StreamGlyphs::Ascii);
    // One printable character per byte is required, even for the bell code 0x07. Which look-alike
    // is chosen is left open here.
    ascii.writeTemplateText("a\x07\xC4");
    const std::string written = asciiStreams.written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], 'a');
    for (const char c : written) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_LT(static_cast<unsigned char>(c), 0x7F);
    }
}

TEST(ConsoleChannel, StandardOutputPassesOverBytesNotTakenButRaisesAHardwareFault) {
    FakeScreen screen(10, 5);
    RecordingStreams streams;
    ConsoleChannel console(screen, &streams);
    streams.failOutput(EPIPE);
    console.writeItem("a");
    console.endLine();
    // A closed pipe before must not make the channel deaf to a later fault of another kind.
    streams.failOutput(EIO);
    EXPECT_EQ(testing::failureOf([&] { console.writeItem("b"); }), 57);
}

// Every write to standard output that fails is a failure but for a closed pipe, the flush
// that shows the cursor included: a full disk as on the result file, a fault as on a device.
TEST(ConsoleChannel, StandardOutputFailuresByTheWriteThatMeetsThem) {
    struct Case {
        int error;
        int expected;
    };
    const Case cases[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EIO, 57}, {EPIPE, 0}};
    for (const Case& c : cases) {
        for (int write = 0; write < 3; ++write) {
            FakeScreen screen(10, 5);
            RecordingStreams streams;
            ConsoleChannel console(screen, &streams);
            int code = 0;
            try {
                // The three steps are an item, a line end and the flush in present(). The error is
                // armed just before the step under test, so the earlier steps succeed and the code
                // can only come from that write. For EPIPE nothing is thrown and the code stays 0.
                for (int step = 0; step < 3; ++step) {
                    if (step == write) {
                        streams.failOutput(c.error);
                    }
                    if (step == 0) {
                        console.writeItem("a");
                    } else if (step == 1) {
                        console.endLine();
                    } else {
                        console.present();
                    }
                }
            } catch (const RunError& error) {
                code = error.code();
            }
            EXPECT_EQ(code, c.expected) << "errno " << c.error << ", write " << write;
        }
    }
}

TEST(ConsoleChannel, SettlingForAReportRaisesNothing) {
    FakeScreen screen(10, 5);
    RecordingStreams streams;
    ConsoleChannel console(screen, &streams);
    console.writeItem("a");
    streams.failOutput(ENOSPC);
    EXPECT_NO_THROW(console.settleForReport());
    // The text written before the error was armed still counts as flushed, although the full disk
    // raises nothing here.
    EXPECT_EQ(streams.flushed(), "a");
}

TEST(ConsoleChannel, ClearBlanksEveryRowAndHomesTheCursor) {
    FakeScreen screen(10, 3);
    ConsoleChannel console(screen, nullptr);
    // Row 3 is the bottom row that scrolling leaves alone, so this text is put there past the
    // console. A clear that covered only the scrolling rows would leave it standing.
    screen.writeText(3, 1, "legend");
    console.writeItem("abc");
    console.clear();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(screen.trimmedRow(r), "");
    }
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(ConsoleChannel, PresentShowsAFullLineCursorOnTheLastColumn) {
    FakeScreen screen(10, 5);
    ConsoleChannel console(screen, nullptr);
    console.writeItem("0123456789");
    console.present();
    EXPECT_EQ(screen.cursorRow(), 1);
    // The console's own column is one past the edge after a full line, but the screen has no
    // column 11, so the cursor is shown on column 10.
    EXPECT_EQ(screen.cursorColumn(), 10);
}

// A window too small to draw the console in gets it as a stream, by the rules of the
// standard-output mode: plain items move to a new line by the column counted from the bytes
// written, template text is never moved and the terminal wraps it, line ends are CR LF.
TEST(ConsoleChannel, ASmallWindowIsWrittenAsAStreamByTheStandardOutputRules) {
    FakeScreen screen(20, 5);
    screen.setDrawing(FakeScreen::Drawing::WhereTheEntryFits);
    ConsoleChannel console(screen, nullptr);
    EXPECT_FALSE(console.drawn());
    console.writeItem(std::string(15, 'a'));
    console.writeItem(std::string(10, 'b'));
    console.writeTemplateText(std::string(15, 'c'));
    console.endLine();
    console.writeItem("d");
    EXPECT_EQ(screen.streamBytes(), std::string(15, 'a') + "\r\n" + std::string(10, 'b') +
                                        std::string(15, 'c') + "\r\nd");
    EXPECT_EQ(screen.trimmedRow(2), std::string(10, 'b') + std::string(10, 'c'));
    EXPECT_EQ(screen.trimmedRow(3), std::string(5, 'c'));
    EXPECT_EQ(screen.trimmedRow(4), "d");
}

// Each clear takes the window as it is then: drawn where it holds the longest entry, a stream
// from the top where it does not, and drawn again on a blank screen once it is large enough.
TEST(ConsoleChannel, EveryClearChoosesDrawingForTheWindowAsItIs) {
    FakeScreen screen(80, 25);
    screen.setDrawing(FakeScreen::Drawing::WhereTheEntryFits);
    ConsoleChannel console(screen, nullptr);
    EXPECT_TRUE(console.drawn());
    console.writeItem("drawn");
    screen.resize(40, 8);
    console.clear();
    EXPECT_FALSE(console.drawn());
    EXPECT_EQ(screen.stopsOfDrawing(), 1);
    EXPECT_EQ(console.width(), 40);
    console.writeItem("stream");
    EXPECT_EQ(screen.streamBytes(), "stream");
    EXPECT_EQ(screen.trimmedRow(1), "stream");
    screen.resize(40, 9);
    console.clear();
    EXPECT_TRUE(console.drawn());
    EXPECT_EQ(screen.startsOfDrawing(), 1);
    EXPECT_TRUE(screen.blank());
    console.writeItem("again");
    EXPECT_EQ(screen.trimmedRow(1), "again");
}

}  // namespace
}  // namespace wayp
