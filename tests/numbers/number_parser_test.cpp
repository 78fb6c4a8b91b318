/*
 * Checks how text becomes a double, a float or a 16-bit integer, and which failure number comes
 * out when it cannot. Rows of text and expected value go through parseNumber, and the same text is
 * then fed to a NumberScanner in pieces, which must end at the same value. Rows that must fail go
 * through failureOf, which turns the raised failure into an int to compare. The later tests cover
 * the narrowing steps: toSingle on doubles, then parseSingle and parseInteger on text, where
 * rounding decides whether a value near the limit still fits.
 */
#include "numbers/number_parser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

#include "support/failure_of.h"
#include "support/number_text.h"

namespace wayp {
namespace {

using testing::failureOf;
using testing::parseInteger;
using testing::parseNumber;
using testing::parseSingle;

struct NumberCase {
    // Owned rather than a view, because some rows build their text by concatenation and the
    // temporary is gone before the test runs.
    std::string text;
    double value;
};

class ParseNumberValue : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberValue, GivesTheNearestDouble) {
    const NumberCase& c = GetParam();
    const double value = parseNumber(c.text);
    // PrintToString quotes and escapes the text, so tabs and line breaks in a failing row stay
    // visible.
    EXPECT_EQ(value, c.value) << "text: " << ::testing::PrintToString(c.text);
    // The comparison above cannot catch this, since -0.0 == 0.0. Rows such as "-0" and "-1E-400"
    // need the sign bit looked at separately.
    EXPECT_FALSE(std::signbit(value) && value == 0) << "a negative zero";
    // Fed in pieces (runs are taken whole, single bytes one at a time), the value is the same.
    NumberScanner byBytes;
    // The scanner has to carry its state from one take to the next: after "1.5E" it cannot yet
    // know whether the exponent will get digits, so the value is read only after the last byte.
    for (const char byte : c.text) {
        byBytes.take(byte);
    }
    EXPECT_EQ(byBytes.value(), value) << "byte by byte: " << ::testing::PrintToString(c.text);
    // Both pieces are non-empty, so texts of zero or one byte skip this loop. The limit of 64
    // keeps rows with hundreds of zeros cheap; their later positions are still crossed by the byte
    // loop above.
    for (std::size_t cut = 1; cut < c.text.size() && cut < 64; ++cut) {
        NumberScanner inTwo;
        inTwo.take(std::string_view(c.text).substr(0, cut));
        inTwo.take(std::string_view(c.text).substr(cut));
        EXPECT_EQ(inTwo.value(), value) << "cut at " << cut << ": " << c.text;
    }
}

// Blanks, tabs and line breaks are skipped even inside a number, so "- 1 2\t.\r5\nE 1" reads as
// -12.5E1, which is -125. Reading stops at the first byte that cannot continue the number, and an
// exponent without digits is dropped: "1E+" gives 1. A text with no digits gives 0, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseNumberValue,
    ::testing::Values(NumberCase{"1.5E2", 150}, NumberCase{"1D2", 100}, NumberCase{"1d+2", 100},
                      NumberCase{"1e-2", 0.01}, NumberCase{".5", 0.5}, NumberCase{"12abc", 12},
                      NumberCase{"abc", 0}, NumberCase{"", 0}, NumberCase{"-", 0},
                      NumberCase{"+", 0}, NumberCase{".", 0}, NumberCase{"-.E5", 0},
                      NumberCase{"-0", 0}, NumberCase{"-0.000E7", 0}, NumberCase{"+7", 7},
                      NumberCase{" \t\n-5", -5}, NumberCase{"3\n4\n", 34},
                      NumberCase{"- 1 2\t.\r5\nE 1", -125}, NumberCase{"1.2.3", 1.2},
                      NumberCase{"1e", 1}, NumberCase{"1E+", 1}, NumberCase{"2E1.5", 20},
                      NumberCase{"1.5e2!", 150}, NumberCase{"5#", 5}, NumberCase{"5%", 5},
                      NumberCase{"-32768%", -32768}, NumberCase{"2147483647&", 2147483647},
                      NumberCase{"-2147483648&", -2147483648.0}, NumberCase{"7%x", 7},
                      NumberCase{"abc%", 0}, NumberCase{".%", 0}, NumberCase{"\"5\"", 0}));

