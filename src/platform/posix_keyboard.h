#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "keys/key_decoder.h"
#include "keys/key_source.h"
#include "keys/utf8_keys.h"

namespace wayp {

// The keys of a terminal: its bytes read in blocks and decoded, with poll() timing the wait
// that tells a lone Esc from the start of a sequence. Raw mode is the caller's business; the
// keyboard only reads.
class PosixKeyboard : public KeySource {
  public:
    // `eraseByte`: the terminal's erase character (termios VERASE). `decodeSequences` false:
    // each byte is a key. Every terminal gets its keys decoded, one that calls itself dumb
    // too: its emulator still sends sequences for the cursor keys. `utf8`: the
    // terminal sends UTF-8, and a typed character arrives as its code page 437 byte.
    // `windowEvent`: called when a signal interrupts the wait for a key (a resize, a continue),
    // so that the screen is set right before the next key comes.
    PosixKeyboard(int fd, unsigned char eraseByte, bool decodeSequences, bool utf8 = false,
                  std::function<void()> windowEvent = {});

    // The end of input, and an error such as EIO when the terminal has gone, give EndOfInput
    // (after any Esc still pending), from then on. A signal that interrupts the wait between
    // two keys gives WindowChanged, once `windowEvent` has been called.
    Key readKey() override;
    void discardTypeahead() override;

  private:
    enum class Wait { Ready, TimedOut, Interrupted, Failed };

    Wait waitForInput(int timeoutMs);
    void fillBuffer();
    void end();

    int fd_;
    KeyDecoder decoder_;
    bool utf8_;
    Utf8Keys characters_;
    std::function<void()> windowEvent_;
    std::array<unsigned char, 64> buffer_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

}  // namespace wayp
