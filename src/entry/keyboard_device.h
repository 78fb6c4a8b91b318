#pragma once

#include <functional>
#include <optional>

#include "channels/console_channel.h"
#include "fields/byte_source.h"
#include "keys/key.h"
#include "platform/standard_streams.h"

namespace wayp {

// The keyboard named as the data file (KYBD:), read as an entry is read: the bytes of standard
// input when it is redirected, one at a time; on the terminal the typed keys, each echoed on the
// screen as its glyph, Enter giving CR. On the terminal Ctrl-Z (or Ctrl-D) ends the data, and
// Ctrl-C ends the program as it does outside an entry.
class KeyboardDevice : public ByteSource {
  public:
    // Reads one key from the terminal in raw mode; empty when standard input is redirected.
    using TerminalKeyReader = std::function<Key()>;

    KeyboardDevice(StandardStreams& streams, ConsoleChannel& console, TerminalKeyReader terminalKey,
                   std::function<void()> interrupt);

    std::size_t read(char* buffer, std::size_t capacity) override;
    bool isCharacterDevice() const override { return true; }

  private:
    std::optional<unsigned char> nextTerminalByte();

    StandardStreams& streams_;
    ConsoleChannel& console_;
    TerminalKeyReader terminalKey_;
    std::function<void()> interrupt_;
    bool ended_ = false;
};

}  // namespace wayp
