// Number fields of every form, with every separator, read through blocks of every small size:
// each read must give what the number rules give the field's text, or fail as they fail. The
// fields are cut by the block ends at every place, so both the reader's short form and its
// general path are met at every position.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "failure/run_error.h"
#include "fields/field_reader.h"
#include "numbers/number_parser.h"
#include "support/failure_of.h"
#include "support/memory_source.h"
#include "support/number_text.h"

namespace wayp {
namespace {

using testing::failureOf;
using testing::MemorySource;
using testing::parseInteger;
using testing::parseSingle;

// One number field as written in the data, and how it is read.
struct NumberField {
    std::string text;
    bool integer = false;
};

// What one read gives: the value's bits, or a failure number.
struct Reading {
    std::uint64_t bits = 0;
    int failure = 0;
    bool operator==(const Reading&) const = default;
};

Reading expected(const NumberField& field) {
    Reading reading;
    reading.failure = failureOf([&] {
        reading.bits = field.integer ? std::bit_cast<std::uint16_t>(parseInteger(field.text))
                                     : std::bit_cast<std::uint32_t>(parseSingle(field.text));
    });
    return reading;
}

Reading readOne(FieldReader& reader, bool integer) {
    Reading reading;
    reading.failure = failureOf([&] {
        reading.bits = integer ? std::bit_cast<std::uint16_t>(reader.readIntegerField())
                               : std::bit_cast<std::uint32_t>(reader.readSingleField());
    });
    return reading;
}

// Separators that end one number field and begin the next without an empty field between
// (none of the texts is empty, which blanks around it would make no field at all).
// Long runs of blanks take the vector scans.
const std::vector<std::string> SEPARATORS = {",",
                                             "\r\n",
                                             " ",
                                             "   ",
                                             " ,",
                                             "  \r\n",
                                             ", ",
                                             "\r\n  ",
                                             "\r",
                                             " \r",
                                             ",    ",
                                             "\r\n\n",
                                             std::string(40, ' '),
                                             std::string(70, ' ') + "," + std::string(300, ' '),
                                             "\r\n" + std::string(33, ' '),
                                             std::string(129, ' ') + "\r\n"};

// The texts a number field may hold: the short form in many shapes, and the forms around it.
const std::vector<std::string> TEXTS = {"88.46",
                                        "9.73",
                                        "10000000",
                                        "12345.6",
                                        "-3.5",
                                        "+7",
                                        ".5",
                                        "5.",
                                        "0.05",
                                        "007",
                                        "-",
                                        ".",
                                        "-0",
                                        "-0.000",
                                        "1.2.3",
                                        "1E5",
                                        "2.5D-1",
                                        "12abc",
                                        "7%",
                                        "32768%",
                                        "1.5%",
                                        "3\n4",
                                        "&H1F",
                                        "&HFFFF",
                                        "1E39",
                                        "1E-50",
                                        "32767",
                                        "32768",
                                        "-32768.5",
                                        "2.5",
                                        "3.5",
                                        "9999.995",
                                        "1234567.75",
                                        "99999999",
                                        "999999999999999",
                                        "1000000000000000",
                                        "0000000000000000000001",
                                        "0.1234567890123456789",
                                        "1.8E308",
                                        "\t5",
                                        "5\t6",
                                        "\"5\"",
                                        "-32768",
                                        "-32767",
                                        "+32767",
                                        "00032767",
                                        "32767.0",
                                        "32767.5",
                                        "-32768.5",
                                        "-32769",
                                        "0",
                                        "65535"};

// `count` fields that read without failing.
std::vector<NumberField> randomFields(std::mt19937_64& random, std::size_t count) {
    std::vector<NumberField> fields;
    while (fields.size() < count) {
        NumberField field;
        field.integer = random() % 4 == 0;
        if (random() % 2 == 0) {
            field.text = TEXTS[random() % TEXTS.size()];
        } else {
            // A short form of random digits.
            if (random() % 5 == 0) {
                field.text.push_back('-');
            }
            const auto digits = random() % 10;
            for (std::uint64_t d = 0; d < digits; ++d) {
                field.text += static_cast<char>('0' + random() % 10);
            }
            if (random() % 2 == 0) {
                field.text.insert(field.text.size() - random() % (digits + 1), 1, '.');
            }
            // An empty text is no field where blanks stand around it.
            if (field.text.empty()) {
                field.text.push_back('0');
            }
        }
        if (expected(field).failure == 0) {
            fields.push_back(field);
        }
    }
    return fields;
}

// Reads `data` (the fields' texts with their separators) in blocks of `blockSize`, up to and
// including the first failure.
void expectReadsAsParsed(const std::string& data, const std::vector<NumberField>& fields,
                         std::size_t blockSize, bool characterDevice) {
    MemorySource source(data, blockSize, characterDevice);
    FieldReader reader(source);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Reading want = expected(fields[i]);
        const Reading got = readOne(reader, fields[i].integer);
        ASSERT_EQ(got, want) << "field " << i << " \"" << fields[i].text << "\", blocks of "
                             << blockSize << (characterDevice ? ", device" : "");
        if (want.failure != 0) {
            return;
        }
    }
    EXPECT_EQ(readOne(reader, false).failure, static_cast<int>(FailureCode::InputPastEndOfFile));
    EXPECT_FALSE(source.readAfterEnd());
}

// The same fields read a run at a time, as a row of costs or a stage's labels is read: runs of
// 1 to 10 fields of one kind, each value as the field's text parses, up to the first failure.
void expectRunsReadAsParsed(const std::string& data, const std::vector<NumberField>& fields,
                            std::size_t blockSize, bool characterDevice = false) {
    MemorySource source(data, blockSize, characterDevice);
    FieldReader reader(source);
    std::mt19937_64 random(blockSize);
    for (std::size_t first = 0; first < fields.size();) {
        const bool integer = fields[first].integer;
        const std::size_t most = 1 + random() % 10;
        std::size_t count = 1;
        while (count < most && first + count < fields.size() &&
               fields[first + count].integer == integer) {
            ++count;
        }
        std::vector<float> singles(count);
        std::vector<std::int16_t> integers(count);
        const int failure = failureOf([&] {
            if (integer) {
                reader.readIntegerFields(std::span<std::int16_t>(integers));
            } else {
                reader.readSingleFields(std::span<float>(singles));
            }
        });
        for (std::size_t i = first; i < first + count; ++i) {
            const Reading want = expected(fields[i]);
            if (want.failure != 0) {
                ASSERT_EQ(failure, want.failure)
                    << "field " << i << " \"" << fields[i].text << "\", blocks of " << blockSize;
                return;
            }
            const std::uint64_t bits = integer ? std::bit_cast<std::uint16_t>(integers[i - first])
                                               : std::bit_cast<std::uint32_t>(singles[i - first]);
            ASSERT_EQ(bits, want.bits)
                << "field " << i << " \"" << fields[i].text << "\", blocks of " << blockSize;
        }
        ASSERT_EQ(failure, 0) << "fields " << first << " to " << first + count - 1;
        first += count;
    }
    EXPECT_EQ(readOne(reader, false).failure, static_cast<int>(FailureCode::InputPastEndOfFile));
    EXPECT_FALSE(source.readAfterEnd());
}

TEST(FieldReaderNumbers, EveryFieldReadsAsItsTextParsesInBlocksOfEverySize) {
    std::mt19937_64 random(16);
    for (int round = 0; round < 3 * static_cast<int>(TEXTS.size()); ++round) {
        std::vector<NumberField> fields = randomFields(random, 60);
        // One from the list, which may fail, with a separator after it; then one that ends with
        // the data.
        fields.push_back({TEXTS[static_cast<std::size_t>(round) % TEXTS.size()], round % 3 == 0});
        fields.push_back({"1"});
        std::string data = fields.front().text;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            data += SEPARATORS[random() % SEPARATORS.size()];
            data += fields[i].text;
        }
        for (std::size_t blockSize = 1; blockSize <= 24; ++blockSize) {
            expectReadsAsParsed(data, fields, blockSize, false);
        }
        expectReadsAsParsed(data, fields, FIELD_BUFFER_SIZE, false);
        for (const std::size_t blockSize : {1, 2, 3, 7, 13, 4096}) {
            expectRunsReadAsParsed(data, fields, blockSize);
        }
        // A device passes the LF of a line end over at the next read; the values are the same.
        expectReadsAsParsed(data, fields, 5, true);
        expectReadsAsParsed(data, fields, FIELD_BUFFER_SIZE, true);
        expectRunsReadAsParsed(data, fields, 5, true);
        expectRunsReadAsParsed(data, fields, FIELD_BUFFER_SIZE, true);
    }
}

