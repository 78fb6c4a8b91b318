#pragma once

#include <optional>

namespace wayp {

// Characters typed on a UTF-8 terminal as the code page 437 bytes the entry holds: the terminal
// sends é as two bytes, the entry keeps the one byte 0x82 whose glyph é is.
class Utf8Keys {
  public:
    // One byte from the terminal. An ASCII byte comes back at once; the last byte of a UTF-8
    // character gives the code page 437 byte of the same glyph. A character that code page 437
    // does not have, and a malformed sequence, give nothing: they are dropped whole.
    std::optional<unsigned char> feed(unsigned char byte);
    // Whether part of a character is held.
    bool pending() const { return missing_ > 0; }
    void reset() { missing_ = 0; }

  private:
    std::optional<unsigned char> startCharacter(unsigned char byte);

    char32_t codePoint_ = 0;
    int missing_ = 0;
    // The smallest code point the sequence's length may encode; below it the form is overlong.
    char32_t smallest_ = 0;
};

}  // namespace wayp
