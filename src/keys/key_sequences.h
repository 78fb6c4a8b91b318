#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/key.h"

namespace wayp {

// The byte classes of an escape sequence: parameters, intermediates and the final byte.
constexpr bool isParameter(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
constexpr bool isIntermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
constexpr bool isFinal(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// The key a complete CSI (`csi`) or SS3 sequence names, from its parameter bytes and final
// byte, in every form the decoder knows: xterm, VT220, rxvt, tmux, screen, the Linux console.
// None for a sequence that names no key.
std::optional<Key> decodeSequence(bool csi, std::string_view parameters, unsigned char finalByte);

// The key with the modifiers `held` added to its own.
Key withModifiers(Key key, std::uint8_t held);

}  // namespace wayp
