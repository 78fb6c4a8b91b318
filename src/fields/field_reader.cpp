#include "fields/field_reader.h"

#include <algorithm>

#include "failure/run_error.h"
#include "fields/entry_field.h"
#include "numbers/number_parser.h"

namespace wayp {

FieldReader::FieldReader(ByteSource& source)
    : source_(source), characterDevice_(source.isCharacterDevice()), buffer_(FIELD_BUFFER_SIZE) {}

std::string FieldReader::readTextField() {
    std::string text;
    if (startField() == '"') {
        // Quoted text is the field as it stands: its blanks and commas are part of it.
        collectQuoted(text);
        finishField();
        return text;
    }
    pushBack();
    collectUnquoted(FieldKind::Text, text);
    return fieldText(text);
}

float FieldReader::readSingleField() {
    return parseSingle(collectNumber());
}

std::int16_t FieldReader::readIntegerField() {
    return parseInteger(collectNumber());
}

unsigned char FieldReader::startField() {
    std::optional<unsigned char> byte = nextByte();
    while (byte && *byte == ' ') {
        byte = nextByte();
    }
    if (!byte) {
        throw RunError(FailureCode::InputPastEndOfFile);
    }
    return *byte;
}

std::string FieldReader::collectNumber() {
    startField();
    pushBack();
    std::string text;
    collectUnquoted(FieldKind::Number, text);
    return text;
}

void FieldReader::collectQuoted(std::string& text) {
    // Data that ends before the closing quote leaves the text read so far as the field.
    while (const std::optional<unsigned char> byte = nextByte()) {
        if (*byte == '"') {
            return;
        }
        if (*byte != 0) {
            text.push_back(static_cast<char>(*byte));
        }
    }
}

void FieldReader::collectUnquoted(FieldKind kind, std::string& text) {
    // An LF alone does not end a field, and a CR straight after LFs is dropped with them, so
    // a line ended by LF CR runs on into the next one.
    bool afterLineFeed = false;
    while (const std::optional<unsigned char> byte = nextByte()) {
        const unsigned char c = *byte;
        if (c == ',') {
            return;
        }
        if (c == '\r') {
            if (afterLineFeed) {
                afterLineFeed = false;
                continue;
            }
            finishLineEnd();
            return;
        }
        if (c == ' ' && kind == FieldKind::Number) {
            finishField();
            return;
        }
        afterLineFeed = c == '\n';
        if (c == '\n') {
            // The number rules pass over LFs; a text field drops them.
            if (kind == FieldKind::Number) {
                text.push_back('\n');
            }
        } else if (c != 0) {
            text.push_back(static_cast<char>(c));
        }
    }
}

void FieldReader::finishField() {
    std::optional<unsigned char> byte = nextByte();
    while (byte && *byte == ' ') {
        byte = nextByte();
    }
    if (!byte || *byte == ',') {
        return;
    }
    if (*byte == '\r') {
        finishLineEnd();
        return;
    }
    pushBack();
}

void FieldReader::finishLineEnd() {
    // A device such as a keyboard or a serial line may have nothing more to give yet: the CR
    // alone ends the field there, and an LF after it is passed over by the next read.
    if (characterDevice_) {
        lineFeedMayFollow_ = true;
        return;
    }
    const std::optional<unsigned char> byte = nextByte();
    if (byte && *byte != '\n') {
        pushBack();
    }
}

std::optional<unsigned char> FieldReader::nextByte() {
    if (lineFeedMayFollow_) {
        lineFeedMayFollow_ = false;
        const std::optional<unsigned char> byte = nextByte();
        if (byte && *byte == '\n') {
            return nextByte();
        }
        return byte;
    }
    if (ended_) {
        return std::nullopt;
    }
    if (position_ == length_) {
        position_ = 0;
        length_ = std::min(source_.read(buffer_.data(), buffer_.size()), buffer_.size());
        if (length_ == 0) {
            ended_ = true;
            return std::nullopt;
        }
    }
    const auto byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == END_OF_DATA_BYTE && !characterDevice_) {
        ended_ = true;  // left unread, so the end is met again and nothing after it is read
        return std::nullopt;
    }
    ++position_;
    return byte;
}

}  // namespace wayp
