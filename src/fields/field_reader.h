#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fields/byte_source.h"

namespace wayp {

class NumberScanner;

// The data file's bytes are taken from the source in blocks of this size.
inline constexpr std::size_t FIELD_BUFFER_SIZE = 4096;

// Reads the data file one field at a time. Fields are separated by commas and CR LF line ends,
// numbers also by blanks; text may be quoted. Each read begins exactly where the last one
// stopped. When the data ends before a field begins the read raises InputPastEndOfFile, and once
// the end has been met it is met again by every later read.
class FieldReader {
  public:
    explicit FieldReader(ByteSource& source);

    // Passes over a text field, whose value the program never needs, without keeping any of it:
    // a title of any length costs no memory.
    void skipTextField();
    float readSingleField();
    std::int16_t readIntegerField();
    // Reads one field into each of the values in turn, as readSingleField would.
    void readSingleFields(std::span<float> values);
    // Reads one field into each of the values in turn, as readIntegerField would.
    void readIntegerFields(std::span<std::int16_t> values);

  private:
    // Reads a number field by the number rules.
    double readNumber();
    // Skips the blanks in front of a field and takes its first byte; pushBack can return it.
    unsigned char startField();
    // Hands a number field's bytes to the scanner, and takes what ends the field.
    void collectNumber(NumberScanner& scanner);
    void skipQuoted();
    void skipUnquotedText();
    // Passes over blanks; stops before the first other byte.
    void skipBlanks();
    // Takes the next byte when it is a blank; leaves it (or meets the end) and gives false when
    // it is not.
    bool takeBlank();
    // The end of what the buffer holds, and the offset of a place in it.
    const char* bufferEnd() const { return buffer_.data() + length_; }
    std::size_t offsetOf(const char* at) const {
        return static_cast<std::size_t>(at - buffer_.data());
    }
    // What may follow a field that ended at a closing quote, a blank or the end of the data.
    void finishField();
    // The rest of a line end whose CR has just been read.
    void finishLineEnd();

    // The next byte, or nullopt at the end of the data.
    std::optional<unsigned char> nextByte();
    // Reads the next block into the buffer, from its start; at the end of the data, meets the
    // end and gives false.
    bool readBlock();
    // Gives back the byte nextByte has just returned.
    void pushBack() { --position_; }

    ByteSource& source_;
    const bool characterDevice_;
    // On a cache line's start: the kernel copies a block into it faster than to an odd place.
    alignas(64) std::array<char, FIELD_BUFFER_SIZE> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
    // A CR from a character device ended the last field; an LF next is part of that line end.
    bool lineFeedMayFollow_ = false;
};

}  // namespace wayp
