/*
 * Checks exact signed decimals, each a whole significand times a power of ten, through their text,
 * equality, sums, order and nearest double. The fixed tables cover edge cases such as signs,
 * cancelling and exponents 600 places apart, with expected text written out or built by withRun. A
 * randomized test then compares sums and order with plain int64 arithmetic. Values are built by
 * the helper d or by the class's own factories, and most checks rely on equal values having one
 * normal form.
 */
#include "numbers/decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "support/digit_runs.h"

namespace wayp {
namespace {

using testing::withRun;

// Gives significand x 10^exponent, so d(-325, -2) is -3.25.
Decimal d(std::int64_t significand, std::int64_t exponent) {
    const bool negative = significand < 0;
    // Negates in unsigned arithmetic, because -INT64_MIN does not fit in an int64. Here it wraps
    // to 9223372036854775808, the right magnitude.
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(significand)
                                    : static_cast<std::uint64_t>(significand);
    return Decimal::fromParts(negative, magnitude, exponent);
}

struct TextCase {
    Decimal value;
    std::string text;
};

// The same value must give the same text however it was written: 60 x 10^-2 and 6 x 10^-1 both
// print "0.6". Zero prints "0" whatever its exponent or sign.
TEST(DecimalText, PlainNotationWithoutSpareZeros) {
    const TextCase cases[] = {
        {Decimal(), "0"},
        {d(0, 7), "0"},
        {Decimal::fromParts(true, 0, -3), "0"},
        {d(6, -1), "0.6"},
        {d(60, -2), "0.6"},
        {d(-325, -2), "-3.25"},
        {d(12, 3), "12000"},
        {d(12000, 0), "12000"},
        {d(1, -6), "0.000001"},
        {d(-5, -1), "-0.5"},
        {d(-5000, -4), "-0.5"},
        {d(123456, -3), "123.456"},
        {d(100, -2), "1"},
        {Decimal::fromInteger(INT64_MIN), "-9223372036854775808"},
        {Decimal::fromInteger(INT64_MAX), "9223372036854775807"},
        {Decimal::fromInteger(-40), "-40"},
        {d(1, 25), withRun("1", 25, '0')},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.value.text(), c.text);
    }
}

// Zero has a single form without a sign, so neither a negative zero passed to fromParts nor the
// negation of zero may differ from Decimal().
TEST(DecimalNormalForm, EqualValuesAreEqual) {
    EXPECT_EQ(d(60, -2), d(6, -1));
    EXPECT_EQ(d(12000, 0), d(12, 3));
    EXPECT_EQ(Decimal::fromParts(true, 0, 5), Decimal());
    EXPECT_FALSE(Decimal::fromParts(true, 0, 5).isNegative());
    EXPECT_TRUE(d(0, 0).isZero());
    EXPECT_EQ(-Decimal(), Decimal());
    EXPECT_FALSE((-Decimal()).isNegative());
    EXPECT_EQ(-d(-325, -2), d(325, -2));
    EXPECT_TRUE((-d(325, -2)).isNegative());
    EXPECT_NE(d(1, 0), d(-1, 0));
    EXPECT_NE(d(1, 0), d(1, 1));
}

struct SumCase {
    Decimal a;
    Decimal b;
    std::string sum;
};

// The pair 10^300 and 10^-300 needs about 600 digits, so it fails if any digit is rounded away.
// With -10^300 the borrow runs through the whole number and leaves 300 nines on each side of the
// point.
TEST(DecimalSum, IsExact) {
    const SumCase cases[] = {
        {d(1, -1), d(2, -1), "0.3"},
        {d(5, -1), d(14, -1), "1.9"},
        {d(4, -1), d(15, -1), "1.9"},
        {d(-325, -2), d(1, 0), "-2.25"},
        {d(1, 0), d(-325, -2), "-2.25"},
        {d(-1, -1), d(-2, -1), "-0.3"},
        {d(3, -1), d(-1, -1), "0.2"},
        {d(1, -1), d(-3, -1), "-0.2"},
        {d(-75, -2), d(75, -2), "0"},
        {d(1, 20), d(-1, 20), "0"},
        {d(5, -1), d(5, -1), "1"},
        {d(999, 0), d(1, 0), "1000"},
        {d(1, 3), d(-1, -3), "999.999"},
        {Decimal(), d(-7, -2), "-0.07"},
        {d(-7, -2), Decimal(), "-0.07"},
        {Decimal::fromInteger(INT64_MIN), Decimal::fromInteger(INT64_MIN), "-18446744073709551616"},
        {d(1, 300), d(1, -300), withRun(withRun("1", 300, '0', "."), 299, '0', "1")},
        {d(-1, 300), d(1, -300), withRun(withRun("-", 300, '9', "."), 300, '9')},
    };
    for (const SumCase& c : cases) {
        EXPECT_EQ((c.a + c.b).text(), c.sum) << c.a.text() << " + " << c.b.text();
        // Runs the same sum through the compound operator, on a copy so that the table entry stays
        // as it was.
        Decimal accumulated = c.a;
        accumulated += c.b;
        EXPECT_EQ(accumulated.text(), c.sum);
    }
    // Sums the same by value are the same by every member.
    EXPECT_EQ(d(1, -1) + d(2, -1), d(3, -1));
    EXPECT_EQ(d(5, -1) + d(14, -1), d(4, -1) + d(15, -1));
    EXPECT_EQ(d(-75, -2) + d(75, -2), Decimal());
    EXPECT_FALSE((d(-75, -2) + d(75, -2)).isNegative());
}

TEST(DecimalOrder, ExactAcrossExponentsAndSigns) {
    EXPECT_LT(d(1, -1), d(2, -1));
    EXPECT_LT(d(-2, -1), d(-1, -1));
    EXPECT_LT(d(-1, 5), Decimal());
    EXPECT_LT(Decimal(), d(1, -300));
    EXPECT_LT(d(-1, -300), Decimal());
    EXPECT_LT(d(-1, 300), d(1, -300));
    EXPECT_LT(d(9, -1), d(1, 0));
    // The exponents alone would mislead here: 99 and 1 x 10^2 differ by one unit, and the place of
    // the leading digit decides. For negative values the order turns round.
    EXPECT_LT(d(99, 0), d(1, 2));
    EXPECT_GT(d(101, 0), d(1, 2));
    EXPECT_GT(d(-99, 0), d(-1, 2));
    EXPECT_LT(d(-101, 0), d(-1, 2));
    // The leading digit in the same place, the exponents apart.
    EXPECT_LT(d(1234, -2), d(1235, -2));
    // 12.345 against 12.35: the significand 12345 is larger than 1235, so the two must be brought
    // to the same exponent before their digits are compared.
    EXPECT_LT(d(12345, -3), d(1235, -2));
    EXPECT_GT(d(12351, -3), d(1235, -2));
    EXPECT_EQ(d(1, -1) + d(2, -1) <=> d(3, -1), std::strong_ordering::equal);
    EXPECT_EQ(Decimal() <=> Decimal(), std::strong_ordering::equal);
}

TEST(DecimalApproximate, GivesTheNearestDouble) {
    EXPECT_EQ(Decimal().approximate(), 0.0);
    EXPECT_EQ(d(1, -1).approximate(), 0.1);
    // Adding the doubles 0.1 and 0.2 gives 0.30000000000000004. The exact sum is converted only
    // once, so it gives 0.3.
    EXPECT_EQ((d(1, -1) + d(2, -1)).approximate(), 0.3);
    EXPECT_EQ(d(-325, -2).approximate(), -3.25);
    EXPECT_EQ(d(17, 300).approximate(), 1.7e301);
    EXPECT_EQ(d(5, -324).approximate(), 5e-324);
    EXPECT_EQ(Decimal::fromInteger(INT64_MIN).approximate(), -9223372036854775808.0);
    // The digits of 1e300 + 1e-300 are too many for a double: 1e300 is nearest.
    EXPECT_EQ((d(1, 300) + d(1, -300)).approximate(), 1e300);
    // Out of range: infinite above, zero below, with the sign.
    EXPECT_EQ(d(1, 400).approximate(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(d(-1, 400).approximate(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(d(1, -400).approximate(), 0.0);
    EXPECT_EQ(d(-1, -400).approximate(), 0.0);
}

// Sums and comparisons of small scaled values against exact whole-number arithmetic: a value
// is units x 10^-scale, both sides in millionths (far inside the int64 range).
TEST(DecimalRandom, AgreesWithWholeNumberArithmetic) {
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::int64_t> units(-2'000'000, 2'000'000);
    std::uniform_int_distribution<int> scale(0, 6);
    const auto powerOfTen = [](int power) {
        std::int64_t result = 1;
        for (int i = 0; i < power; ++i) {
            result *= 10;
        }
        return result;
    };
    for (int round = 0; round < 5000; ++round) {
        const std::int64_t unitsA = units(random);
        // Every seventh round shrinks b's units to between -2 and 2, so that a small number often
        // meets a much larger one.
        std::int64_t unitsB = units(random) / (round % 7 == 0 ? 1'000'000 : 1);
        const int scaleA = scale(random);
        int scaleB = scale(random);
        // The limit on scaleA keeps scaleB at 6 or below, so the power 6 - scaleB never goes
        // negative. With unitsA = 37 and scaleA = 2, round 10 pairs 0.37 with 370 x 10^-3, and
        // round 15 pairs it with -370 x 10^-3, which sums to zero.
        if (round % 5 == 0 && scaleA < 6) {
            // The same value written with one more place, or its negation: ties and cancelling.
            unitsB = (round % 2 == 0 ? 10 : -10) * unitsA;
            scaleB = scaleA + 1;
        }
        const Decimal a = d(unitsA, -scaleA);
        const Decimal b = d(unitsB, -scaleB);
        // Brings the value to millionths: 325 at scale 2 becomes 325 x 10^4 = 3250000. Either side
        // stays within 2 x 10^12.
        const std::int64_t exactA = unitsA * powerOfTen(6 - scaleA);
        const std::int64_t exactB = unitsB * powerOfTen(6 - scaleB);
        const std::int64_t exactSum = exactA + exactB;
        const Decimal sum = a + b;
        // The sum in millionths, as the whole number compares it.
        const Decimal expected = d(exactSum, -6);
        // Compares the decimals themselves, not their text, so the sum must also come out in
        // normal form.
        ASSERT_EQ(sum, expected) << a.text() << " + " << b.text() << " = " << sum.text();
        ASSERT_EQ(a <=> b, exactA <=> exactB) << a.text() << " <=> " << b.text();
        ASSERT_EQ(sum <=> a, exactSum <=> exactA) << sum.text() << " <=> " << a.text();
        ASSERT_EQ(a == b, exactA == exactB);
    }
}

}  // namespace
}  // namespace wayp
