/*
 * Tests buffered output and byte-by-byte input of PosixStandardStreams over real descriptors.
 * Output tests write through the streams and then look into the pipe with readAvailable(), so an
 * empty result proves that the bytes are still held. Input tests fill the pipe first, or from a
 * second thread, and read it through readInputByte(). A descriptor of -1 provokes errors, and a
 * pseudo-terminal provides a real console. The pipe is declared before the streams in each test
 * that has one, so whatever the streams write on destruction still finds it open.
 */
#include "platform/posix_standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/pseudo_terminal.h"

namespace wayp {
namespace {

// A pipe whose ends close with the test.
struct Pipe {
    Pipe() {
        if (::pipe(ends) < 0) {
            throw std::runtime_error("no pipe");
        }
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int end) {
        if (ends[end] >= 0) {
            ::close(ends[end]);
            ends[end] = -1;
        }
    }
    // Empties the pipe without waiting: with O_NONBLOCK set, read() gives -1 on an empty pipe
    // instead of blocking, and 0 once the write end is closed; either ends the loop. The flag
    // stays set on the read end afterwards, but the write end keeps its own flags.
    std::string readAvailable() const {
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        std::string out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof(buffer))) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    int ends[2] = {-1, -1};
};

TEST(PosixStandardStreams, ReadsBytesInOrderAndThenTheEnd) {
    Pipe input;
    ASSERT_EQ(::write(input.ends[1], "a\r\n\xFF", 4), 4);
    input.closeEnd(1);
    PosixStandardStreams streams(input.ends[0], STDOUT_FILENO);
    // The loop variable is unsigned char, so '\xFF' becomes 255 even where char is signed. That
    // byte must arrive as data and not be confused with the end, and the carriage return must come
    // through untranslated.
    for (const unsigned char expected : {'a', '\r', '\n', '\xFF'}) {
        EXPECT_EQ(streams.readInputByte(), std::optional<unsigned char>(expected));
    }
    EXPECT_EQ(streams.readInputByte(), std::nullopt);
    // Asking again after the end must give the end again.
    EXPECT_EQ(streams.readInputByte(), std::nullopt);
}

// What follows the entry in standard input stays there for whoever reads it next.
TEST(PosixStandardStreams, TakesNoMoreThanTheByteAskedFor) {
    Pipe input;
    ASSERT_EQ(::write(input.ends[1], "abc", 3), 3);
    PosixStandardStreams streams(input.ends[0], STDOUT_FILENO);
    // The streams and readAvailable() read the same descriptor, so a byte taken ahead would be
    // missing from "bc".
    EXPECT_EQ(streams.readInputByte(), std::optional<unsigned char>('a'));
    EXPECT_EQ(input.readAvailable(), "bc");
}

// A non-blocking input that has nothing yet is waited on, not taken for the end.
TEST(PosixStandardStreams, ANonBlockingInputWaitsForItsNextByte) {
    Pipe input;
    ::fcntl(input.ends[0], F_SETFL, ::fcntl(input.ends[0], F_GETFL) | O_NONBLOCK);
    PosixStandardStreams streams(input.ends[0], STDOUT_FILENO);
    std::thread writer([&] {
        // The delay makes it likely that the reader finds the pipe empty first, which is the case
        // under test.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(::write(input.ends[1], "z", 1), 1);
        input.closeEnd(1);
    });
    EXPECT_EQ(streams.readInputByte(), std::optional<unsigned char>('z'));
    // Joining first ensures that the write end is closed before the next read, which therefore
    // sees a true end of input.
    writer.join();
    EXPECT_EQ(streams.readInputByte(), std::nullopt);
    // Neither the empty moment nor the end counts as a failure.
    EXPECT_FALSE(streams.inputFailed());
}

TEST(PosixStandardStreams, ABadDescriptorEndsTheInputAndItsOutputIsPassedOverWithTheError) {
    PosixStandardStreams streams(-1, -1);
    EXPECT_EQ(streams.readInputByte(), std::nullopt);
    EXPECT_TRUE(streams.inputFailed());
    EXPECT_EQ(streams.writeOutput("x"), 0) << "held, not yet written";
    // The error comes back as an errno value, and only here, because the earlier writeOutput()
    // touched no descriptor.
    EXPECT_EQ(streams.flushOutput(), EBADF);
    EXPECT_EQ(streams.flushOutput(), 0) << "the bytes were passed over, not kept";
}

TEST(PosixStandardStreams, AFullBlockOfOutputGoesOutWithoutAFlush) {
    Pipe output;
    PosixStandardStreams streams(STDIN_FILENO, output.ends[1]);
    streams.writeOutput(std::string(OUTPUT_BLOCK_SIZE - 1, 'a'));
    EXPECT_EQ(output.readAvailable(), "");
    // The held bytes and these two come to one more than a block. Everything goes out, including
    // the byte beyond the block, so the "d" below starts an empty one.
    streams.writeOutput("bc");
    EXPECT_EQ(output.readAvailable(), std::string(OUTPUT_BLOCK_SIZE - 1, 'a') + "bc");
    streams.writeOutput("d");
    EXPECT_EQ(output.readAvailable(), "");
}

// An item longer than the room held output has goes out at once, behind what was held.
// What the block still has room for, short of filling it, is held with no write.
TEST(PosixStandardStreams, HoldsWithoutAWriteWhatStopsShortOfAFullBlock) {
    Pipe output;
    PosixStandardStreams streams(STDIN_FILENO, output.ends[1]);
    EXPECT_TRUE(streams.holdsWithoutWrite(OUTPUT_BLOCK_SIZE - 1));
    EXPECT_FALSE(streams.holdsWithoutWrite(OUTPUT_BLOCK_SIZE));
    streams.writeOutput("0123456789");
    // With B as the block size, 10 held bytes plus B - 11 make B - 1, which is still held; plus B
    // - 10 they make exactly B, which forces a write. The limit is therefore strictly less than a
    // block.
    EXPECT_TRUE(streams.holdsWithoutWrite(OUTPUT_BLOCK_SIZE - 11));
    EXPECT_FALSE(streams.holdsWithoutWrite(OUTPUT_BLOCK_SIZE - 10));
    streams.writeOutput(std::string(OUTPUT_BLOCK_SIZE - 11, 'h'));
    EXPECT_EQ(output.readAvailable(), "") << "one byte short of a block";
    EXPECT_FALSE(streams.holdsWithoutWrite(1));
    // This byte fills the block exactly, which is enough to send it.
    streams.writeOutput("x");
    EXPECT_EQ(output.readAvailable().size(), OUTPUT_BLOCK_SIZE);
    EXPECT_TRUE(streams.holdsWithoutWrite(OUTPUT_BLOCK_SIZE - 1)) << "an empty block again";
}

TEST(PosixStandardStreams, AnItemLongerThanABlockGoesOutAtOnceBehindWhatIsHeld) {
    Pipe output;
    PosixStandardStreams streams(STDIN_FILENO, output.ends[1]);
    // The same thread writes and later empties the pipe, so three blocks and the "x" must fit in
    // the pipe's capacity; a larger item would block the write forever.
    const std::string item(3 * OUTPUT_BLOCK_SIZE, 'l');
    streams.writeOutput("x");
    streams.writeOutput(item);
    EXPECT_EQ(output.readAvailable(), "x" + item);
    streams.writeOutput("y");
    EXPECT_EQ(output.readAvailable(), "");
    streams.flushOutput();
    EXPECT_EQ(output.readAvailable(), "y");

    // Near a full block, an item of a few hundred bytes more goes out with what is held.
    const std::string nearlyABlock(OUTPUT_BLOCK_SIZE - 10, 'n');
    const std::string row(900, 'r');
    streams.writeOutput(nearlyABlock);
    EXPECT_EQ(output.readAvailable(), "");
    // The total is 890 bytes over a block, and no part of the row stays behind.
    streams.writeOutput(row);
    EXPECT_EQ(output.readAvailable(), nearlyABlock + row);

    PosixStandardStreams failing(-1, -1);
    // Output that goes out at once reports its error from writeOutput() itself, unlike held
    // output, whose error waits for the flush.
    EXPECT_EQ(failing.writeOutput(item), EBADF);
    EXPECT_EQ(failing.writeOutput(std::string(OUTPUT_BLOCK_SIZE, 'b')), EBADF)
        << "a full block goes out at once";
    EXPECT_EQ(failing.flushOutput(), 0) << "nothing held";
}

TEST(PosixStandardStreams, OutputIsHeldUntilFlushed) {
    Pipe output;
    PosixStandardStreams streams(STDIN_FILENO, output.ends[1]);
    streams.writeOutput("File not found");
    streams.writeOutput("\r\n");
    EXPECT_EQ(output.readAvailable(), "");
    streams.flushOutput();
    EXPECT_EQ(output.readAvailable(), "File not found\r\n");
    // A flush with nothing held must not send the earlier bytes again.
    streams.flushOutput();
    EXPECT_EQ(output.readAvailable(), "");
}

TEST(PosixStandardStreams, WhatIsStillHeldGoesOutWhenTheStreamsGoAway) {
    Pipe output;
    {
        // The inner scope destroys the streams before the pipe is read, so the destructor alone
        // has to send the text.
        PosixStandardStreams streams(STDIN_FILENO, output.ends[1]);
        streams.writeOutput("*Break*");
    }
    EXPECT_EQ(output.readAvailable(), "*Break*");
}

TEST(PosixStandardStreams, OnlyATerminalCountsAsTheConsole) {
    testing::PseudoTerminal pty;
    Pipe pipe;
    const PosixStandardStreams terminalBoth(pty.device(), pty.device());
    EXPECT_TRUE(terminalBoth.inputIsConsole());
    EXPECT_TRUE(terminalBoth.outputIsConsole());
    const PosixStandardStreams redirected(pipe.ends[0], pipe.ends[1]);
    EXPECT_FALSE(redirected.inputIsConsole());
    EXPECT_FALSE(redirected.outputIsConsole());
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Input and output are judged separately: here one is a terminal and the other is not.
    const PosixStandardStreams nullDevice(devNull, pty.device());
    EXPECT_FALSE(nullDevice.inputIsConsole());  // a character device, but not a terminal
    EXPECT_TRUE(nullDevice.outputIsConsole());
    ::close(devNull);
}

}  // namespace
}  // namespace wayp
