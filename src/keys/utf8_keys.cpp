#include "keys/utf8_keys.h"

#include "text/cp437.h"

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

bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

}  // namespace

void Utf8Keys::feed(unsigned char byte) {
    if (missing_ == 0) {
        startCharacter(byte);
        return;
    }
    if ((byte & 0xC0) != 0x80) {
        // The character was cut short; this byte starts afresh.
        missing_ = 0;
        give(UNSHOWABLE_BYTE, true);
        startCharacter(byte);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) {
        return;
    }
    const bool wellFormed =
        codePoint_ >= smallest_ && codePoint_ <= 0x10FFFF && !isSurrogate(codePoint_);
    const std::optional<unsigned char> cp437 = wellFormed ? cp437ByteOf(codePoint_) : std::nullopt;
    give(cp437.value_or(UNSHOWABLE_BYTE), !cp437);
}

void Utf8Keys::startCharacter(unsigned char byte) {
    if (byte < 0x80) {
        give(byte, false);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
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
    } else {
        // A stray continuation byte or an invalid lead byte.
        give(UNSHOWABLE_BYTE, true);
    }
}

void Utf8Keys::give(unsigned char byte, bool unshowable) {
    if (taken_ == givenCount_) {
        taken_ = 0;
        givenCount_ = 0;
    }
    given_[givenCount_++] = {byte, unshowable};
}

std::optional<TypedByte> Utf8Keys::take() {
    if (taken_ == givenCount_) {
        return std::nullopt;
    }
    return given_[taken_++];
}

void Utf8Keys::reset() {
    missing_ = 0;
    givenCount_ = 0;
    taken_ = 0;
}

}  // namespace wayp
