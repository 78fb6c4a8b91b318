/*
 * Makes one key of each input byte, with no decoding of sequences between.
 */
#include "keys/stream_key_source.h"

namespace wayp {

Key StreamKeySource::readKey() {
    const auto byte = streams_.readInputByte();
    if (!byte) {
        return Key::named(KeyCode::EndOfInput);
    }
    return Key::ofByte(*byte);
}

}  // namespace wayp
