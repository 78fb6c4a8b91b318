/*
 * Checks how FileSlot treats character devices, opened by host path or by a device name such as
 * COM1:. Host calls go through the fixture's `plan`, which records them and can put another file
 * in a device's place, so no real terminal or printer is needed. A table covers names refused for
 * their direction and host devices that do not open; the other tests read or write a device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "files/file_slot.h"
#include "files/file_slot_fixture.h"
#include "support/failure_of.h"

namespace wayp {
namespace {

using testing::failureOf;
using testing::FaultPlan;
using testing::FileCall;
using testing::FileSlotTest;
using testing::readAll;
using testing::readWholeFile;
using testing::writeWholeFile;

TEST_F(FileSlotTest, ACharacterDeviceAsTheDataFileSaysSo) {
    slot.openDataFile("/dev/null");
    EXPECT_TRUE(slot.isCharacterDevice());
    EXPECT_EQ(readAll(slot), "");
}

// A keyboard that gives its bytes in one read, then its end.
class KeyboardBytes : public ByteSource {
  public:
    // Bytes handed out are dropped from `bytes`, so what does not fit in `capacity` waits for the
    // next call. Once `bytes` is empty the count is 0, which marks the end.
    std::size_t read(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes.size());
        std::copy_n(bytes.begin(), count, buffer);
        bytes.erase(0, count);
        return count;
    }
    bool isCharacterDevice() const override { return true; }
    std::string bytes = "3\r\n";
};

TEST_F(FileSlotTest, KybdReadsFromTheKeyboardDevice) {
    KeyboardBytes keyboard;
    FileSlot withKeyboard(plan, &keyboard);
    withKeyboard.openDataFile("kybd:");
    EXPECT_TRUE(withKeyboard.isCharacterDevice());
    EXPECT_EQ(readAll(withKeyboard), "3\r\n");
    withKeyboard.closeFile();
    // The bytes came from `keyboard`: opening, reading and closing made no host call.
    EXPECT_EQ(plan.calls().size(), 0u);
    EXPECT_EQ(failureOf([&] { slot.openDataFile("KYBD:"); }), 68) << "no keyboard device";
}

struct DeviceCase {
    const char* name;
    bool result;  // as the result file, else as the data file
    // The host path the slot must try to open, or null where the name has to fail before any host
    // call.
    const char* hostDevice;
    // 54 where the device does not serve the asked direction, 68 where it is unavailable. KYBD: as
    // the result file gives 54 even though the slot has no keyboard.
    int failure;
};

constexpr DeviceCase DEVICES[] = {
    {"KYBD:", true, nullptr, 54},        {"SCRN:", false, nullptr, 54},
    {"CONS:", false, nullptr, 54},       {"LPT1:", false, nullptr, 54},
    {"LPT3:", false, nullptr, 54},       {"PIPE:", false, nullptr, 68},
    {"pipe:", true, nullptr, 68},        {"COM1:", false, "/dev/ttyS0", 68},
    {"COM2:", true, "/dev/ttyS1", 68},   {"CONS:", true, "/dev/tty", 68},
    {"LPT1:", true, "/dev/lp0", 68},     {"lpt2:", true, "/dev/lp1", 68},
    {"LPT3:9600", true, "/dev/lp2", 68},
};

TEST_F(FileSlotTest, DevicesServeTheirDirectionAndAHostDeviceThatWillNotOpenIsUnavailable) {
    for (const DeviceCase& c : DEVICES) {
        // A new plan for each row starts with no calls, so the failure set for the first open
        // meets this row's open.
        FaultPlan devices(real);
        // Whatever the host says about the device, it is unavailable.
        devices.fail(FileCall::Open, 1, EIO);
        FileSlot deviceSlot(devices, nullptr);
        const int code = failureOf([&] {
            c.result ? deviceSlot.createResultFile(c.name) : deviceSlot.openDataFile(c.name);
        });
        EXPECT_EQ(code, c.failure) << c.name;
        if (c.hostDevice != nullptr) {
            // A single call shows that the failed open is not tried again; the assertion also
            // guards the index below.
            ASSERT_EQ(devices.calls().size(), 1u) << c.name;
            EXPECT_EQ(devices.calls()[0].path, c.hostDevice) << c.name;
        } else {
            EXPECT_EQ(devices.calls().size(), 0u) << c.name;
        }
    }
}

// The terminal named as CONS: is shown glyphs, never the raw bytes, and keeps its line ends.
TEST_F(FileSlotTest, TheConsoleDeviceIsWrittenInTheTerminalsGlyphs) {
    writeWholeFile(dir / "tty", "");
    plan.substitute("/dev/tty", dir / "tty");
    FileSlot utf8Slot{plan, nullptr, StreamGlyphs::Utf8};
    utf8Slot.createResultFile("CONS:");
    // 0xC4 becomes U+2500 and 0xAE becomes U+00AB, both written as UTF-8, while the CR and LF that
    // follow go out unchanged.
    utf8Slot.writeText("\xC4\xAE");
    utf8Slot.writeText(utf8Slot.lineEnd());
    utf8Slot.closeFile();
    EXPECT_EQ(readWholeFile(dir / "tty"), "\u2500\u00AB\r\n");
}

TEST_F(FileSlotTest, NamedDevicesAreWrittenWithTheirLineEnd) {
    plan.substitute("/dev/ttyS0", "/dev/null");
    plan.substitute("/dev/lp0", "/dev/null");
    slot.createResultFile("com1:");
    EXPECT_TRUE(slot.isCharacterDevice());
    EXPECT_EQ(slot.lineEnd(), "\r");
    slot.writeText("a\x1A");
    // Two bytes are given and one is written: the 0x1A does not go to the device.
    EXPECT_EQ(plan.writeSizes(), std::vector<std::size_t>({1}));
    slot.closeFile();
    slot.createResultFile("LPT1:");
    EXPECT_EQ(slot.lineEnd(), "\r\n");
    slot.closeFile();
    slot.createResultFile("SCRN:");
    EXPECT_TRUE(slot.writesToScreen());
    slot.writeText("shown by the console channel only");
    slot.closeFile();
    // Counted over all three devices: the one write is the `a` for COM1:, so the SCRN: text made
    // no host write.
    EXPECT_EQ(plan.count(FileCall::Write), 1);
    EXPECT_EQ(plan.count(FileCall::Truncate), 0);
}

}  // namespace
}  // namespace wayp
