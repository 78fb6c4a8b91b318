#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/raw_mode.h"
#include "support/child_process.h"
#include "support/pseudo_terminal.h"

namespace wayp {
namespace {

using testing::ChildProcess;
using testing::PseudoTerminal;
using testing::sameModes;

struct SizeCase {
    unsigned short columns;
    unsigned short rows;
    int expectedColumns;
    int expectedRows;
};

TEST(Terminal, SizeComesFromTheWindowWithDefaultsWhereItGivesNone) {
    const SizeCase cases[] = {
        {100, 40, 100, 40}, {80, 25, 80, 25}, {0, 0, 80, 25}, {0, 30, 80, 25},
        {120, 0, 80, 25},   {50, 1, 50, 2},   {1, 2, 1, 2},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        PseudoTerminal pty;
        pty.setSize(c.columns, c.rows);
        const TerminalSize size = windowSizeOf(pty.device());
        EXPECT_EQ(size.columns, c.expectedColumns);
        EXPECT_EQ(size.rows, c.expectedRows);
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(windowSizeOf(ends[1]).columns, 80);
    EXPECT_EQ(windowSizeOf(ends[1]).rows, 25);
    EXPECT_EQ(windowSizeOf(-1).rows, 25);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(Terminal, Utf8CodesetIsKnownInItsSpellings) {
    for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8"}) {
        EXPECT_TRUE(isUtf8Codeset(name)) << name;
    }
    for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "UTF-16", "UTF", "", "UTF-88"}) {
        EXPECT_FALSE(isUtf8Codeset(name)) << name;
    }
}

TEST(Terminal, OnlyANamedTerminalOtherThanDumbIsAddressable) {
    EXPECT_TRUE(isAddressableTerm("xterm-256color"));
    EXPECT_TRUE(isAddressableTerm("screen"));
    EXPECT_TRUE(isAddressableTerm("linux"));
    EXPECT_FALSE(isAddressableTerm("dumb"));
    EXPECT_FALSE(isAddressableTerm(""));
    EXPECT_FALSE(isAddressableTerm(nullptr));
}

// A prompt's line (58 columns with "? ") and 255 characters with the cursor after them, wrapped
// at the width, must fit in the text window, or an entry could scroll off its top while it is
// edited: ceil(314 / W) <= H - 1. Each width with the fewest rows drawn and one row fewer.
TEST(Terminal, OnlyAWindowThatHoldsTheLongestEntryIsDrawn) {
    const struct {
        int columns;
        int fewestRows;
    } widths[] = {{20, 17}, {32, 11}, {40, 9}, {57, 7},  {58, 7},  {59, 7},  {60, 7},
                  {70, 6},  {79, 5},  {80, 5}, {120, 4}, {157, 3}, {313, 3}, {314, 2}};
    for (const auto& w : widths) {
        EXPECT_TRUE(fitsLongestEntry({w.columns, w.fewestRows})) << w.columns;
        EXPECT_FALSE(fitsLongestEntry({w.columns, w.fewestRows - 1})) << w.columns;
    }
    EXPECT_TRUE(fitsLongestEntry({80, 25}));
    EXPECT_FALSE(fitsLongestEntry({1, 2}));
}

TEST(Terminal, EraseByteIsTheTerminalsOwn) {
    PseudoTerminal pty;
    termios modes = pty.modes();
    modes.c_cc[VERASE] = 0x08;
    ASSERT_EQ(::tcsetattr(pty.device(), TCSANOW, &modes), 0);
    EXPECT_EQ(Terminal(pty.device(), {}).eraseByte(), 0x08);

    modes.c_cc[VERASE] = _POSIX_VDISABLE;
    ASSERT_EQ(::tcsetattr(pty.device(), TCSANOW, &modes), 0);
    EXPECT_EQ(Terminal(pty.device(), {}).eraseByte(), 0x7F);

    EXPECT_EQ(Terminal(-1, {}).eraseByte(), 0x7F);
}

TEST(RawMode, SetsTheRecipeAndPutsTheModesBack) {
    PseudoTerminal pty;
    const termios found = pty.modes();
    const Terminal terminal(pty.device(), {});
    {
        const RawMode raw(terminal);
        const termios modes = pty.modes();
        EXPECT_EQ(modes.c_iflag & (BRKINT | ICRNL | INPCK | ISTRIP | IXON), 0u);
        EXPECT_EQ(modes.c_oflag & OPOST, 0u);
        EXPECT_EQ(modes.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(modes.c_lflag & (ECHO | ICANON | IEXTEN | ISIG), 0u);
        EXPECT_EQ(modes.c_cc[VMIN], 1);
        EXPECT_EQ(modes.c_cc[VTIME], 0);
    }
    EXPECT_TRUE(sameModes(pty.modes(), found));
}

// In raw mode a typed CR stays CR, LF stays LF and Ctrl-C is a byte like any other, not a
// signal, even on a terminal that was set to drop or swap CR and LF.
TEST(RawMode, KeysArriveAsTheBytesTyped) {
    PseudoTerminal pty;
    termios odd = pty.modes();
    odd.c_iflag |= IGNCR | INLCR;
    ASSERT_EQ(::tcsetattr(pty.device(), TCSANOW, &odd), 0);
    const Terminal terminal(pty.device(), {});
    const RawMode raw(terminal);
    ASSERT_EQ(::write(pty.far(), "a\r\n\x03\x7F", 5), 5);
    std::string got;
    char buffer[8];
    pollfd ready{pty.device(), POLLIN, 0};
    while (got.size() < 5 && ::poll(&ready, 1, 1000) == 1) {
        const ssize_t n = ::read(pty.device(), buffer, sizeof(buffer));
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, "a\r\n\x03\x7F");
    EXPECT_EQ(pty.drain(), "");  // no echo
}

// Whatever modes are in force when the terminal goes away, it leaves them as they were found.
TEST(Terminal, GoingAwayPutsBackTheModesFound) {
    PseudoTerminal pty;
    const termios found = pty.modes();
    {
        const Terminal terminal(pty.device(), {});
        termios changed = found;
        changed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
        ASSERT_EQ(::tcsetattr(pty.device(), TCSANOW, &changed), 0);
        ASSERT_FALSE(sameModes(pty.modes(), found));
    }
    EXPECT_TRUE(sameModes(pty.modes(), found));
    EXPECT_EQ(pty.drain(), "");  // no screen was set up, so no reset is sent
}

// Finding the controlling terminal, in a child process whose standard output and controlling
// terminal each test sets.
struct FindCase {
    const char* name;
    bool outputIsTerminal;
    bool controllingTerminal;
    const char* term;
    const char* locale;    // LC_ALL
    const char* expected;  // present, fd is 1, columns x rows, addressable, utf8
};

TEST(Terminal, FindsStandardOutputThenTheControllingTerminal) {
    const FindCase cases[] = {
        {"output", true, false, "xterm", "C.UTF-8", "present fd1 100x30 addressable utf8"},
        {"dumb output", true, false, "dumb", "C.UTF-8", "present fd1 100x30 plain utf8"},
        {"tty", false, true, "xterm", "C.UTF-8", "present other 100x30 addressable utf8"},
        {"none", false, false, "xterm", "C.UTF-8", "absent other 80x25 plain ascii"},
        {"C locale", true, false, "xterm", "C", "present fd1 100x30 addressable ascii"},
        // A locale that is not installed is the "C" locale, whatever its name says.
        {"missing locale", true, false, "xterm", "xx_XX.UTF-8",
         "present fd1 100x30 addressable ascii"},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal pty;
        pty.setSize(100, 30);
        ChildProcess child([&](ChildProcess& self) {
            ::setsid();  // no controlling terminal unless the case gives one
            if (c.controllingTerminal) {
                ::ioctl(pty.device(), TIOCSCTTY, 0);
            }
            int ends[2];
            if (::pipe(ends) < 0) {
                return;
            }
            ::dup2(c.outputIsTerminal ? pty.device() : ends[1], STDOUT_FILENO);
            ::setenv("TERM", c.term, 1);
            ::setenv("LC_ALL", c.locale, 1);
            const Terminal terminal(::isatty(STDOUT_FILENO) == 1);
            std::string facts = terminal.present() ? "present" : "absent";
            facts += terminal.fd() == STDOUT_FILENO ? " fd1 " : " other ";
            facts += std::to_string(terminal.columns()) + "x" + std::to_string(terminal.rows());
            facts += terminal.addressable() ? " addressable" : " plain";
            facts += terminal.present() && terminal.utf8() ? " utf8" : " ascii";
            self.tell(facts);
        });
        EXPECT_EQ(child.heard(), c.expected);
        EXPECT_EQ(child.wait(), 0);
    }
}

}  // namespace
}  // namespace wayp
