#include "entry/keyboard_device.h"

#include <string>
#include <utility>

#include "failure/run_error.h"

namespace wayp {
KeyboardDevice::KeyboardDevice(StandardStreams& streams, ConsoleChannel& console,
                               TerminalKeyReader terminalKey, std::function<void()> interrupt)
    : streams_(streams),
      console_(console),
      terminalKey_(std::move(terminalKey)),
      interrupt_(std::move(interrupt)) {}

std::size_t KeyboardDevice::read(char* buffer, std::size_t capacity) {
    if (ended_ || capacity == 0) {
        return 0;
    }
    // One byte at a time, so that a line typed or piped in is taken as soon as it arrives.
    const std::optional<unsigned char> byte =
        terminalKey_ ? nextTerminalByte() : streams_.readInputByte();
    if (!byte) {
        // A device whose reading fails is a device error, not the end of the data.
        if (!terminalKey_ && streams_.inputFailed()) {
            throw RunError(FailureCode::DeviceIoError);
        }
        ended_ = true;
        return 0;
    }
    buffer[0] = static_cast<char>(*byte);
    return 1;
}

std::optional<unsigned char> KeyboardDevice::nextTerminalByte() {
    for (;;) {
        const Key key = terminalKey_();
        if (key.code == KeyCode::EndOfInput || key.isByte(ctrl('Z')) || key.isByte(ctrl('D'))) {
            console_.advanceLine();
            console_.present();
            return std::nullopt;
        }
        if (key.code == KeyCode::Break || key.isByte(ctrl('C'))) {
            interrupt_();
            return std::nullopt;
        }
        // Keys without a byte of their own carry no data.
        if (key.code != KeyCode::Byte || key.modifiers != 0) {
            continue;
        }
        if (key.byte == ctrl('M')) {
            console_.advanceLine();
        } else {
            console_.showOnScreen(std::string(1, static_cast<char>(key.byte)));
        }
        console_.present();
        return key.byte;
    }
}

}  // namespace wayp
