#include "platform/posix_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "platform/window_events.h"
#include "support/pseudo_terminal.h"

namespace wayp {
namespace {

// Every write() on a sequenced-packet socket arrives as one packet, so the far side sees
// exactly how many writes the screen made and what each carried.
class PacketLink {
  public:
    PacketLink() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends_) < 0) {
            throw std::runtime_error("no socket pair");
        }
    }
    ~PacketLink() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int near() const { return ends_[0]; }
    // The packets sent so far, one string per write.
    std::vector<std::string> packets() const {
        std::vector<std::string> out;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::recv(ends_[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 0) {
                return out;
            }
            out.emplace_back(buffer.data(), static_cast<std::size_t>(n));
        }
    }

  private:
    int ends_[2] = {-1, -1};
};

const std::string SETUP_80X25 = "\033[0m\033[?7l\033[1;24r";

class PosixScreenTest : public ::testing::Test {
  protected:
    explicit PosixScreenTest(TerminalFacts facts = {{80, 25}, true, true})
        : terminal_(std::make_unique<Terminal>(link_.near(), facts)),
          screen_(std::make_unique<PosixScreen>(*terminal_)) {}

    // The bytes of the one write that a flush makes.
    std::string flushed() {
        screen_->flush();
        const std::vector<std::string> packets = link_.packets();
        EXPECT_EQ(packets.size(), 1u);
        return packets.empty() ? std::string() : packets.front();
    }
    // Flushes away the set-up, so that a test sees only its own drawing.
    void settle() {
        screen_->flush();
        link_.packets();
    }

    PacketLink link_;
    std::unique_ptr<Terminal> terminal_;
    std::unique_ptr<PosixScreen> screen_;
};

TEST_F(PosixScreenTest, SetUpSendsTheNormalAttributeNoAutowrapAndTheWindowAsScrollRegion) {
    EXPECT_EQ(flushed(), SETUP_80X25 + "\033[1;1H");
}

TEST_F(PosixScreenTest, TextIsPlacedAndTheCursorPutBackInOneWrite) {
    settle();
    screen_->writeText(3, 5, "Hi");
    screen_->writeText(25, 1, "F1");
    screen_->moveCursor(3, 7);
    EXPECT_EQ(flushed(), "\033[3;5HHi\033[25;1HF1\033[3;7H");
}

TEST_F(PosixScreenTest, FlushWithNothingNewWritesNothing) {
    settle();
    screen_->flush();
    EXPECT_TRUE(link_.packets().empty());
}

TEST_F(PosixScreenTest, CodePageBytesGoOutAsUtf8Glyphs) {
    settle();
    screen_->writeText(1, 1, std::string("\x01\xC4\x7F\x00\x1B\x82", 6));
    EXPECT_EQ(flushed(),
              "\033[1;1H"
              "\xE2\x98\xBA\xE2\x94\x80\xE2\x8C\x82 \xE2\x86\x90\xC3\xA9"
              "\033[1;1H");
}

TEST_F(PosixScreenTest, TextPastTheRowOrOutsideTheScreenIsLeftOut) {
    settle();
    screen_->writeText(1, 79, "abcd");
    screen_->writeText(26, 1, "x");
    screen_->writeText(0, 1, "x");
    screen_->writeText(1, 0, "x");
    screen_->writeText(1, 81, "x");
    screen_->writeText(2, 1, "");
    EXPECT_EQ(flushed(), "\033[1;79Hab\033[1;1H");
}

TEST_F(PosixScreenTest, ScrollingTheWindowIsALineFeedOnItsLastRow) {
    settle();
    screen_->scrollUp(1, 24);
    screen_->scrollUp(1, 25);  // row 25 never scrolls
    screen_->moveCursor(24, 1);
    EXPECT_EQ(flushed(), "\033[24;1H\n\033[24;1H\n\033[24;1H");
}

TEST_F(PosixScreenTest, ScrollingPartOfTheWindowSetsItsRegionAndPutsTheWindowBack) {
    settle();
    screen_->scrollUp(3, 10);
    screen_->scrollUp(5, 5);
    screen_->moveCursor(1, 1);
    EXPECT_EQ(flushed(), "\033[3;10r\033[10;1H\n\033[1;24r\033[5;1H\033[2K\033[1;1H");
}

TEST_F(PosixScreenTest, BlankingTheWholeScreenErasesItAndRowsAreErasedOneByOne) {
    settle();
    screen_->blankRows(1, 25);
    screen_->blankRows(24, 26);
    screen_->moveCursor(1, 1);
    EXPECT_EQ(flushed(), "\033[1;1H\033[2J\033[24;1H\033[2K\033[25;1H\033[2K\033[1;1H");
}

TEST_F(PosixScreenTest, CursorShapesAndBell) {
    settle();
    screen_->setCursorShape(CursorShape::Block);
    screen_->setCursorShape(CursorShape::Underline);
    screen_->bell();
    EXPECT_EQ(flushed(), "\033[2 q\033[4 q\a");
}

