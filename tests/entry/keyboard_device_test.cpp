/*
 * Feeds KeyboardDevice from its two kinds of source, a redirected stream and a function that
 * yields typed keys, and checks the bytes its reads return. Redirected bytes come through
 * unchanged, while typed keys are filtered and echoed on the console. A count of zero marks the
 * end in both cases, and Ctrl-C is reported through the callback given last.
 */
#include "entry/keyboard_device.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "support/failure_of.h"
#include "support/fake_screen.h"
#include "support/recording_streams.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::RecordingStreams;

// Everything the device gives until its end.
std::string readAll(KeyboardDevice& device) {
    std::string data;
    char buffer[16];
    // A count of zero ends the loop, so the result is the same however many bytes a single read
    // gives.
    while (const std::size_t count = device.read(buffer, sizeof(buffer))) {
        data.append(buffer, count);
    }
    return data;
}

TEST(KeyboardDevice, RedirectedInputIsPassedOnByteByByteUntilItsEnd) {
    FakeScreen screen;
    // The literal is split because a hex escape takes in all hex digits that follow it. The 7
    // behind 0x1A shows that this byte does not end redirected data, as a typed Ctrl-Z does.
    RecordingStreams streams(
        "5,6\r\n\x1A"
        "7");
    ConsoleChannel console(screen, nullptr);
    KeyboardDevice device(streams, console, {}, [] {});
    char buffer[16];
    EXPECT_EQ(device.read(buffer, sizeof(buffer)), 1u);
    EXPECT_EQ(buffer[0], '5');
    EXPECT_EQ(readAll(device),
              ",6\r\n\x1A"
              "7");
    EXPECT_EQ(device.read(buffer, sizeof(buffer)), 0u);
    EXPECT_TRUE(device.isCharacterDevice());
}

TEST(KeyboardDevice, AFailingReadIsADeviceError) {
    FakeScreen screen;
    RecordingStreams streams("12");
    streams.failAtEnd();
    ConsoleChannel console(screen, nullptr);
    KeyboardDevice device(streams, console, {}, [] {});
    EXPECT_EQ(testing::failureOf([&] { readAll(device); }), 57);
}

TEST(KeyboardDevice, TypedKeysAreEchoedAndCtrlZEndsTheData) {
    FakeScreen screen(20, 5);
    RecordingStreams streams;
    ConsoleChannel console(screen, nullptr);
    std::deque<Key> keys = {Key::ofByte('4'),       Key::named(KeyCode::Left),
                            Key::ofByte('x', 2),    Key::ofByte(ctrl('M')),
                            Key::ofByte(ctrl('A')), Key::ofByte(ctrl('Z'))};
    int interrupts = 0;
    KeyboardDevice device(
        streams, console,
        [&keys] {
            const Key key = keys.front();
            keys.pop_front();
            return key;
        },
        [&interrupts] { ++interrupts; });
    // Keys without a byte of their own, and Alt with a key, are no data.
    EXPECT_EQ(readAll(device), "4\r\x01");
    EXPECT_EQ(screen.trimmedRow(1), "4");
    EXPECT_EQ(screen.trimmedRow(2), "\x01");
    // Two line ends lead to row 3: Enter leaves row 1, and Ctrl-Z leaves row 2 as it ends the
    // data.
    EXPECT_EQ(console.cursorRow(), 3);
    EXPECT_EQ(interrupts, 0);
}

TEST(KeyboardDevice, CtrlCOnTheTerminalInterrupts) {
    FakeScreen screen;
    RecordingStreams streams;
    ConsoleChannel console(screen, nullptr);
    int interrupts = 0;
    KeyboardDevice device(
        streams, console, [] { return Key::ofByte(ctrl('C')); }, [&interrupts] { ++interrupts; });
    char buffer[4];
    // The callback only counts and returns, so the read has to end by itself, without data.
    EXPECT_EQ(device.read(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(interrupts, 1);
}

}  // namespace
}  // namespace wayp
