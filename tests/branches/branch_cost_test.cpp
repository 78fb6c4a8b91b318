/*
 * Pins down which texts readCost takes as a cost and how it tells its two kinds of refusal apart.
 * An accepted text gives an exact decimal value, a malformed one gives no value, and a well-formed
 * number beyond the range gives no value but sets outOfRange. The three tests cover these outcomes
 * in turn.
 */
#include "branches/branch_cost.h"

#include <gtest/gtest.h>

#include <string>

namespace wayp {
namespace {

struct CostCase {
    std::string text;
    // Decimal::text() of the value.
    std::string value;
};

TEST(BranchCost, ReadsDecimalNumbersExactly) {
    const std::string thousandZeros(1000, '0');
    // The range goes by the places of the digits that count, from 10^1000 down to 10^-1000. So
    // 123e998, whose first digit stands at 10^1000, is still read, while 1234e998 in the last test
    // is not. Zero drops its sign and takes any exponent, even one too long for 64 bits.
    const CostCase cases[] = {
        {"0.1", "0.1"},
        {"-2.50", "-2.5"},
        {"1e3", "1000"},
        {".5", "0.5"},
        {"5.", "5"},
        {"+7", "7"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"00012.3400", "12.34"},
        {"1E-3", "0.001"},
        {"2.5e+2", "250"},
        {"12e-00001", "1.2"},
        // More digits than a uint64 holds, every one of them kept.
        {"1234567890123456789012345.5", "1234567890123456789012345.5"},
        {"-0.00000000000000000000000000000000000000001234567890123456789",
         "-0.00000000000000000000000000000000000000001234567890123456789"},
        // The bounds of the range, and zero whatever its exponent.
        {"1e1000", "1" + thousandZeros},
        {"123e998", "123" + std::string(998, '0')},
        {"1e-1000", "0." + std::string(999, '0') + "1"},
        {"0e999999999999999999999", "0"},
        // Zeros that do not count do not take it out of range.
        {"1" + std::string(5000, '0') + "e-5000", "1"},
        {"0." + std::string(5000, '0') + "25e5000", "0.25"},
    };
    for (const CostCase& c : cases) {
        const CostReading reading = readCost(c.text);
        // Stops the test before the value is dereferenced below.
        ASSERT_TRUE(reading.value.has_value()) << c.text;
        EXPECT_FALSE(reading.outOfRange) << c.text;
        EXPECT_EQ(reading.value->text(), c.value) << c.text;
    }
}

TEST(BranchCost, RefusesOtherText) {
    // Blanks are refused even at the start, so a caller has to strip them before the call.
    const std::string refused[] = {"",
                                   "+",
                                   "-",
                                   ".",
                                   "1.2.3",
                                   "--1",
                                   "+-1",
                                   "1e",
                                   "1e+",
                                   "e5",
                                   ".e1",
                                   "0x10",
                                   "inf",
                                   "nan",
                                   "1 0",
                                   "1,5",
                                   "1e5.5",
                                   "1.5f",
                                   "\xEF\xBC\x91" /* a fullwidth 1 */,
                                   " 1"};
    for (const std::string& text : refused) {
        const CostReading reading = readCost(text);
        EXPECT_FALSE(reading.value.has_value()) << text;
        // Keeps malformed text distinct from a number that is merely too large or too fine.
        EXPECT_FALSE(reading.outOfRange) << text;
    }
}

TEST(BranchCost, RefusesNumbersBeyondTheRange) {
    // Both ends are passed by one place: 1 with 1001 zeros is 1e1001, and the last text has its
    // final digit at 10^-1001. The exponent of 23 digits must count as out of range, not wrap
    // round to a small number.
    const std::string outOfRange[] = {"1e1001",
                                      "1234e998",
                                      "1e-1001",
                                      "1e999999999",
                                      "-1e99999999999999999999999",
                                      "1" + std::string(1001, '0'),
                                      "1." + std::string(1000, '0') + "1"};
    for (const std::string& text : outOfRange) {
        const CostReading reading = readCost(text);
        EXPECT_FALSE(reading.value.has_value()) << text;
        EXPECT_TRUE(reading.outOfRange) << text;
    }
}

}  // namespace
}  // namespace wayp