TEST_F(PosixScreenTest, CursorPlacementStaysOnTheScreen) {
    settle();
    screen_->moveCursor(0, 200);
    EXPECT_EQ(flushed(), "\033[1;80H");
}

TEST_F(PosixScreenTest, TheTerminalGoingAwaySendsTheScreenReset) {
    settle();
    screen_.reset();
    terminal_.reset();
    const std::vector<std::string> packets = link_.packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], "\0337\033[r\0338\033[0 q\033[0m\033[?25h\033[?7h");
    EXPECT_EQ(packets[0], screenResetSequence());
}

// Removes the screen's own cursor placements (ESC [ row ; column H), leaving what the text
// became.
std::string withoutPlacements(const std::string& bytes) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.compare(at, 2, "\033[") == 0) {
            const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
            if (end != std::string::npos && bytes[end] == 'H') {
                at = end + 1;
                continue;
            }
        }
        out += bytes[at++];
    }
    return out;
}

class AsciiScreenTest : public PosixScreenTest {
  protected:
    AsciiScreenTest() : PosixScreenTest({{80, 25}, false, true}) {}
};

TEST_F(AsciiScreenTest, CodePageBytesGoOutAsLookAlikes) {
    settle();
    screen_->writeText(1, 1, std::string("\x01\xC4\x7F\x00\x1B\x82", 6));
    EXPECT_EQ(withoutPlacements(flushed()), "o-^ <e");
}

// Whatever the text holds, the terminal receives no control byte from it.
TEST(PosixScreen, NoTextByteReachesTheTerminalAsAControl) {
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8);
        PacketLink link;
        Terminal terminal(link.near(), {{64, 6}, utf8, true});
        PosixScreen screen(terminal);
        screen.flush();
        link.packets();
        for (int row = 0; row < 4; ++row) {
            std::string bytes;
            for (int i = 0; i < 64; ++i) {
                bytes += static_cast<char>(row * 64 + i);
            }
            screen.writeText(row + 1, 1, bytes);
        }
        screen.flush();
        const std::vector<std::string> packets = link.packets();
        ASSERT_EQ(packets.size(), 1u);
        const std::string text = withoutPlacements(packets[0]);
        int glyphs = 0;
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x80 || (u >= 0x20 && u < 0x7F)) << static_cast<int>(u);
            glyphs += (u & 0xC0) != 0x80 ? 1 : 0;  // UTF-8 continuation bytes start no glyph
        }
        EXPECT_EQ(glyphs, 256);
    }
}

TEST(PosixScreen, TwoRowsGiveAOneRowWindowWithoutScrollRegion) {
    PacketLink link;
    // Wide enough for the longest entry on one row.
    Terminal terminal(link.near(), {{314, 2}, true, true});
    PosixScreen screen(terminal);
    screen.scrollUp(1, 2);
    screen.flush();
    const std::vector<std::string> packets = link.packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], "\033[0m\033[?7l\033[1;1H\033[2K\033[1;1H");
}

