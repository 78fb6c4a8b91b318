#include "numbers/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "support/decimal_text.h"

namespace wayp {
namespace {

using testing::roundDigits;
using testing::toDecimalDigits;

struct FloatCase {
    float value;
    DecimalDigits expected;
};

TEST(DecimalDigits, FloatShowsItsExactBinaryValueAtSixteenDigits) {
    const FloatCase cases[] = {
        {0.0F, {false, "0", 0}},
        {-0.0F, {false, "0", 0}},
        {1.0F, {false, "1", 1}},
        {-7.0F, {true, "7", 1}},
        {100.0F, {false, "1", 3}},
        {0.5F, {false, "5", 0}},
        {16777216.0F, {false, "16777216", 8}},
        // 12.354999542236328125 and 0.99500000476837158203125: the digits of the float, not
        // of the text it was written as.
        {12.355F, {false, "1235499954223633", 2}},
        {0.995F, {false, "9950000047683716", 0}},
        {0.1F, {false, "1000000014901161", 0}},
        // 2^-24 is exactly 5.9604644775390625e-8: the 17th digit is a tie, which goes up here
        // where rounding to even would keep ...062.
        {std::ldexp(1.0F, -24), {false, "5960464477539063", -7}},
        {std::numeric_limits<float>::max(), {false, "3402823466385289", 39}},
        {-std::numeric_limits<float>::denorm_min(), {true, "1401298464324817", -44}},
        {std::numeric_limits<float>::min(), {false, "1175494350822288", -37}},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(toDecimalDigits(c.value), c.expected) << "value " << c.value;
    }
}

TEST(DecimalDigits, IntegerKeepsEveryDigitAndDropsTrailingZeros) {
    const struct {
        std::int16_t value;
        DecimalDigits expected;
    } cases[] = {
        {0, {false, "0", 0}},         {1200, {false, "12", 4}},     {-5, {true, "5", 1}},
        {32767, {false, "32767", 5}}, {-32768, {true, "32768", 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toDecimalDigits(c.value), c.expected) << "value " << c.value;
    }
}

TEST(DecimalDigits, NonFiniteValuesGiveZero) {
    EXPECT_EQ(toDecimalDigits(std::numeric_limits<float>::infinity()), DecimalDigits{});
    EXPECT_EQ(toDecimalDigits(-std::numeric_limits<float>::infinity()), DecimalDigits{});
    EXPECT_EQ(toDecimalDigits(std::numeric_limits<float>::quiet_NaN()), DecimalDigits{});
}

struct RoundCase {
    DecimalDigits input;
    int count;
    DecimalDigits expected;
};

TEST(DecimalDigits, RoundingLooksAtTheDecidingDigitOnly) {
    const RoundCase cases[] = {
        {{false, "12345", 3}, 3, {false, "123", 3}},
        {{false, "12355", 3}, 3, {false, "124", 3}},
        // Nines after a 4 do not push it up: only the deciding digit counts.
        {{false, "1249999", 1}, 2, {false, "12", 1}},
        {{false, "125", 1}, 2, {false, "13", 1}},
        // The carry runs through nines; the zeros it leaves are dropped.
        {{false, "129951", 2}, 4, {false, "13", 2}},
        {{true, "99951", -3}, 3, {true, "1", -2}},
        {{false, "1201", 4}, 3, {false, "12", 4}},
        // A count at or above the digits held changes nothing.
        {{false, "125", 1}, 3, {false, "125", 1}},
        {{false, "125", 1}, 16, {false, "125", 1}},
        // Count 0: the first digit decides between one unit a place up and zero.
        {{false, "5", 0}, 0, {false, "1", 1}},
        {{true, "95", 3}, 0, {true, "1", 4}},
        {{false, "49", 0}, 0, {false, "0", 0}},
        // Rounding to zero keeps the sign.
        {{true, "4", -2}, 0, {true, "0", 0}},
        // Below 0 the deciding digit is a zero before the first one.
        {{true, "9", 1}, -1, {true, "0", 0}},
        {{false, "0", 0}, 0, {false, "0", 0}},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(roundDigits(c.input, c.count), c.expected)
            << c.input.digits << " at " << c.input.pointPosition << " to " << c.count;
    }
}

TEST(DecimalDigits, RoundingIsHalfAwayFromZeroForNegativeValues) {
    EXPECT_EQ(roundDigits(toDecimalDigits(2.5F), 1), (DecimalDigits{false, "3", 1}));
    EXPECT_EQ(roundDigits(toDecimalDigits(-2.5F), 1), (DecimalDigits{true, "3", 1}));
}

TEST(DecimalDigits, ExponentTextHasASignAndAtLeastTwoDigits) {
    const struct {
        int exponent;
        const char* text;
    } cases[] = {{0, "E+00"},  {5, "E+05"},   {-5, "E-05"},
                 {38, "E+38"}, {-45, "E-45"}, {123, "E+123"}};
    for (const auto& c : cases) {
        EXPECT_EQ(exponentText(c.exponent), c.text);
    }
}

}  // namespace
}  // namespace wayp
