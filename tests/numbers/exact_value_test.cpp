/*
 * Checks the exact decimal a number scanner gives for a text, before it is rounded to single
 * precision. A scanner takes characters first and is asked for a result afterwards, either
 * exactValue or value. The parameterized test compares the exact text, its agreement with value
 * after rounding, and feeding the text whole or byte by byte. The last test checks that both
 * results fail with the same code.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "failure/failure_code.h"
#include "numbers/decimal.h"
#include "numbers/number_parser.h"
#include "support/digit_runs.h"
#include "support/failure_of.h"

namespace wayp {
namespace {

using testing::withRun;

using testing::failureOf;

NumberScanner scanned(std::string_view text) {
    NumberScanner scanner;
    scanner.take(text);
    return scanner;
}

struct ExactCase {
    std::string text;
    std::string exact;
};

class ExactValueOf : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactValueOf, IsTheTextBeforeRounding) {
    // The scanner is const, so asking for the exact value cannot disturb the later request for the
    // rounded one.
    const ExactCase& c = GetParam();
    const NumberScanner scanner = scanned(c.text);
    const Decimal exact = scanner.exactValue();
    EXPECT_EQ(exact.text(), c.exact) << "text: " << ::testing::PrintToString(c.text);
    // The exact value rounds to the same single-precision value the run reads.
    EXPECT_EQ(static_cast<float>(exact.approximate()), toSingle(scanner.value()))
        << "text: " << ::testing::PrintToString(c.text);
    // Byte by byte, the scanner ends in the same state.
    NumberScanner byBytes;
    // Feeding single bytes shows that the result does not depend on how the input is split, even
    // inside an exponent or a "&H" prefix.
    for (const char byte : c.text) {
        byBytes.take(byte);
    }
    EXPECT_EQ(byBytes.exactValue(), exact) << "byte by byte: " << c.text;
}

// Hexadecimal texts take their sign from their width: &HFFFF and &HFFFFFFFF are both -1, while
// &H10000 is 65536. Blanks and line breaks inside a number are skipped, so "2\n4" is 24. An
// exponent of -320 still keeps its digit, though a float would hold zero, while -400 gives zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExactValueOf,
    ::testing::Values(ExactCase{"0.1", "0.1"}, ExactCase{"1.9", "1.9"}, ExactCase{"-3.25", "-3.25"},
                      ExactCase{"&HFFFF", "-1"}, ExactCase{"&HFFFFFFFF", "-1"},
                      ExactCase{"&H10000", "65536"}, ExactCase{"&O17", "15"},
                      ExactCase{"&17", "15"}, ExactCase{"&H", "0"}, ExactCase{"1E3", "1000"},
                      ExactCase{"1.5D-2", "0.015"}, ExactCase{"12%", "12"}, ExactCase{"  7x", "7"},
                      ExactCase{"4x", "4"}, ExactCase{"", "0"}, ExactCase{"-", "0"},
                      ExactCase{"-0", "0"}, ExactCase{"-0.000E7", "0"}, ExactCase{".5", "0.5"},
                      ExactCase{"000.0012500", "0.00125"}, ExactCase{"2\n4", "24"},
                      ExactCase{"- 1 2\t.\r5\nE 1", "-125"},
                      // Digits beyond the 18th are dropped, but count for the magnitude.
                      ExactCase{"123456789012345678901", "123456789012345678000"},
                      ExactCase{"0.1234567890123456789", "0.123456789012345678"},
                      ExactCase{"1e-400", "0"}, ExactCase{"-1e-400", "0"},
                      ExactCase{"1e-320", withRun("0.", 319, '0', "1")},
                      ExactCase{"3e38", withRun("3", 38, '0')}));

TEST(ExactValueFailures, AreTheFailuresOfTheValue) {
    struct FailureCase {
        std::string text;
        FailureCode code;
    };
    const FailureCase cases[] = {
        {"1e400", FailureCode::Overflow},           {"-1e309", FailureCode::Overflow},
        {"&H100000000", FailureCode::Overflow},     {"1.5%", FailureCode::TypeMismatch},
        {"1e2%", FailureCode::TypeMismatch},        {"32768%", FailureCode::TypeMismatch},
        {"2147483648&", FailureCode::TypeMismatch}, {"&H10000%", FailureCode::TypeMismatch},
    };
    for (const FailureCase& c : cases) {
        // Scanning happens outside failureOf, so a text that cannot be represented must not fail
        // until a result is asked for.
        const NumberScanner scanner = scanned(c.text);
        EXPECT_EQ(failureOf([&] { scanner.exactValue(); }), static_cast<int>(c.code)) << c.text;
        EXPECT_EQ(failureOf([&] { scanner.value(); }), static_cast<int>(c.code)) << c.text;
    }
}

}  // namespace
}  // namespace wayp
