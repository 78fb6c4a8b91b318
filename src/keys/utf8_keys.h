#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace wayp {

// What code page 437 byte a character typed on a UTF-8 terminal enters.
struct TypedByte {
    unsigned char byte = 0;
    // The character has no glyph in code page 437 (or was not well-formed UTF-8): it is
    // entered as UNSHOWABLE_BYTE, and the bell should sound.
    bool unshowable = false;

    friend constexpr bool operator==(const TypedByte&, const TypedByte&) = default;
};

// Stands for a typed character that code page 437 cannot show, so that it is never dropped
// silently; the name check refuses it.
inline constexpr unsigned char UNSHOWABLE_BYTE = 0xFE;

// Characters typed on a UTF-8 terminal as the code page 437 bytes the entry holds: the terminal
// sends é as two bytes, the entry keeps the one byte 0x82 whose glyph é is.
class Utf8Keys {
  public:
    // One byte from the terminal. An ASCII byte comes out at once; the last byte of a UTF-8
    // character gives the code page 437 byte of the same glyph. A character that code page 437
    // does not have (a combining mark, an emoji, a wide character), and every malformed
    // sequence, give one UNSHOWABLE_BYTE each.
    void feed(unsigned char byte);
    // The oldest byte given and not yet taken.
    std::optional<TypedByte> take();
    // Whether part of a character is held.
    bool pending() const { return missing_ > 0; }
    // Forgets the part of a character held and the bytes not taken.
    void reset();

  private:
    void startCharacter(unsigned char byte);
    void give(unsigned char byte, bool unshowable);

    char32_t codePoint_ = 0;
    int missing_ = 0;
    // The smallest code point the sequence's length may encode; below it the form is overlong.
    char32_t smallest_ = 0;
    // One byte can give two: the cut-short character before it, and itself.
    std::array<TypedByte, 2> given_{};
    std::size_t givenCount_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace wayp
