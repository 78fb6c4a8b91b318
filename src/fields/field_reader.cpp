#include "fields/field_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "failure/run_error.h"
#include "fields/byte_scan.h"
#include "fields/field_blanks.h"
#include "numbers/number_parser.h"
#include "numbers/short_number.h"

namespace wayp {
namespace {

// Bytes that collecting a number field takes as they come; every other byte has a rule. A
// table, so that a byte costs one look-up.
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
    std::array<bool, 256> plain{};
    plain.fill(true);
    for (const char stop : {',', '\r', '\n', '\0', FIELD_BLANK}) {
        plain[static_cast<unsigned char>(stop)] = false;
    }
    plain[END_OF_DATA_BYTE] = false;
    return plain;
}();

bool isPlain(char c) {
    return PLAIN_BYTES[static_cast<unsigned char>(c)];
}

// Text a field collects, NUL bytes dropped.
void keepBytes(std::string* kept, std::string_view bytes) {
    if (kept == nullptr) {
        return;
    }
    for (const char c : bytes) {
        if (c != '\0') {
            kept->push_back(c);
        }
    }
}

}  // namespace

// A number field's bytes go straight to the number scanner: nothing of them is kept.
class FieldReader::NumberSink {
  public:
    void push_back(char c) { scanner_.take(c); }
    void append(std::string_view bytes) { scanner_.take(bytes); }
    double value() const { return scanner_.value(); }

  private:
    NumberScanner scanner_;
};

FieldReader::FieldReader(ByteSource& source)
    : source_(source), characterDevice_(source.isCharacterDevice()) {
    std::memset(buffer_.data(), STOP_BYTE, STOP_BYTES);
}

void FieldReader::skipTextField() {
    if (startField() == '"') {
        skipQuoted(nullptr);
        finishField();
        return;
    }
    pushBack();
    skipUnquotedText(nullptr);
}

void FieldReader::readTextField(std::string& collected) {
    collected.clear();
    if (startField() == '"') {
        skipQuoted(&collected);
        finishField();
        return;
    }
    pushBack();
    skipUnquotedText(&collected);
}

void FieldReader::readNumberText(std::string& text) {
    text.clear();
    collectNumber(text);
}

double FieldReader::readNumber() {
    NumberSink text;
    collectNumber(text);
    return text.value();
}

unsigned char FieldReader::startField() {
    skipBlanks();
    const std::optional<unsigned char> byte = nextByte();
    if (!byte) {
        throw RunError(FailureCode::InputPastEndOfFile);
    }
    return *byte;
}

template <class Sink>
void FieldReader::collectNumber(Sink& text) {
    // Most number fields start at once, at a byte in the buffer that is neither a blank nor the
    // end of the data; only the others need startField's rules.
    const bool startsAtOnce =
        !lineFeedMayFollow_ && !ended_ && position_ < length_ &&
        buffer_[position_] != FIELD_BLANK &&
        (characterDevice_ || static_cast<unsigned char>(buffer_[position_]) != END_OF_DATA_BYTE);
    if (!startsAtOnce) {
        startField();
        pushBack();
    }
    // An LF alone does not end a field, and a CR straight after LFs is dropped with them, so
    // a line ended by LF CR runs on into the next one.
    bool afterLineFeed = false;
    for (;;) {
        if (!afterLineFeed && !lineFeedMayFollow_) {
            std::size_t at = position_;
            while (at < length_ && isPlain(buffer_[at])) {
                ++at;
            }
            text.append(std::string_view(buffer_.data() + position_, at - position_));
            position_ = at;
            // A comma in the buffer ends the field as nextByte would give it.
            if (at < length_ && buffer_[at] == ',') {
                ++position_;
                return;
            }
        }
        const std::optional<unsigned char> byte = nextByte();
        if (!byte) {
            return;
        }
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
        if (c == FIELD_BLANK) {
            finishField();
            return;
        }
        afterLineFeed = c == '\n';
        // The number rules pass over LFs, and a NUL is dropped.
        if (c != 0) {
            text.push_back(static_cast<char>(c));
        }
    }
}

