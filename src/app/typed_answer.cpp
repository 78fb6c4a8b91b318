#include "app/typed_answer.h"

#include <utility>

namespace wayp {
namespace {

constexpr unsigned char ENTER_BYTE = 0x0D;
// The byte that stands for a character code page 437 does not have.
constexpr unsigned char UNSHOWN_CHARACTER = 0xFE;

}  // namespace

TypedAnswer::TypedAnswer(std::string answer, bool utf8) : answer_(std::move(answer)), utf8_(utf8) {}

Key TypedAnswer::readKey() {
    while (next_ < answer_.size()) {
        const auto byte = static_cast<unsigned char>(answer_[next_]);
        if (!utf8_) {
            ++next_;
            return Key::ofByte(byte);
        }
        if (characters_.pending() && (byte & 0xC0) != 0x80) {
            characters_.reset();  // a character cut short; this byte starts the next one
            return Key::ofByte(UNSHOWN_CHARACTER);
        }
        ++next_;
        if (const auto cp437 = characters_.feed(byte)) {
            return Key::ofByte(*cp437);
        }
        if (!characters_.pending()) {
            return Key::ofByte(UNSHOWN_CHARACTER);
        }
    }
    if (characters_.pending()) {
        characters_.reset();  // the name ends inside a character
        return Key::ofByte(UNSHOWN_CHARACTER);
    }
    if (!entered_) {
        entered_ = true;
        return Key::ofByte(ENTER_BYTE);
    }
    return Key::named(KeyCode::EndOfInput);
}

}  // namespace wayp
