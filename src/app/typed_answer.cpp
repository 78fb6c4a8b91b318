/*
 * Replays a name as key presses: UTF-8 bytes pass through a decoder until it yields a character,
 * while other bytes become keys directly.
 */
#include "app/typed_answer.h"

#include <utility>

namespace wayp {
TypedAnswer::TypedAnswer(std::string answer, bool utf8) : answer_(std::move(answer)), utf8_(utf8) {}

Key TypedAnswer::readKey() {
    for (;;) {
        // Decoded characters go out before another byte is read, so none is left behind when the
        // name ends.
        if (const auto typed = characters_.take()) {
            Key key = Key::ofByte(typed->byte);
            key.unshowable = typed->unshowable;
            return key;
        }
        if (next_ == answer_.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(answer_[next_++]);
        if (!utf8_) {
            return Key::ofByte(byte);
        }
        characters_.feed(byte);
    }
    if (characters_.pending()) {
        characters_.reset();  // the name ends inside a character
        Key key = Key::ofByte(UNSHOWABLE_BYTE);
        key.unshowable = true;
        return key;
    }
    // Enter is given once; later calls fall through to EndOfInput.
    if (!entered_) {
        entered_ = true;
        return Key::ofByte(ctrl('M'));
    }
    return Key::named(KeyCode::EndOfInput);
}

}  // namespace wayp
