#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fields/byte_source.h"
#include "numbers/short_number.h"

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

    // Passes over a text field whose value is not wanted, exactly as reading it would, without
    // keeping any of it: a title of any length costs no memory.
    void skipTextField();
    // Reads a text field and gives the bytes it collects (the quotes, dropped LFs and NULs left
    // out), before the text rules trim them.
    void readTextField(std::string& collected);
    // Reads a number field and gives the bytes the number rules read from it, as readSingleField
    // and readIntegerField would read the same field.
    void readNumberText(std::string& text);
    // How many bytes of the data the reads so far have taken.
    std::size_t offset() const { return consumedBefore_ + position_; }
    float readSingleField();
    std::int16_t readIntegerField();
    // Reads one field into each of the values in turn, as readSingleField would.
    void readSingleFields(std::span<float> values);
    // Reads one field into each of the values in turn, as readIntegerField would.
    void readIntegerFields(std::span<std::int16_t> values);

  private:
    class NumberSink;

    // readSingleField, always inline (readSingleFields runs it for most fields).
    float takeSingleField();
    // readIntegerField, always inline likewise.
    std::int16_t takeIntegerField();
    // Reads fields into the values from `value` up to `last` while they are in scanShortWord's
    // form within the buffer and end in a comma, a CR LF, or blanks before a digit; the value
    // is convert(the ShortWord). A field ended otherwise (by a CR on a device, a blank before
    // another byte) is finished by the general steps and ends the run. Gives the first value
    // not read: `last`, or one whose field is left to takeSingleField or takeIntegerField.
    template <class Value, class Convert>
    Value* takeWordFields(Value* value, Value* last, Convert convert);
    // Reads one field into each of the values: runs of them by takeWordFields, each field it
    // leaves by takeOne (takeSingleField or takeIntegerField).
    template <class Value, class Convert, class TakeOne>
    void readFields(std::span<Value> values, Convert convert, TakeOne takeOne);
    // In a run of fields, passes the blanks in front of a field, the first at `at`, and leaves
    // `at` at the field's first byte (`end` is the buffer's end, both as the buffer changes);
    // gives false, with the end met, when the data ends first.
    bool passLeadingBlanks(const char*& at, const char*& end);
    // Where blanks in front of a field or after one run to the end of the buffer: passes them
    // on in the blocks after it, as skipBlanks would, up to the first other byte; gives false,
    // with the end met, when the data ends first.
    bool passBlankBlocks();
    // Reads a number field by the general rules.
    double readNumber();
    // Where a number field that may be in the short form (see scanShortNumber) starts, the
    // blanks in front of it passed as startField would pass them: a place in the buffer, or
    // nullptr when the field is left to the general rules.
    const char* shortFieldStart();
    // Takes the byte at `end`, where a short form stops, and what follows it, when that byte (a
    // comma, a CR or a blank) ends the field; gives false, with nothing taken, for any other.
    bool takeShortStop(const char* end);
    // Skips the blanks in front of a field and takes its first byte; pushBack can return it.
    unsigned char startField();
    template <class Sink>
    void collectNumber(Sink& text);
    // Pass over quoted or unquoted text, keeping what they collect in `kept` when it is not null.
    void skipQuoted(std::string* kept);
    void skipUnquotedText(std::string* kept);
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
    // Whether the byte at the read position is in the buffer and is neither a blank, a comma, a
    // CR nor the end of the data: finishField then leaves it as it is.
    bool startsPlainly() const;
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
    // What stands in the STOP_BYTES after the bytes the buffer holds, so that a scan of a number
    // ends there at the latest (it is no digit, point or sign), and a word read from any place
    // up to the end of what it holds stays inside the buffer and has no byte left unset.
    static constexpr char STOP_BYTE = '\0';
    static constexpr std::size_t STOP_BYTES = 8;
    // On a cache line's start: the kernel copies a block into it faster than to an odd place.
    alignas(64) std::array<char, FIELD_BUFFER_SIZE + STOP_BYTES> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    // The bytes of the blocks before the one in the buffer.
    std::size_t consumedBefore_ = 0;
    bool ended_ = false;
    // A CR from a character device ended the last field; an LF next is part of that line end.
    bool lineFeedMayFollow_ = false;
};

}  // namespace wayp
