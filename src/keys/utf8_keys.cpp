#include "keys/utf8_keys.h"

#include "channels/cp437.h"

namespace wayp {
namespace {

// The byte above 0x7F whose glyph is `codePoint`; only those: a glyph of a control byte (the
// smiling face of 0x01) typed as UTF-8 must not become a control key.
std::optional<unsigned char> cp437ByteOf(char32_t codePoint) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (cp437Glyph(static_cast<unsigned char>(byte)) == codePoint) {
            return static_cast<unsigned char>(byte);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<unsigned char> Utf8Keys::feed(unsigned char byte) {
    if (missing_ == 0) {
        return startCharacter(byte);
    }
    if ((byte & 0xC0) != 0x80) {
        // The character was cut short: it is dropped, and this byte starts afresh.
        missing_ = 0;
        return startCharacter(byte);
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) {
        return std::nullopt;
    }
    if (codePoint_ < smallest_ || codePoint_ > 0x10FFFF) {
        return std::nullopt;
    }
    return cp437ByteOf(codePoint_);
}

std::optional<unsigned char> Utf8Keys::startCharacter(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        codePoint_ = byte & 0x1F;
        missing_ = 1;
        smallest_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        codePoint_ = byte & 0x0F;
        missing_ = 2;
        smallest_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        codePoint_ = byte & 0x07;
        missing_ = 3;
        smallest_ = 0x10000;
    }
    // A stray continuation byte or an invalid lead byte gives nothing.
    return std::nullopt;
}

}  // namespace wayp
