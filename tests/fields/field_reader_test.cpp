/*
 * Feeds byte strings to a FieldReader through an in-memory source and compares what comes back,
 * read by read, with expected numbers or failure numbers. The table holds one row per rule of the
 * field syntax, and each row is replayed with several block sizes, because the reader must give
 * the same answers wherever the source happens to cut the data. One reader serves a whole row, so
 * a read that consumes too much or too little shows up in the reads after it. The separate tests
 * below the table count the requests made to the source and try very long fields.
 */
#include "fields/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "failure/run_error.h"
#include "support/memory_source.h"

namespace wayp {
namespace {

using testing::MemorySource;

// What one read gives: a number (nothing for a text field passed over), or a failure number.
struct Outcome {
    // Stays 0 when the read fails, so the number can be compared in every case without asking
    // first whether there was a failure.
    double number = 0;
    // 0 means that the read succeeded; otherwise the code carried by the RunError, such as 62 for
    // a read past the end of the data.
    int failure = 0;
};
Outcome number(double value) {
    return {value, 0};
}
// Equal to number(0). The two cannot be confused within a row, because the letter in `reads`
// already says which kind of read was made.
Outcome skipped() {
    return {0, 0};
}
Outcome fails(int code) {
    return {0, code};
}

struct ReadCase {
    const char* name;
    // A std::string and not a C string, because some rows hold NUL bytes and give their length
    // explicitly.
    std::string bytes;
    std::string reads;  // one letter per read: T text (passed over), S single, I integer
    // One outcome for each letter of `reads`, in the same order. For "5,6" read as "SSS" these are
    // 5, 6 and failure 62, the third read finding no field left.
    std::vector<Outcome> outcomes;
    bool characterDevice = false;
};

// Carries out one read of the kind `kind` and tells what it gave.
Outcome readOne(FieldReader& reader, char kind) {
    // A RunError becomes an ordinary outcome, so a row can go on reading after a failure and check
    // that the end of the data is reported again. An exception of another type is not caught here
    // and fails the test.
    try {
        if (kind == 'T') {
            reader.skipTextField();
            return skipped();
        }
        if (kind == 'S') {
            return number(reader.readSingleField());
        }
        // Letters other than T and S end up here, so a mistyped letter in a row is read as an
        // integer.
        return number(reader.readIntegerField());
    } catch (const RunError& error) {
        return fails(error.code());
    }
}

// Runs one row against a source that hands out at most `blockSize` bytes at a time. The size check
// comes first because the loop indexes `outcomes` by the position in `reads`.
void expectReads(const ReadCase& c, std::size_t blockSize) {
    ASSERT_EQ(c.reads.size(), c.outcomes.size()) << c.name;
    MemorySource source(c.bytes, blockSize, c.characterDevice);
    FieldReader reader(source);
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        const Outcome got = readOne(reader, c.reads[i]);
        const Outcome& want = c.outcomes[i];
        EXPECT_EQ(got.failure, want.failure) << c.name << ", read " << i + 1;
        // An exact comparison of doubles: the expected values in the table, such as 0.5 and 150,
        // have exact binary forms, so no tolerance is needed.
        EXPECT_EQ(got.number, want.number) << c.name << ", read " << i + 1;
    }
    // Checked after all the reads, since these two describe the whole conversation with the
    // source: no request after it has reported its end, and none with room for zero bytes.
    EXPECT_FALSE(source.readAfterEnd()) << c.name;
    EXPECT_FALSE(source.askedForNothing()) << c.name;
}

// Where a text field ends shows in the field read after it.
const std::vector<ReadCase> READ_CASES = {
    // Separators.
    {"Comma", "5,6", "SSS", {number(5), number(6), fails(62)}},
    {"Blank", "5 6", "SSS", {number(5), number(6), fails(62)}},
    {"LineEnd", "5\r\n6\r\n", "SSS", {number(5), number(6), fails(62)}},
    {"BlanksAroundComma", "  7  ,  8  ", "SSS", {number(7), number(8), fails(62)}},
    {"BlanksBeforeLineEnd", "7   \r\n8", "SS", {number(7), number(8)}},
    {"BlankLine", "5\r\n\r\n6", "SSS", {number(5), number(0), number(6)}},
    {"CommaBeforeLineEnd", "5,\r\n6", "SSS", {number(5), number(0), number(6)}},
    {"TwoCommas", ",,", "TTT", {skipped(), skipped(), fails(62)}},
    {"CrAlone", "5\r6", "SS", {number(5), number(6)}},
    {"CrCrLf", "5\r\r\n6", "SSS", {number(5), number(0), number(6)}},
    {"TabDoesNotSeparate", "5\t6", "SS", {number(56), fails(62)}},
    {"LfRunsNumbersTogether", "3\n4\n", "SS", {number(34), fails(62)}},
    {"LfRunsTextTogether", "ab\ncd", "TT", {skipped(), fails(62)}},
    {"LfCrIsDropped", "5\n\r6\r\n7", "SS", {number(56), number(7)}},
    {"LfLfCrIsDropped", "a\n\n\rb\r\n7", "TSS", {skipped(), number(7), fails(62)}},
    {"LfCrCrEndsField", "5\n\r\r6", "SS", {number(5), number(6)}},
    {"LfOpensField", "\n7\r\n", "SS", {number(7), fails(62)}},
    {"BlankInText", "a b  \r\n7", "TS", {skipped(), number(7)}},
    {"NulDropped",
     std::string("1\0"
                 "2,a\0b,7",
                 9),
     "STS",
     {number(12), skipped(), number(7)}},
    {"NulOnlyField", std::string("\0", 1), "ST", {number(0), fails(62)}},
    // The end of the data.
    {"Empty", "", "TS", {fails(62), fails(62)}},
    {"BlanksOnly", "   ", "S", {fails(62)}},
    {"NoLastLineEnd", "7", "SS", {number(7), fails(62)}},
    {"EndByteEndsData",
     "1\x1A"
     "2",
     "SSS",
     {number(1), fails(62), fails(62)}},
    {"EndByteAfterBlanks",
     "1,  \x1A"
     "2",
     "ST",
     {number(1), fails(62)}},
    {"EndByteInQuotes",
     "\"a\x1A"
     "b\",5",
     "TS",
     {skipped(), fails(62)}},
    {"EndByteAlone", "\x1A", "T", {fails(62)}},
    {"CharacterDeviceEndByte",
     "1\x1A"
     "2,a\x1A"
     "b,\"c\x1A"
     "d\",7",
     "STTS",
     {number(1), skipped(), skipped(), number(7)},
     true},
    {"CharacterDeviceLineEnds",
     "5\r\n\r\n6\r\nx\r\n",
     "SSSTS",
     {number(5), number(0), number(6), skipped(), fails(62)},
     true},
    {"CharacterDeviceCrAlone", "5\r6\r\n", "SSS", {number(5), number(6), fails(62)}, true},
    // Quoted text.
    {"QuotedKeepsCommasAndLineEnds", "\"a, b\r\nc\"\r\n5", "TS", {skipped(), number(5)}},
    {"QuotedThenBlanksAndComma", "   \"  x  \"  ,5", "TS", {skipped(), number(5)}},
    {"QuotedReachesEnd", "\"abc", "TT", {skipped(), fails(62)}},
    {"QuotedThenOtherByte", "\"ab\"7\r\n", "TSS", {skipped(), number(7), fails(62)}},
    {"QuotedThenCrAlone", "\"ab\"\r7", "TS", {skipped(), number(7)}},
    {"QuotedThenNumber", "\"a\" 5", "TS", {skipped(), number(5)}},
    {"QuotedNul", std::string("\"a\0b,\"5", 7), "TS", {skipped(), number(5)}},
    {"QuoteInsideText", "ab\"c,5\"\r\n", "TSS", {skipped(), number(5), fails(62)}},
    {"QuoteAfterTab", "\t\"q,5\"", "TSS", {skipped(), number(5), fails(62)}},
    {"QuotedNumberIsZero", "\"5\",6", "SS", {number(0), number(6)}},
    {"UnquotedTitleEndsAtComma", "Title, with comma\r\n", "TTT", {skipped(), skipped(), fails(62)}},
    // Number text.
    {"NumberSyntax",
     "1.5E2,1D2,.5,12abc,abc,,&H1F",
     "SSSSSSS",
     {number(150), number(100), number(0.5), number(12), number(0), number(0), number(31)}},
    {"SignAlone", "-,+\r\n", "SS", {number(0), number(0)}},
    {"IntegerRounding",
     "2.5 3.5 -2.5 32767 &HFFFF",
     "IIIII",
     {number(2), number(4), number(-2), number(32767), number(-1)}},
    {"IntegerOverflow", "32768", "I", {fails(6)}},
    {"IntegerExponentOverflow", "1E10", "I", {fails(6)}},
    {"HexBeyondSixteenBits", "&H10000,&H10000", "SI", {number(65536), fails(6)}},
    {"SingleOverflow", "1E39", "S", {fails(6)}},
    {"SingleUnderflow", "1E-50", "S", {number(0)}},
    {"TypeMismatch", "1.5%", "S", {fails(13)}},
};

// The parameter pairs a row with a block size, so a failure names both.
class FieldReaderCase : public ::testing::TestWithParam<std::tuple<ReadCase, std::size_t>> {};

TEST_P(FieldReaderCase, ReadsEachFieldInTurn) {
    expectReads(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

// The test framework wants unique names made of letters, digits and underscores. The block size
// keeps the runs of a row apart, as in Comma_Block1 and Comma_Block2, so row names must themselves
// be unique and free of blanks.
std::string caseName(const ::testing::TestParamInfo<FieldReaderCase::ParamType>& param) {
    return std::string(std::get<0>(param.param).name) + "_Block" +
           std::to_string(std::get<1>(param.param));
}

// Tiny blocks put every field, line end and push-back across a block boundary somewhere.
INSTANTIATE_TEST_SUITE_P(All, FieldReaderCase,
                         ::testing::Combine(::testing::ValuesIn(READ_CASES),
                                            ::testing::Values(1, 2, 3, 4096)),
                         caseName);

// Three full blocks make 12288 bytes and the fourth brings the other 2712. The last field is
// closed by its own comma, so no fifth request is needed to find the end.
TEST(FieldReader, ReadsThroughABufferInBlocks) {
    std::string data;
    for (int i = 0; i < 5000; ++i) {
        data += "12,";
    }
    MemorySource source(data);
    FieldReader reader(source);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(reader.readSingleField(), 12);
    }
    EXPECT_GE(source.smallestCapacity(), FIELD_BUFFER_SIZE);
    EXPECT_EQ(source.reads(), 4);  // 15000 bytes in blocks of 4096
}

TEST(FieldReader, MeetsTheEndAgainWithoutAskingTheSource) {
    MemorySource source("5");
    FieldReader reader(source);
    EXPECT_EQ(reader.readSingleField(), 5);
    // Counted after the first field: "5" has no separator behind it, so the reader had to meet the
    // end of the data to finish it. The three failing reads must then work from what the reader
    // remembers.
    const int reads = source.reads();
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW(reader.skipTextField(), RunError);
    }
    EXPECT_EQ(source.reads(), reads);
    EXPECT_FALSE(source.readAfterEnd());
}

// The block size of 3 makes the first block exactly "5,\x1A". A second request would therefore
// mean that the reader went on past the end byte towards the sevens.
TEST(FieldReader, NeverReadsBeyondTheEndByte) {
    MemorySource source(std::string("5,\x1A") + std::string(10000, '7'), 3);
    FieldReader reader(source);
    EXPECT_EQ(reader.readSingleField(), 5);
    EXPECT_THROW(reader.readSingleField(), RunError);
    EXPECT_THROW(reader.readSingleField(), RunError);
    EXPECT_EQ(source.reads(), 1);
}

// With blocks of one byte, the two requests fetch "5" and CR. A third would mean waiting for the
// LF, and on a device that can block until more input arrives.
TEST(FieldReader, CrFromACharacterDeviceEndsTheFieldWithoutReadingOn) {
    MemorySource source("5\r\n6", 1, true);
    FieldReader reader(source);
    EXPECT_EQ(reader.readSingleField(), 5);
    EXPECT_EQ(source.reads(), 2);
}

// The long runs are far larger than a block, and 1000 does not divide 1048576, so the edges of the
// runs fall at varying places in a block. The million quoted commas must count as one field, and
// the blanks between 7 and 8 as one separator.
TEST(FieldReader, SkipsLongTitlesAndBlankRunsAcrossBlocks) {
    const std::size_t size = 1 << 20;
    std::string data = std::string(size, 'x') + "\r\n\"" + std::string(size, ',') + "\"  ,";
    data += std::string(size, ' ') + "7" + std::string(size, ' ') + "8\r\nend,9";
    MemorySource source(data, 1000);
    FieldReader reader(source);
    reader.skipTextField();
    reader.skipTextField();
    EXPECT_EQ(reader.readSingleField(), 7);
    EXPECT_EQ(reader.readSingleField(), 8);
    reader.skipTextField();
    EXPECT_EQ(reader.readSingleField(), 9);
}

// The digit that matters comes after a million zeros, so a reader that kept just the first part of
// a long number would give 0 for both fields.
TEST(FieldReader, LeadingZerosOfAMegabyteAreRead) {
    const std::size_t size = 1 << 20;
    MemorySource source(std::string(size, '0') + "5\r\n" + std::string(size, '0') + ".5", 1000);
    FieldReader reader(source);
    EXPECT_EQ(reader.readSingleField(), 5);
    EXPECT_EQ(reader.readSingleField(), 0.5);
}

}  // namespace
}  // namespace wayp
