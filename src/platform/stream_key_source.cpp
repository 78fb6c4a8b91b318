#include "platform/stream_key_source.h"

#include "failure/run_error.h"

namespace wayp {

Key StreamKeySource::readKey() {
    const auto byte = streams_.readInputByte();
    if (byte) {
        return Key::ofByte(*byte);
    }
    // A read that fails is a device error, as on the keyboard device; only the end is the end.
    if (streams_.inputFailed()) {
        throw RunError(FailureCode::DeviceIoError);
    }
    return Key::named(KeyCode::EndOfInput);
}

}  // namespace wayp
