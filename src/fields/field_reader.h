#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fields/byte_source.h"

namespace wayp {

// The data file's bytes are taken from the source in blocks of this size.
inline constexpr std::size_t FIELD_BUFFER_SIZE = 4096;

// Reads the data file one field at a time. Fields are separated by commas and CR LF line ends,
// numbers also by blanks; text may be quoted. Each read begins exactly where the last one
// stopped. When the data ends before a field begins the read raises InputPastEndOfFile, and once
// the end has been met it is met again by every later read.
class FieldReader {
  public:
    explicit FieldReader(ByteSource& source);

    std::string readTextField();
    float readSingleField();
    std::int16_t readIntegerField();

  private:
    enum class FieldKind { Text, Number };

    // Skips the blanks in front of a field and takes its first byte; pushBack can return it.
    unsigned char startField();
    std::string collectNumber();
    void collectQuoted(std::string& text);
    void collectUnquoted(FieldKind kind, std::string& text);
    // What may follow a field that ended at a closing quote, a blank or the end of the data.
    void finishField();
    // The rest of a line end whose CR has just been read.
    void finishLineEnd();

    // The next byte, or nullopt at the end of the data.
    std::optional<unsigned char> nextByte();
    // Gives back the byte nextByte has just returned.
    void pushBack() { --position_; }

    ByteSource& source_;
    const bool characterDevice_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
    // A CR from a character device ended the last field; an LF next is part of that line end.
    bool lineFeedMayFollow_ = false;
};

}  // namespace wayp
