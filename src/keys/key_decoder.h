#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>

#include "keys/key.h"

namespace wayp {

// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
inline constexpr int ESCAPE_TIMEOUT_MS = 50;

// Turns the bytes a terminal sends into keys, one byte at a time, without any I/O or clock.
// It reads the xterm and VT220 forms: CSI sequences (ESC [, parameter bytes 0x30-0x3F,
// intermediate bytes 0x20-0x2F, a final byte 0x40-0x7E) with the modifier forms CSI 1;m X and
// CSI n;m ~, SS3 sequences (ESC O and one byte), the rxvt and Linux console variants, and ESC
// followed by a key as Alt with that key. A sequence it does not know comes out as one
// Unknown key, never as typed text.
//
// After an ESC, and in the middle of a sequence, it is pending: the caller that sees no byte
// arrive within ESCAPE_TIMEOUT_MS calls timeout(), which commits what is pending (a lone Esc,
// Alt with '[' or 'O', or an Unknown key for a sequence cut short).
class KeyDecoder {
  public:
    // `eraseByte`: the terminal's erase character, which comes out as Backspace (pass 0x7F
    // when the terminal has none). `decodeSequences` false: every byte is a key of its own,
    // ESC included, for terminals that cannot send sequences.
    explicit KeyDecoder(unsigned char eraseByte = 0x7F, bool decodeSequences = true);

    void feed(unsigned char byte);
    // A typed character that the entry cannot hold as itself, given as `byte`: decoded as
    // that byte, and the key it gives is marked unshowable.
    void feedUnshowable(unsigned char byte);
    void timeout();
    // Whether bytes are held that wait for more bytes or for timeout().
    bool pending() const { return state_ != State::Ground; }
    // The oldest key decoded and not yet taken.
    std::optional<Key> take();
    // Forgets held bytes and keys not taken, as when typeahead is discarded.
    void reset();

    // The longest parameter string kept; a longer one makes the sequence Unknown, and the
    // bytes up to its final byte are swallowed with it.
    static constexpr std::size_t PARAMETER_LIMIT = 16;

  private:
    enum class State { Ground, Escape, EscapeEscape, Csi, Ss3, LinuxFunction, Swallow };

    void ground(unsigned char byte);
    void escape(unsigned char byte);
    void escapeEscape(unsigned char byte);
    void startSequence(unsigned char introducer);
    void sequence(unsigned char byte);
    void linuxFunction(unsigned char byte);
    void swallow(unsigned char byte);
    void finishSequence(unsigned char finalByte);
    void abandon(unsigned char byte);
    void commitIntroducer();
    bool bareIntroducer() const;
    void emit(Key key);

    unsigned char eraseByte_;
    bool decodeSequences_;
    State state_ = State::Ground;
    // An ESC came before this sequence: the key it gives is held with Alt.
    bool alt_ = false;
    unsigned char introducer_ = 0;
    std::array<char, PARAMETER_LIMIT> parameters_{};
    std::size_t parameterLength_ = 0;
    bool intermediate_ = false;
    std::deque<Key> keys_;
};

}  // namespace wayp