// Many fields in full blocks: the short form meets every offset of a number against the end of
// the 4096-byte buffer.
TEST(FieldReaderNumbers, FieldsAcrossTheBufferEndReadAsTheyParse) {
    std::mt19937_64 random(4096);
    std::vector<NumberField> fields;
    std::string data = "0";
    fields.push_back({data});
    while (data.size() < 6 * FIELD_BUFFER_SIZE) {
        const NumberField field = randomFields(random, 1).front();
        data += SEPARATORS[random() % SEPARATORS.size()];
        data += field.text;
        fields.push_back(field);
    }
    expectReadsAsParsed(data, fields, FIELD_BUFFER_SIZE, false);
    // Shifted by one byte at a time, so that every field stands against a block's end somewhere.
    for (int shift = 1; shift <= 16; ++shift) {
        std::vector<NumberField> shifted = fields;
        shifted.insert(shifted.begin(),
                       NumberField{std::string(static_cast<std::size_t>(shift), '1')});
        std::string shiftedData = shifted.front().text;
        shiftedData += ',';
        shiftedData += data;
        expectReadsAsParsed(shiftedData, shifted, FIELD_BUFFER_SIZE, false);
        expectRunsReadAsParsed(shiftedData, shifted, FIELD_BUFFER_SIZE);
    }
}

// A run whose last field is followed by blanks up to the data's end, or by blanks running
// through several blocks before the next field: every value is read, then the end is met, and
// nothing is read after it.
TEST(FieldReaderNumbers, BlanksRunningPastBlockEndsAroundARun) {
    for (const std::size_t blanks : {1, 5, 40, 300, 5000}) {
        const std::string gap(blanks, ' ');
        for (const std::string& data :
             {"1,2.5 7" + gap, "1," + gap + "2.5 7" + gap, "1" + gap + "2.5" + gap + "7" + gap}) {
            for (const std::size_t blockSize : {1, 3, 7, 64, 4096}) {
                MemorySource source(data, blockSize);
                FieldReader reader(source);
                std::vector<float> singles(2);
                reader.readSingleFields(std::span<float>(singles));
                std::vector<std::int16_t> integers(1);
                reader.readIntegerFields(std::span<std::int16_t>(integers));
                EXPECT_EQ(singles, (std::vector<float>{1, 2.5F})) << blanks << " " << blockSize;
                EXPECT_EQ(integers.front(), 7) << blanks << " " << blockSize;
                EXPECT_EQ(readOne(reader, false).failure,
                          static_cast<int>(FailureCode::InputPastEndOfFile));
                EXPECT_FALSE(source.readAfterEnd());
            }
        }
    }
}

}  // namespace
}  // namespace wayp