// The size of the value, not the count of digits, picks the width. Up to 65535 it is taken as
// signed 16-bit, so &HFFFF is 65535 - 65536 = -1, with leading zeros or without; &H10000 stays
// 65536, and &HFFFFFFFF wraps to -1 as signed 32-bit. A bare & means octal: &17 is 8 + 7 = 15.
// Unlike in decimal text, a blank after the & ends the number, so "&H1 2" is 1.
INSTANTIATE_TEST_SUITE_P(
    Based, ParseNumberValue,
    ::testing::Values(NumberCase{"&H1F", 31}, NumberCase{"&h1f", 31}, NumberCase{" &HaB", 171},
                      NumberCase{"&O17", 15}, NumberCase{"&o17", 15}, NumberCase{"&17", 15},
                      NumberCase{"&O78", 7}, NumberCase{"&HFFFF", -1}, NumberCase{"&H8000", -32768},
                      NumberCase{"&H7FFF", 32767}, NumberCase{"&O177777", -1},
                      NumberCase{"&H10000", 65536}, NumberCase{"&H0000000000FFFF", -1},
                      NumberCase{"&HFFFFFFFF", -1}, NumberCase{"&H80000000", -2147483648.0},
                      NumberCase{"&H7FFFFFFF", 2147483647}, NumberCase{"&HFFFF%", -1},
                      NumberCase{"&H10000&", 65536}, NumberCase{"&H", 0}, NumberCase{"&", 0},
                      NumberCase{"&HG", 0}, NumberCase{"&O8", 0}, NumberCase{"& H1", 0},
                      NumberCase{"&H1 2", 1}, NumberCase{"-&H1", 0}));

// 2^60 + 129 lies above the halfway point to the next double, but its first 18 digits do not.
INSTANTIATE_TEST_SUITE_P(
    Digits, ParseNumberValue,
    ::testing::Values(NumberCase{"123456789012345678", 123456789012345678.0},
                      NumberCase{"1152921504606847105", 1152921504606846976.0},
                      NumberCase{"1152921504606847104.9", 1152921504606846976.0},
                      NumberCase{".1152921504606847105E19", 1152921504606846976.0},
                      NumberCase{"115292150460684710", 115292150460684710.0},
                      NumberCase{"000000000000000000000000001", 1},
                      NumberCase{"0.0000000000000000000001234", 1.234e-22},
                      NumberCase{"12345678901234567890123", 1.23456789012345678e22},
                      NumberCase{"9007199254740993", 9007199254740992.0},
                      NumberCase{"9007199254740995", 9007199254740996.0},
                      NumberCase{"1.7976931348623157E308", DBL_MAX},
                      NumberCase{"4.9E-324", 0x1p-1074}, NumberCase{"-1e-320", -1e-320},
                      NumberCase{"2E-324", 0}, NumberCase{"-1E-400", 0},
                      NumberCase{"1E-999999999999999999999", 0},
                      NumberCase{"0E999999999999999999999", 0},
                      NumberCase{"0." + std::string(400, '0') + "1", 0},
                      NumberCase{"1" + std::string(300, '0') + "E-300", 1},
                      NumberCase{"0." + std::string(300, '0') + "1E301", 1}));

struct FailureCase {
    std::string text;
    FailureCode code;
};

class ParseNumberFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ParseNumberFailure, RaisesItsFailure) {
    const FailureCase& c = GetParam();
    // Compared as ints because failureOf returns the failure's number, with 0 when nothing was
    // raised. The message is cut to 40 characters since some texts hold 400 zeros.
    EXPECT_EQ(failureOf([&] { parseNumber(c.text); }), static_cast<int>(c.code))
        << "text: " << c.text.substr(0, 40);
}

// A suffix that does not fit wins over the size of the number: 1 with 400 zeros overflows alone
// but is a type mismatch with "%". A point or exponent is enough to fail, so "1.0%" and "1E2%" are
// refused although their values are whole. &H100000000 and &O40000000000 are both 2^32, the first
// value past 32 bits.
INSTANTIATE_TEST_SUITE_P(
    All, ParseNumberFailure,
    ::testing::Values(FailureCase{"1.8E308", FailureCode::Overflow},
                      FailureCase{"-1E309", FailureCode::Overflow},
                      FailureCase{"1E999999999999999999999", FailureCode::Overflow},
                      FailureCase{"1" + std::string(400, '0'), FailureCode::Overflow},
                      FailureCase{"&H100000000", FailureCode::Overflow},
                      FailureCase{"&O40000000000", FailureCode::Overflow},
                      FailureCase{"32768%", FailureCode::TypeMismatch},
                      FailureCase{"-32769%", FailureCode::TypeMismatch},
                      FailureCase{"1.0%", FailureCode::TypeMismatch},
                      FailureCase{"1E2%", FailureCode::TypeMismatch},
                      FailureCase{"1.5 \n%", FailureCode::TypeMismatch},
                      FailureCase{"1" + std::string(400, '0') + "%", FailureCode::TypeMismatch},
                      FailureCase{"2147483648&", FailureCode::TypeMismatch},
                      FailureCase{"1.5&", FailureCode::TypeMismatch},
                      FailureCase{"&H10000%", FailureCode::TypeMismatch}));

