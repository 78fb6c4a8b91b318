// The short form of a number text against the general rules: wherever scanShortNumber reads a
// text, its value must be the one parseNumber gives those bytes, bit for bit.
#include "numbers/short_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "support/number_text.h"

namespace wayp {
namespace {

using testing::parseNumber;

// Checks one text, followed by `stop`: where the form ends, and that its value is parseNumber's.
// Gives whether the form read it.
bool expectAsParsed(const std::string& text, char stop = ',') {
    const std::string bytes = text + stop;
    const ShortNumber number = scanShortNumber(bytes.c_str());
    if (number.end == nullptr) {
        return false;
    }
    const std::string_view read(bytes.c_str(),
                                static_cast<std::size_t>(number.end - bytes.c_str()));
    const double general = parseNumber(read);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(number.value()), std::bit_cast<std::uint64_t>(general))
        << "text " << text << ": " << number.value() << " against " << general;
    return true;
}

struct ShortCase {
    std::string text;
    // How many bytes the form takes; -1 when it leaves the text to the general rules.
    int length;
};

class ShortNumberCase : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortNumberCase, EndsWhereTheFormEndsWithTheGeneralValue) {
    const ShortCase& c = GetParam();
    const std::string bytes = c.text + '\0';
    const ShortNumber number = scanShortNumber(bytes.c_str());
    if (c.length < 0) {
        EXPECT_EQ(number.end, nullptr) << c.text;
        return;
    }
    ASSERT_NE(number.end, nullptr) << c.text;
    EXPECT_EQ(number.end - bytes.c_str(), c.length) << c.text;
    expectAsParsed(c.text.substr(0, static_cast<std::size_t>(c.length)));
}

INSTANTIATE_TEST_SUITE_P(
    All, ShortNumberCase,
    ::testing::Values(ShortCase{"88.46", 5}, ShortCase{"12345.6", 7}, ShortCase{"10000000", 8},
                      ShortCase{"-3.5", 4}, ShortCase{"+7", 2}, ShortCase{".5", 2},
                      ShortCase{"5.", 2}, ShortCase{"0.05", 4}, ShortCase{"007", 3},
                      ShortCase{"", 0}, ShortCase{"-", 1}, ShortCase{"+", 1}, ShortCase{".", 1},
                      ShortCase{"-.", 2}, ShortCase{"-0", 2}, ShortCase{"-0.000", 6},
                      ShortCase{"-+1", 1}, ShortCase{"1.2.3", 3}, ShortCase{"1E5", 1},
                      ShortCase{"2.5D1", 3}, ShortCase{"12abc", 2}, ShortCase{"7%", 1},
                      ShortCase{"3\n4", 1}, ShortCase{"1 2", 1}, ShortCase{"&H1F", 0},
                      ShortCase{"999999999999999", 15}, ShortCase{"-99999999.9999999", 17},
                      ShortCase{"1000000000000000", -1}, ShortCase{"0.1234567890123456", -1},
                      ShortCase{"0000000000000000001", 19}, ShortCase{"00000000000000000001", -1},
                      ShortCase{"0.000000000000000001", 20}, ShortCase{"0.0000000000000000001", -1},
                      ShortCase{"12345678901234567890123", -1}));

// Every text of up to five digits, with and without a sign, with the point in every place.
TEST(ShortNumber, EveryShortDigitRunGivesTheGeneralValue) {
    for (int length = 0; length <= 5; ++length) {
        int limit = 1;
        for (int i = 0; i < length; ++i) {
            limit *= 10;
        }
        for (int n = 0; n < limit; ++n) {
            std::string digits = length == 0 ? "" : std::to_string(n);
            digits.insert(0, static_cast<std::size_t>(length) - digits.size(), '0');
            for (std::size_t point = 0; point <= digits.size() + 1; ++point) {
                std::string text = digits;
                if (point <= digits.size()) {
                    text.insert(point, 1, '.');
                }
                for (const char* sign : {"", "-", "+"}) {
                    ASSERT_TRUE(expectAsParsed(sign + text)) << sign << text;
                }
            }
        }
    }
}

