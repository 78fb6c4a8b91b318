#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/console_setup.h"
#include "app/run_driver.h"
#include "channels/console_channel.h"
#include "entry/keyboard_device.h"
#include "keys/key_source.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace wayp {

// The keys of a run: the terminal's, read raw while a name is edited or a key awaited, or
// standard input's byte by byte; and the names given beforehand, typed with them.
class Keyboard {
  public:
    // `windowEvent` is called when a resize or a continue interrupts the wait for a key.
    Keyboard(const Terminal& terminal, const ConsoleSetup& setup, StandardStreams& streams,
             ConsoleChannel& console, std::function<void()> windowEvent);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // One line typed with the keys.
    std::string editLine();
    // The editing of the two names: each name given is typed first, as if with the keys, and
    // an answer refused is asked for again from the keys.
    NameEditing nameEditing(const std::vector<std::string>& givenNames);
    // A key read raw from the terminal, for the keyboard device; empty without a terminal.
    KeyboardDevice::TerminalKeyReader terminalKeyReader();
    // Drops the keys typed ahead and waits for one key.
    void awaitKey();

  private:
    std::string editLineWith(KeySource& keys);
    LineEditing answerFirst(std::string answer);

    ConsoleChannel& console_;
    ConsoleSetup setup_;
    // Without a controlling terminal, a terminal on standard input is still the keyboard.
    std::optional<Terminal> inputTerminal_;
    const Terminal* terminal_;
    std::unique_ptr<KeySource> keys_;
};

}  // namespace wayp
