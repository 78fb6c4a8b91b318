/*
 * Decodes one UTF-8 character by taking its length from the lead byte, folding in the continuation
 * bytes six bits at a time and checking the result; `code` is set only on success.
 */
#include "text/utf8.h"

namespace wayp {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view rest, char32_t& code) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (rest.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(rest[i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        // C3 A9 gives 3 from its lead byte, then (3 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 where two-byte forms start, so it is refused.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    code = value;
    return length;
}

}  // namespace wayp