// Random texts of the form: up to 20 digits, any point, any sign, runs of leading zeros, and a
// random byte after them.
TEST(ShortNumber, RandomTextsGiveTheGeneralValue) {
    std::mt19937_64 random(20261224);
    int taken = 0;
    for (int round = 0; round < 200'000; ++round) {
        std::string text;
        const auto sign = random() % 4;
        text += sign == 0 ? "-" : sign == 1 ? "+" : "";
        text.append(random() % 3 == 0 ? random() % 8 : 0, '0');
        const auto digits = random() % 21;
        for (std::uint64_t i = 0; i < digits; ++i) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 3 != 0) {
            text.insert(text.size() - random() % (digits + 1), 1, '.');
        }
        const auto stop = static_cast<char>(random() % 256);
        if (expectAsParsed(text, stop)) {
            ++taken;
        }
    }
    // Most of them are short enough for the form.
    EXPECT_GT(taken, 100'000);
}

// The word form against the short form: for the eight bytes at the start of `bytes` (and the
// byte after them, which a stop may look at), wherever scanShortWord stops at a comma, a CR or a
// blank, scanShortNumber stops at the same byte with the same value bit for bit, and `whole`
// tells whether a point stood in front of it. Gives whether the word form took the bytes.
bool expectWordAsShort(const std::string& bytes) {
    std::string padded = bytes;
    padded.resize(16, '\0');
    const char* const at = padded.c_str();
    const ShortWord word = scanShortWord(at);
    if (word.end == nullptr || (*word.end != ',' && *word.end != '\r' && *word.end != ' ')) {
        return false;
    }
    EXPECT_LT(word.end - at, 8) << bytes;
    const ShortNumber number = scanShortNumber(at);
    EXPECT_EQ(number.end, word.end) << bytes;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(word.value),
              std::bit_cast<std::uint64_t>(number.value()))
        << bytes << ": " << word.value << " against " << number.value();
    EXPECT_EQ(word.whole, std::string_view(at, static_cast<std::size_t>(word.end - at)).find('.') ==
                              std::string_view::npos)
        << bytes;
    return true;
}

TEST(ShortWord, TakesTheCommonShapesAndLeavesTheRest) {
    for (const char* text : {"88.46,", "9.73,", "67.61 ", "79.90\r\n", "10,", "1234567,",
                             "123456.,", ".5,", "5.,", ".,", ",", "\r", "0.00001,", "007.50 "}) {
        EXPECT_TRUE(expectWordAsShort(text)) << text;
    }
    // Eight bytes before the stop, a sign, or a byte that goes on with the number. (A blank in
    // front of a field is the reader's to pass: here it stops an empty form.)
    for (const char* text : {"10000000,", "1234.5678,", "-3.5,", "+7,", "1E5,", "2.5D1,", "1.2.3,",
                             "12%,", "12\n,", "12"}) {
        EXPECT_FALSE(expectWordAsShort(text)) << text;
    }
}

// Every word of eight bytes from the bytes that shape the form, and a byte of every value in
// every place of a few words of the form: the bytes around the digits ('/' and ':'), those whose
// top bit is set, and those above 0x89 whose sums carry into the next byte.
TEST(ShortWord, EveryWordOfTheFormGivesTheShortValue) {
    const std::string shaping = "09., E";
    std::string word(8, ' ');
    int taken = 0;
    for (int n = 0; n < 1679616; ++n) {  // 6^8
        int rest = n;
        for (char& byte : word) {
            byte = shaping[static_cast<std::size_t>(rest % 6)];
            rest /= 6;
        }
        taken += expectWordAsShort(word) ? 1 : 0;
    }
    EXPECT_GT(taken, 100'000);
    for (const std::string base : {"1234567,", "12.4567,", "123.567,", "9.73,   ", "88.46\r\n1"}) {
        for (std::size_t place = 0; place < 8; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string text = base;
                text[place] = static_cast<char>(byte);
                expectWordAsShort(text);
            }
        }
    }
}

}  // namespace
}  // namespace wayp