// Thirty nines do not fit in 64 bits, so an exponent kept in a plain integer would wrap and could
// even change sign.
TEST(ParseNumber, ExponentBeyondAnyIntegerDoesNotWrapAround) {
    const std::string manyDigits(30, '9');
    EXPECT_EQ(failureOf([&] { parseNumber("1E" + manyDigits); }), 6);
    EXPECT_EQ(parseNumber("1E-" + manyDigits), 0);
    // A megabyte of digits before the point counts for the magnitude without overflowing.
    EXPECT_EQ(failureOf([&] { parseNumber("1" + std::string(1 << 20, '0') + "E-1048570"); }), 0);
    // 1 << 20 is 1048576, so the exponent cancels the zeros exactly and leaves 1.
    EXPECT_EQ(parseNumber("1" + std::string(1 << 20, '0') + "E-1048576"), 1);
}

TEST(ToSingle, RoundsToNearestTiesToEvenAndOverflowsOnlyWhenInfinite) {
    EXPECT_EQ(toSingle(1 + 0x1p-24), 1.0f);              // tie: stays even
    EXPECT_EQ(toSingle(1 + 3 * 0x1p-24), 1 + 0x1p-22f);  // tie: up to even
    // 16777217 is 2^24 + 1, where floats are 2 apart: a tie between 16777216 and 16777218.
    EXPECT_EQ(toSingle(16777217), 16777216.0f);
    EXPECT_EQ(toSingle(-0x1.ffffffp126), -0x1p127f);  // tie below the top: up to even
    // 0x1.ffffffp127 lies halfway between FLT_MAX and 2^128. The double just below it still rounds
    // down to FLT_MAX, while the tie itself would go to 2^128 and so must overflow.
    EXPECT_EQ(toSingle(std::nextafter(0x1.ffffffp127, 0.0)), FLT_MAX);
    EXPECT_EQ(toSingle(1e-50), 0.0f);
    EXPECT_EQ(toSingle(0x1.8p-149), 0x1p-148f);  // tie between the two smallest: even
    EXPECT_EQ(failureOf([] { toSingle(0x1.ffffffp127); }), 6);
    EXPECT_EQ(failureOf([] { toSingle(-DBL_MAX); }), 6);
}

TEST(ParseSingle, RoundsTheTextToDoubleFirst) {
    EXPECT_EQ(parseSingle("0.1"), 0.1f);
    // Slightly above FLT_MAX as a double, but below the halfway point to 2^128, so it rounds down
    // instead of failing.
    EXPECT_EQ(parseSingle("3.4028235E38"), FLT_MAX);
    EXPECT_EQ(parseSingle("1E-50"), 0.0f);
    EXPECT_EQ(failureOf([] { parseSingle("1E39"); }), 6);
    // Just above the halfway point between 1 and the next float: as a double it is that
    // halfway point exactly, which then goes to the even neighbour 1.
    EXPECT_EQ(parseSingle("1.00000005960464477539062500001"), 1.0f);
}

struct IntegerCase {
    std::string text;
    int value;  // or the failure number when `fails`
    // Defaults to false so that rows expecting a value can leave it out.
    bool fails = false;
};

class ParseIntegerCase : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerCase, RoundsTiesToEvenWithinSixteenBits) {
    const IntegerCase& c = GetParam();
    if (c.fails) {
        EXPECT_EQ(failureOf([&] { parseInteger(c.text); }), c.value) << c.text;
    } else {
        EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
    }
}

// The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 ties up to the even
// 32768 and overflows, and -32768.5 ties back to -32768. "1.5%" fails with 13 rather than 6
// because its suffix is refused while the text is read.
INSTANTIATE_TEST_SUITE_P(
    All, ParseIntegerCase,
    ::testing::Values(IntegerCase{"2.5", 2}, IntegerCase{"3.5", 4}, IntegerCase{"-2.5", -2},
                      IntegerCase{"2.51", 3}, IntegerCase{"32767", 32767},
                      IntegerCase{"32767.4", 32767}, IntegerCase{"-32768.5", -32768},
                      IntegerCase{"&HFFFF", -1}, IntegerCase{"&H8000", -32768},
                      IntegerCase{"abc", 0}, IntegerCase{"32768", 6, true},
                      IntegerCase{"32767.5", 6, true}, IntegerCase{"-32769", 6, true},
                      IntegerCase{"1E10", 6, true}, IntegerCase{"&H10000", 6, true},
                      IntegerCase{"1E400", 6, true}, IntegerCase{"1.5%", 13, true}));

}  // namespace
}  // namespace wayp