void FieldReader::skipQuoted(std::string* kept) {
    const std::string_view stops =
        characterDevice_ ? std::string_view("\"") : std::string_view("\"\x1A", 2);
    for (;;) {
        if (!lineFeedMayFollow_) {
            const std::size_t from = position_;
            position_ = offsetOf(findFirstOf(buffer_.data() + position_, bufferEnd(), stops));
            keepBytes(kept, std::string_view(buffer_.data() + from, position_ - from));
        }
        const std::optional<unsigned char> byte = nextByte();
        if (!byte || *byte == '"') {
            return;
        }
        keepBytes(kept, std::string_view(reinterpret_cast<const char*>(&*byte), 1));
    }
}

void FieldReader::skipUnquotedText(std::string* kept) {
    bool afterLineFeed = false;
    for (;;) {
        if (!afterLineFeed && !lineFeedMayFollow_) {
            const std::size_t from = position_;
            position_ =
                offsetOf(findTextEnd(buffer_.data() + position_, bufferEnd(), !characterDevice_));
            keepBytes(kept, std::string_view(buffer_.data() + from, position_ - from));
            // Text that runs to the block's end goes on in the next block, scanned from its
            // start (the scan stops at every byte nextByte would treat apart, 0x1A included).
            if (position_ == length_ && !ended_) {
                if (!readBlock()) {
                    return;
                }
                continue;
            }
        }
        const std::optional<unsigned char> byte = nextByte();
        if (!byte || *byte == ',') {
            return;
        }
        if (*byte == '\r') {
            if (afterLineFeed) {
                afterLineFeed = false;
                continue;
            }
            finishLineEnd();
            return;
        }
        afterLineFeed = *byte == '\n';
        if (!afterLineFeed) {
            keepBytes(kept, std::string_view(reinterpret_cast<const char*>(&*byte), 1));
        }
    }
}

void FieldReader::skipBlanks() {
    for (;;) {
        // After a CR from a device, at the end and at a block's end the next byte is taken alone
        // (a block's end takes the next block, or meets the end); the scan goes on from there.
        if (lineFeedMayFollow_ || ended_ || position_ == length_) {
            if (!takeBlank()) {
                return;
            }
            continue;
        }
        const char* const at = buffer_.data() + position_;
        if (*at != FIELD_BLANK) {
            return;  // most fields start at once
        }
        position_ = offsetOf(pastBlanks(at, bufferEnd()));
        if (position_ < length_) {
            return;
        }
    }
}

bool FieldReader::takeBlank() {
    const std::optional<unsigned char> byte = nextByte();
    if (!byte) {
        return false;
    }
    if (*byte != FIELD_BLANK) {
        pushBack();
        return false;
    }
    return true;
}

bool FieldReader::startsPlainly() const {
    if (position_ == length_) {
        return false;
    }
    const char c = buffer_[position_];
    return c != FIELD_BLANK && c != ',' && c != '\r' &&
           (characterDevice_ || static_cast<unsigned char>(c) != END_OF_DATA_BYTE);
}

void FieldReader::finishField() {
    skipBlanks();
    const std::optional<unsigned char> byte = nextByte();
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
    if (position_ == length_ && !readBlock()) {
        return std::nullopt;
    }
    const auto byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == END_OF_DATA_BYTE && !characterDevice_) {
        ended_ = true;  // left unread, so the end is met again and nothing after it is read
        return std::nullopt;
    }
    ++position_;
    return byte;
}

bool FieldReader::readBlock() {
    consumedBefore_ += length_;
    position_ = 0;
    length_ = std::min(source_.read(buffer_.data(), FIELD_BUFFER_SIZE), FIELD_BUFFER_SIZE);
    std::memset(buffer_.data() + length_, STOP_BYTE, STOP_BYTES);
    if (length_ == 0) {
        ended_ = true;
        return false;
    }
    return true;
}

}  // namespace wayp