// A flush bigger than the descriptor takes at once arrives whole, over partial writes and a
// non-blocking descriptor that is full now and then.
TEST(PosixScreen, ALargeFlushArrivesWholeThroughAFullPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    std::string received;
    std::thread reader([&] {
        char buffer[1000];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof(buffer))) > 0) {
            received.append(buffer, static_cast<std::size_t>(n));
            ::usleep(100);
        }
    });
    std::string expected;
    {
        Terminal terminal(ends[1], {{80, 25}, false, true});
        PosixScreen screen(terminal);
        expected = SETUP_80X25;
        for (int pass = 0; pass < 100; ++pass) {
            for (int row = 1; row <= 25; ++row) {
                const std::string text(80, static_cast<char>('A' + row));
                screen.writeText(row, 1, text);
                expected += "\033[" + std::to_string(row) + ";1H" + text;
            }
        }
        expected += "\033[1;1H";
        screen.flush();
        expected += screenResetSequence();
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

// On a real terminal device the bytes pass the line discipline, and the line feed of a
// scroll comes out as the terminal's own output processing makes it.
TEST(PosixScreen, DrawsOnAPseudoTerminal) {
    testing::PseudoTerminal pty;
    Terminal terminal(pty.device(), {{80, 25}, true, true});
    PosixScreen screen(terminal);
    screen.writeText(2, 3, "\xC4");
    screen.moveCursor(2, 4);
    screen.flush();
    EXPECT_EQ(pty.drain(), SETUP_80X25 + "\033[2;3H\xE2\x94\x80\033[2;4H");
}

// A resize is taken up when the screen next draws: the size read again, the scroll region set
// for the new window, and the cells that still fit drawn again.
TEST(PosixScreen, AfterAResizeTheWindowIsSetAgainAndTheCellsDrawnAgain) {
    testing::PseudoTerminal pty;
    pty.setSize(200, 4);
    Terminal terminal(pty.device(), {{200, 4}, false, true});
    PosixScreen screen(terminal);
    screen.writeText(1, 1, "abcdefghij");
    screen.writeText(1, 195, "cut");
    screen.writeText(3, 1, "row3");
    screen.flush();
    pty.drain();
    takeWindowEvents();
    const long changes = screen.windowChanges();

    pty.setSize(160, 3);
    noteWindowResized();
    screen.moveCursor(2, 2);
    screen.flush();
    EXPECT_EQ(screen.columns(), 160);
    EXPECT_EQ(screen.rows(), 3);
    EXPECT_EQ(screen.windowChanges(), changes + 1);
    EXPECT_TRUE(screen.drawable());
    EXPECT_EQ(pty.drain(), "\033[1;2r\033[1;1Habcdefghij" + std::string(150, ' ') + "\033[2;1H" +
                               std::string(160, ' ') + "\033[3;1Hrow3" + std::string(156, ' ') +
                               "\033[2;2H");
}

// After a continue the shell may have written over the screen: every cell is drawn again.
TEST(PosixScreen, AfterAContinueTheCellsAreDrawnAgain) {
    testing::PseudoTerminal pty;
    Terminal terminal(pty.device(), {{160, 3}, false, true});
    PosixScreen screen(terminal);
    screen.writeText(1, 2, "ab");
    screen.scrollUp(1, 2);
    screen.writeText(2, 1, "cd");
    screen.moveCursor(2, 3);
    screen.flush();
    pty.drain();
    takeWindowEvents();

    noteContinued();
    screen.followWindow();
    screen.flush();
    const std::string blankRow(160, ' ');
    EXPECT_EQ(pty.drain(), "\033[1;1H" + blankRow + "\033[2;1Hcd" + std::string(158, ' ') +
                               "\033[3;1H" + blankRow + "\033[2;3H");
}

// A window too small for the longest entry is a stream: nothing is set up or placed, the text
// goes out as glyphs where the cursor stands, and the echo moves with line feeds, a climb back
// and the saved cursor, never with a row or a column of the screen.
TEST(PosixScreen, ASmallWindowIsAStreamThatPlacesNothing) {
    PacketLink link;
    Terminal terminal(link.near(), {{20, 5}, true, true});
    PosixScreen screen(terminal);
    EXPECT_FALSE(screen.drawable());
    screen.flush();
    EXPECT_TRUE(link.packets().empty());
    screen.writeText(1, 1, "placed");
    screen.scrollUp(1, 4);
    screen.blankRows(1, 5);
    screen.moveCursor(2, 2);
    screen.setCursorShape(CursorShape::Block);
    screen.streamText("a\xC4\x01");
    screen.streamLineEnd();
    screen.streamBack(2);
    screen.streamMark(2);
    screen.streamToMark();
    screen.bell();
    screen.flush();
    const std::vector<std::string> packets = link.packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], "a\xE2\x94\x80\xE2\x98\xBA\r\n\b\b\n\n\033[2A\0337\0338\a");
    EXPECT_TRUE(screen.streamMarks());
}

// Between drawing and a stream: stopping blanks from the row the stream goes on at and gives the
// terminal back to plain output; starting sets the screen up again, blank, the shape kept.
TEST(PosixScreen, DrawingStopsAtARowAndStartsOnABlankScreen) {
    PacketLink link;
    Terminal terminal(link.near(), {{80, 25}, true, true});
    PosixScreen screen(terminal);
    screen.setCursorShape(CursorShape::Block);
    screen.flush();
    link.packets();
    screen.stopDrawing(3);
    screen.writeText(1, 1, "gone");
    screen.flush();
    EXPECT_EQ(link.packets(),
              std::vector<std::string>{"\033[3;1H\033[J" + std::string(screenResetSequence())});
    screen.startDrawing();
    screen.flush();
    EXPECT_EQ(link.packets(),
              std::vector<std::string>{SETUP_80X25 + "\033[2 q\033[1;1H\033[2J\033[1;1H"});
}

// With the console text on standard output (through a pipe, say), the screen is never set up:
// only the whole screen is cleared, where the terminal can be addressed, and nothing is drawn.
TEST(PosixScreen, WithTheConsoleOnStandardOutputTheScreenIsOnlyClearedAndEchoedOn) {
    PacketLink link;
    {
        Terminal terminal(link.near(), {{80, 25}, true, true});
        PosixScreen screen(terminal, false);
        EXPECT_FALSE(screen.drawable());
        screen.blankRows(25, 25);
        screen.writeText(1, 1, "placed");
        screen.blankRows(1, 25);
        screen.streamText("x");
        screen.flush();
    }
    EXPECT_EQ(link.packets(), std::vector<std::string>{"\033[1;1H\033[2Jx"});
    {
        Terminal dumb(link.near(), {{80, 25}, true, false});
        PosixScreen screen(dumb, false);
        EXPECT_FALSE(screen.streamMarks());
        screen.blankRows(1, 25);
        screen.streamText("y");
        screen.streamBack(1);
        screen.flush();
    }
    EXPECT_EQ(link.packets(), std::vector<std::string>{"y\b"});
}

}  // namespace
}  // namespace wayp
