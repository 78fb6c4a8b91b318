#include "keys/key_decoder.h"

#include <string_view>

#include "keys/key_sequences.h"

namespace wayp {

namespace {

constexpr unsigned char CSI_INTRODUCER = '[';
constexpr unsigned char SS3_INTRODUCER = 'O';

}  // namespace

KeyDecoder::KeyDecoder(unsigned char eraseByte, bool decodeSequences)
    : eraseByte_(eraseByte), decodeSequences_(decodeSequences) {}

void KeyDecoder::feed(unsigned char byte) {
    switch (state_) {
        case State::Ground:
            ground(byte);
            break;
        case State::Escape:
            escape(byte);
            break;
        case State::EscapeEscape:
            escapeEscape(byte);
            break;
        case State::Csi:
        case State::Ss3:
            sequence(byte);
            break;
        case State::LinuxFunction:
            linuxFunction(byte);
            break;
        case State::Swallow:
            swallow(byte);
            break;
    }
}

void KeyDecoder::timeout() {
    switch (state_) {
        case State::Ground:
            return;
        case State::Escape:
            emit(Key::ofByte(ESCAPE_BYTE));
            break;
        case State::EscapeEscape:
            emit(Key::ofByte(ESCAPE_BYTE));
            emit(Key::ofByte(ESCAPE_BYTE));
            break;
        case State::Csi:
        case State::Ss3:
            if (bareIntroducer()) {
                commitIntroducer();
            } else {
                emit(Key::named(KeyCode::Unknown));
            }
            break;
        case State::LinuxFunction:
        case State::Swallow:
            emit(Key::named(KeyCode::Unknown));
            break;
    }
    state_ = State::Ground;
}

std::optional<Key> KeyDecoder::take() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::reset() {
    state_ = State::Ground;
    alt_ = false;
    keys_.clear();
}

void KeyDecoder::ground(unsigned char byte) {
    if (decodeSequences_ && byte == ESCAPE_BYTE) {
        state_ = State::Escape;
        alt_ = false;
        return;
    }
    emit(Key::ofByte(byte == eraseByte_ ? BACKSPACE_BYTE : byte));
}

void KeyDecoder::escape(unsigned char byte) {
    if (byte == CSI_INTRODUCER || byte == SS3_INTRODUCER) {
        startSequence(byte);
        return;
    }
    if (byte == ESCAPE_BYTE) {
        state_ = State::EscapeEscape;
        return;
    }
    // ESC and any other key is Alt with that key, control keys included, so that the
    // byte is never lost to a misread.
    state_ = State::Ground;
    emit(Key::ofByte(byte == eraseByte_ ? BACKSPACE_BYTE : byte, MODIFIER_ALT));
}

void KeyDecoder::escapeEscape(unsigned char byte) {
    // rxvt sends Alt with a cursor key as ESC and the key's sequence; otherwise the first
    // ESC was the Esc key and the second starts afresh.
    if (byte == CSI_INTRODUCER || byte == SS3_INTRODUCER) {
        startSequence(byte);
        alt_ = true;
        return;
    }
    emit(Key::ofByte(ESCAPE_BYTE));
    if (byte == ESCAPE_BYTE) {
        return;
    }
    state_ = State::Escape;
    escape(byte);
}

void KeyDecoder::startSequence(unsigned char introducer) {
    state_ = introducer == CSI_INTRODUCER ? State::Csi : State::Ss3;
    introducer_ = introducer;
    alt_ = false;
    parameterLength_ = 0;
    intermediate_ = false;
}

bool KeyDecoder::bareIntroducer() const {
    return (state_ == State::Csi || state_ == State::Ss3) && parameterLength_ == 0 &&
           !intermediate_;
}

void KeyDecoder::sequence(unsigned char byte) {
    if (state_ == State::Csi && bareIntroducer() && byte == '[') {
        state_ = State::LinuxFunction;
        return;
    }
    if (isParameter(byte)) {
        // A parameter after an intermediate breaks the form; an overlong one may never end.
        // Both are swallowed up to their final byte.
        if (intermediate_ || parameterLength_ == PARAMETER_LIMIT) {
            state_ = State::Swallow;
            return;
        }
        parameters_[parameterLength_++] = static_cast<char>(byte);
        return;
    }
    // rxvt ends Shift with the cursor keys in '$', which the standard form counts as an
    // intermediate byte.
    if (byte == '$' && state_ == State::Csi && parameterLength_ > 0 && !intermediate_) {
        finishSequence(byte);
        return;
    }
    if (isIntermediate(byte)) {
        intermediate_ = true;
        return;
    }
    if (isFinal(byte)) {
        finishSequence(byte);
        return;
    }
    abandon(byte);
}

void KeyDecoder::finishSequence(unsigned char finalByte) {
    const bool csi = state_ == State::Csi;
    state_ = State::Ground;
    std::optional<Key> key;
    if (!intermediate_) {
        key =
            decodeSequence(csi, std::string_view(parameters_.data(), parameterLength_), finalByte);
    }
    if (!key) {
        emit(Key::named(KeyCode::Unknown));
        return;
    }
    emit(alt_ ? withModifiers(*key, MODIFIER_ALT) : *key);
}

void KeyDecoder::linuxFunction(unsigned char byte) {
    if (byte >= 'A' && byte <= 'E') {
        state_ = State::Ground;
        const Key key = Key::named(functionKey(byte - 'A' + 1));
        emit(alt_ ? withModifiers(key, MODIFIER_ALT) : key);
        return;
    }
    if (isFinal(byte)) {
        state_ = State::Ground;
        emit(Key::named(KeyCode::Unknown));
        return;
    }
    if (isParameter(byte) || isIntermediate(byte)) {
        state_ = State::Swallow;
        return;
    }
    abandon(byte);
}

void KeyDecoder::swallow(unsigned char byte) {
    if (isFinal(byte)) {
        state_ = State::Ground;
        emit(Key::named(KeyCode::Unknown));
        return;
    }
    if (isParameter(byte) || isIntermediate(byte)) {
        return;
    }
    abandon(byte);
}

void KeyDecoder::abandon(unsigned char byte) {
    // A byte that cannot belong to a sequence ends it: a control key pressed in the middle
    // (Enter, Ctrl-C, another ESC) must still count. Bare "ESC [" or "ESC O" was Alt with
    // that character.
    if (bareIntroducer()) {
        commitIntroducer();
    } else {
        emit(Key::named(KeyCode::Unknown));
    }
    state_ = State::Ground;
    ground(byte);
}

void KeyDecoder::commitIntroducer() {
    if (alt_) {
        emit(Key::ofByte(ESCAPE_BYTE));
    }
    emit(Key::ofByte(introducer_, MODIFIER_ALT));
}

void KeyDecoder::feedUnshowable(unsigned char byte) {
    const std::size_t before = keys_.size();
    feed(byte);
    if (keys_.size() > before && keys_.back().code == KeyCode::Byte && keys_.back().byte == byte) {
        keys_.back().unshowable = true;
    }
}

void KeyDecoder::emit(Key key) {
    keys_.push_back(key);
}

}  // namespace wayp
