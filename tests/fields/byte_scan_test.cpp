// The buffer scans against plain loops over the same bytes, on random runs of every length and
// at every offset: the vector scan of blanks where the processor has it, and its short tail.
#include "fields/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "fields/byte_source.h"
#include "fields/field_blanks.h"

namespace wayp {
namespace {

const char* plainPastBlanks(const char* at, const char* end) {
    return std::find_if(at, end, [](char c) { return c != FIELD_BLANK; });
}

const char* plainTextEnd(const char* at, const char* end, bool endByteStops) {
    return std::find_if(at, end, [&](char c) {
        return c == ',' || c == '\r' || c == '\n' ||
               (endByteStops && static_cast<unsigned char>(c) == END_OF_DATA_BYTE);
    });
}

// Bytes of one kind mostly (`common`), with a few others among them: every stop, the bytes that
// share low bits with them, control bytes and bytes with the high bit set.
std::string runOf(std::mt19937_64& random, std::size_t size, char common, int othersIn1000) {
    static constexpr std::string_view OTHERS{
        ",\r\n\x1A \t\0\x1F\x0C\x1D\x2A\x3A\x8A\x9A\xAC\xFF\x80x\x7F", 19};
    std::string bytes(size, common);
    for (char& byte : bytes) {
        if (static_cast<int>(random() % 1000) < othersIn1000) {
            byte = OTHERS[random() % OTHERS.size()];
        }
    }
    return bytes;
}

TEST(ByteScan, PastBlanksIsTheFirstOtherByte) {
    std::mt19937_64 random(32);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = runOf(random, random() % 2100, ' ', round % 3 == 0 ? 0 : 4);
        const std::size_t from = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        const char* const at = bytes.data() + from;
        const char* const end = bytes.data() + bytes.size();
        const char* const want = plainPastBlanks(at, end);
        ASSERT_EQ(pastBlanks(at, end), want) << "round " << round;
    }
}

TEST(ByteScan, TextEndIsTheFirstCommaCrLfOrEndByte) {
    std::mt19937_64 random(33);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = runOf(random, random() % 2100, 'a', round % 3 == 0 ? 0 : 4);
        const std::size_t from = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        const char* const at = bytes.data() + from;
        const char* const end = bytes.data() + bytes.size();
        for (const bool endByteStops : {true, false}) {
            const char* const want = plainTextEnd(at, end, endByteStops);
            ASSERT_EQ(findTextEnd(at, end, endByteStops), want) << "round " << round;
        }
    }
}

// Each byte value alone in a run, at every place of the run: only the stops stop the scan.
TEST(ByteScan, EveryByteValueInEveryPlace) {
    for (int value = 0; value < 256; ++value) {
        for (std::size_t place = 0; place < 600; ++place) {
            std::string blanks(600, ' ');
            std::string text(600, 'a');
            blanks[place] = text[place] = static_cast<char>(value);
            const char* const blanksEnd = blanks.data() + blanks.size();
            ASSERT_EQ(pastBlanks(blanks.data(), blanksEnd),
                      plainPastBlanks(blanks.data(), blanksEnd))
                << value << " at " << place;
            const char* const textEnd = text.data() + text.size();
            for (const bool endByteStops : {true, false}) {
                ASSERT_EQ(findTextEnd(text.data(), textEnd, endByteStops),
                          plainTextEnd(text.data(), textEnd, endByteStops))
                    << value << " at " << place;
            }
        }
    }
}

// Long runs with one byte of a few kinds in every place: the strides of the vector scans, the
// last stretch that ends at the run's end, and the control bytes that only look like stops.
TEST(ByteScan, OneByteInEveryPlaceOfLongRuns) {
    for (const std::size_t size : {255, 256, 257, 511, 512, 513, 1023, 1100, 1600}) {
        for (const char value : {',', '\r', '\n', '\x1A', '\t', '\x1F', '\0', 'x'}) {
            for (std::size_t place = 0; place < size; ++place) {
                std::string blanks(size, ' ');
                std::string text(size, 'a');
                blanks[place] = text[place] = value;
                const char* const blanksEnd = blanks.data() + blanks.size();
                ASSERT_EQ(pastBlanks(blanks.data(), blanksEnd),
                          plainPastBlanks(blanks.data(), blanksEnd))
                    << static_cast<int>(value) << " at " << place << " of " << size;
                const char* const textEnd = text.data() + text.size();
                for (const bool endByteStops : {true, false}) {
                    ASSERT_EQ(findTextEnd(text.data(), textEnd, endByteStops),
                              plainTextEnd(text.data(), textEnd, endByteStops))
                        << static_cast<int>(value) << " at " << place << " of " << size;
                }
            }
        }
    }
}

}  // namespace
}  // namespace wayp
