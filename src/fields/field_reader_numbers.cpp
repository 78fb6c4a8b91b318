// The number fields' fast forms: most fields take a few word operations (scanShortWord), most
// of the rest the short form (scanShortNumber), and the others the general rules.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fields/byte_scan.h"
#include "fields/field_blanks.h"
#include "fields/field_reader.h"
#include "numbers/number_parser.h"
#include "numbers/short_number.h"

namespace wayp {
namespace {

// The place after the stop of a field that starts at `at`. The usual lengths are tested one by
// one, so that the processor, guessing the test, runs on into the next field before the word's
// bits are known: the place found from them alone would make each field wait for the last.
inline const char* pastStop(const char* at, const char* stop) {
    if (stop == at + 5) {
        return at + 6;
    }
    if (stop == at + 4) {
        return at + 5;
    }
    return stop + 1;
}

}  // namespace

// The steps around the short form: a call to each would cost a good part of a field's work.
[[gnu::always_inline]] inline const char* FieldReader::shortFieldStart() {
    // Once the end is met the buffer is spent (as at a block's end below) or the read position
    // stays at the end byte 0x1A, where the short form is empty and its stop ends no field: the
    // general rules meet the end again either way, so the end needs no test here.
    if (lineFeedMayFollow_) {
        return nullptr;
    }
    if (position_ == length_ || buffer_[position_] == FIELD_BLANK) {
        // One blank before a byte in the buffer that is none (as after a comma and a blank) is
        // all skipBlanks would pass; after the last byte there is STOP_BYTE to look at.
        if (position_ + 1 < length_ && buffer_[position_] == FIELD_BLANK &&
            buffer_[position_ + 1] != FIELD_BLANK) {
            ++position_;
            return buffer_.data() + position_;
        }
        skipBlanks();
        if (lineFeedMayFollow_ || ended_ || position_ == length_) {
            return nullptr;
        }
    }
    return buffer_.data() + position_;
}

[[gnu::always_inline]] inline bool FieldReader::takeShortStop(const char* end) {
    // The bytes of the short form are all ones that collectUnquoted takes as they come, so the
    // field is exactly those bytes when one of these ends it; the stop is then taken as there.
    // A form that runs to the end of what the buffer holds stops at STOP_BYTE, which is none of
    // them: such a field may go on in the next block.
    const char stop = *end;
    if (stop != ',' && stop != '\r' && stop != FIELD_BLANK) {
        return false;
    }
    position_ = offsetOf(end + 1);
    if (stop == '\r') {
        // The LF of a CR LF in the buffer is taken here as finishLineEnd would take it (after
        // the CR there is at least STOP_BYTE to look at).
        if (!characterDevice_ && end[1] == '\n') {
            ++position_;
        } else {
            finishLineEnd();
        }
    } else if (stop == FIELD_BLANK && !startsPlainly()) {
        finishField();
    }
    return true;
}

[[gnu::always_inline]] inline float FieldReader::takeSingleField() {
    if (const char* const at = shortFieldStart()) {
        const ShortNumber number = scanShortNumber(at);
        if (number.end != nullptr) {
            const double value = number.value();
            if (takeShortStop(number.end)) {
                return static_cast<float>(value);  // below 10^15: toSingle cannot overflow
            }
        }
    }
    return toSingle(readNumber());
}

// Apart from the loop it serves, which it would crowd: it runs at a block's end.
[[gnu::noinline]] bool FieldReader::passBlankBlocks() {
    do {
        if (!readBlock()) {
            return false;
        }
        position_ = offsetOf(pastBlanks(buffer_.data(), bufferEnd()));
    } while (position_ == length_);
    return true;
}

[[gnu::always_inline]] inline bool FieldReader::passLeadingBlanks(const char*& at,
                                                                  const char*& end) {
    // As skipBlanks passes them, on into the blocks after this one where they run to its end
    // (an end byte at a block's start is no blank and ends no field: the general steps meet
    // the end there).
    at = at[1] == FIELD_BLANK ? pastBlanks(at + 1, end) : at + 1;
    if (at == end) {
        if (!passBlankBlocks()) {
            return false;
        }
        at = buffer_.data() + position_;
        end = bufferEnd();
    }
    return true;
}

template <class Value, class Convert>
Value* FieldReader::takeWordFields(Value* value, Value* const last, Convert convert) {
    if (lineFeedMayFollow_) {
        return value;
    }
    // The read position stays in `at` while the fields take this path: it is stored before
    // every general step and every way out, and taken back after a block is read.
    const char* at = buffer_.data() + position_;
    const char* end = bufferEnd();
    const bool device = characterDevice_;
    for (; value != last; ++value) {
        if (*at == FIELD_BLANK && !passLeadingBlanks(at, end)) {
            return value;
        }
        const ShortWord word = scanShortWord(at);
        if (word.end == nullptr) {
            break;
        }
        const char* const stop = word.end;
        if (*stop == ',') {
            at = pastStop(at, stop);
        } else if (*stop == '\r' && !device && stop[1] == '\n') {
            at = stop + 2;
        } else if (*stop == FIELD_BLANK) {
            // takeShortStop's rules for a blank: blanks up to a digit are all that follows the
            // field; before any other byte finishField has the rules, from that byte on.
            const char* next = pastStop(at, stop);
            if (*next == FIELD_BLANK) {
                next = pastBlanks(next, end);
                if (next == end) {
                    if (!passBlankBlocks()) {
                        *value = convert(word);
                        return value + 1;
                    }
                    next = buffer_.data() + position_;
                    end = bufferEnd();
                }
            }
            if (detail::digitAt(next) > 9) {
                position_ = offsetOf(next);
                finishField();
                *value = convert(word);
                return value + 1;
            }
            at = next;
        } else if (*stop == '\r') {
            takeShortStop(stop);
            *value = convert(word);
            return value + 1;
        } else {
            break;
        }
        *value = convert(word);
    }
    position_ = offsetOf(at);
    return value;
}

float FieldReader::readSingleField() {
    return takeSingleField();
}

template <class Value, class Convert, class TakeOne>
void FieldReader::readFields(std::span<Value> values, Convert convert, TakeOne takeOne) {
    Value* value = values.data();
    Value* const last = value + values.size();
    for (;;) {
        value = takeWordFields(value, last, convert);
        if (value == last) {
            return;
        }
        *value++ = takeOne();
    }
}

void FieldReader::readSingleFields(std::span<float> values) {
    readFields(
        values, [](const ShortWord& word) { return static_cast<float>(word.value); },
        [this] { return takeSingleField(); });
}

[[gnu::always_inline]] inline std::int16_t FieldReader::takeIntegerField() {
    if (const char* const at = shortFieldStart()) {
        const ShortNumber number = scanShortNumber(at);
        if (number.end != nullptr && takeShortStop(number.end)) {
            // A whole number in range is its own nearest integer; toInteger has the rest.
            constexpr std::uint64_t HIGHEST = 32767;
            if (number.places == 0 && number.significand <= HIGHEST) {
                const auto magnitude = static_cast<std::int16_t>(number.significand);
                return number.negative ? static_cast<std::int16_t>(-magnitude) : magnitude;
            }
            return toInteger(number.value());
        }
    }
    return toInteger(readNumber());
}

std::int16_t FieldReader::readIntegerField() {
    return takeIntegerField();
}

void FieldReader::readIntegerFields(std::span<std::int16_t> values) {
    const auto integer = [](const ShortWord& word) {
        // A whole number in range is its own nearest integer; toInteger has the rest.
        constexpr double HIGHEST = 32767;
        return word.whole && word.value <= HIGHEST ? static_cast<std::int16_t>(word.value)
                                                   : toInteger(word.value);
    };
    readFields(values, integer, [this] { return takeIntegerField(); });
}

}  // namespace wayp
