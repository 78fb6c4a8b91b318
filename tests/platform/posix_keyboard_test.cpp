#include "platform/posix_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

namespace wayp {
namespace {

// A pipe standing in for the terminal: the test writes what the user types.
class Pipe {
  public:
    Pipe() {
        int ends[2];
        if (::pipe(ends) == 0) {
            read_ = ends[0];
            write_ = ends[1];
        }
    }
    ~Pipe() {
        closeWriteEnd();
        if (read_ >= 0) {
            ::close(read_);
        }
    }
    int readEnd() const { return read_; }
    void type(std::string_view bytes) {
        ASSERT_EQ(::write(write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closeWriteEnd() {
        // The check and the reset to -1 let the destructor follow a test that has already closed
        // this end; a second close could hit a reused descriptor number.
        if (write_ >= 0) {
            ::close(write_);
            write_ = -1;
        }
    }

  private:
    int read_ = -1;
    int write_ = -1;
};

TEST(PosixKeyboard, DecodesABlockOfSeveralKeys) {
    Pipe pipe;
    // One write holds five keys: ESC [1;5D is Left with Ctrl, ESC O P is F1, and 0x7F matches the
    // constructor's second argument, so it reads as BACKSPACE_BYTE.
    pipe.type("a\x7f\x1b[1;5D\x1bOPz");
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, true);
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('a'));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte(BACKSPACE_BYTE));
    EXPECT_EQ(keyboard.readKey(), Key::named(KeyCode::Left, MODIFIER_CTRL));
    EXPECT_EQ(keyboard.readKey(), Key::named(KeyCode::F1));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('z'));
}

extern "C" void noteSignal(int) {}

// A signal that interrupts the wait for a key (a resize, a continue) has the keyboard call
// what its owner gave it and tell that the window changed, so that the entry is drawn again;
// the key comes after.
TEST(PosixKeyboard, ASignalDuringTheWaitCallsTheWindowEventThenTheKeyComes) {
    struct sigaction interrupting {};
    interrupting.sa_handler = noteSignal;  // no SA_RESTART: the wait is interrupted
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR2, &interrupting, &before), 0);
    Pipe pipe;
    std::atomic<int> events{0};
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, true, false, [&events] { ++events; });
    const pthread_t reader = ::pthread_self();
    std::thread typist([&] {
        // Until the keyboard has seen a signal in its wait (or long enough to tell that it
        // does not), then the key it waits for.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (events.load() == 0 && std::chrono::steady_clock::now() < giveUp) {
            ::pthread_kill(reader, SIGUSR2);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pipe.type("k");
    });
    int windowChanges = 0;
    Key key = keyboard.readKey();
    for (; key.code == KeyCode::WindowChanged; key = keyboard.readKey()) {
        ++windowChanges;
    }
    EXPECT_EQ(key, Key::ofByte('k'));
    typist.join();
    EXPECT_GE(events.load(), 1);
    EXPECT_EQ(windowChanges, events.load());
    ::sigaction(SIGUSR2, &before, nullptr);
}

TEST(PosixKeyboard, LoneEscCommitsAfterTheTimeout) {
    Pipe pipe;
    pipe.type("\x1b");
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, true);
    // The write end stays open, so only the timeout, not the end of input, can settle the ESC.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(keyboard.readKey(), Key::ofByte(ESCAPE_BYTE));
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(ESCAPE_TIMEOUT_MS));
    pipe.type("[A");  // after the timeout these are typed
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('['));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('A'));
}

TEST(PosixKeyboard, EndOfInputCommitsAPendingEscFirst) {
    Pipe pipe;
    pipe.type("x\x1b");
    pipe.closeWriteEnd();
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, true);
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('x'));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte(ESCAPE_BYTE));
    EXPECT_EQ(keyboard.readKey(), Key::named(KeyCode::EndOfInput));
    // The end is asked for twice because it must repeat.
    EXPECT_EQ(keyboard.readKey(), Key::named(KeyCode::EndOfInput));
}

TEST(PosixKeyboard, WithoutDecodingEveryByteIsAKey) {
    Pipe pipe;
    pipe.type("\x1b[A");
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, false);
    EXPECT_EQ(keyboard.readKey(), Key::ofByte(ESCAPE_BYTE));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('['));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('A'));
}

TEST(PosixKeyboard, AUtf8TerminalsCharactersArriveAsCodePage437Keys) {
    Pipe pipe;
    // C3 A9 is U+00E9, which code page 437 holds at 0x82. An escape sequence sits between the two
    // characters to show that both kinds of decoding work on one stream.
    pipe.type("\xC3\xA9\x1b[D\xE2\x82\xACz");
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, true, true);
    EXPECT_EQ(keyboard.readKey(), Key::ofByte(0x82));
    EXPECT_EQ(keyboard.readKey(), Key::named(KeyCode::Left));
    // The euro sign has no byte: it is entered as the stand-in, marked, never dropped.
    EXPECT_EQ(keyboard.readKey(), (Key{KeyCode::Byte, 0xFE, 0, true}));
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('z'));
}

TEST(PosixKeyboard, DiscardingTypeaheadDropsWhatWasReadButNotTaken) {
    Pipe pipe;
    // The unfinished ESC [ must be forgotten along with b and c, or the x typed later could be
    // taken as the rest of that sequence.
    pipe.type("abc\x1b[");
    PosixKeyboard keyboard(pipe.readEnd(), 0x7F, true);
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('a'));
    keyboard.discardTypeahead();
    pipe.type("x");
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('x'));
}

TEST(PosixKeyboard, TerminalThatHasGoneIsTheEndOfInput) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        GTEST_SKIP() << "no pseudo-terminal here";
    }
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios modes{};
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    ::cfmakeraw(&modes);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &modes), 0);
    ASSERT_EQ(::write(master, "q", 1), 1);
    PosixKeyboard keyboard(slave, 0x7F, true);
    EXPECT_EQ(keyboard.readKey(), Key::ofByte('q'));
    ::close(master);  // the read now fails with EIO
    EXPECT_EQ(keyboard.readKey(), Key::named(KeyCode::EndOfInput));
    ::close(slave);
}

}  // namespace
}  // namespace wayp
