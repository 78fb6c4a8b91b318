/*
 * Checks unsigned whole numbers of any length against decimal text worked out by hand. Operands
 * wider than 64 bits come from fromText, which uses the multiplication and addition under test, so
 * a fault in either also upsets the subtraction, factor and order tests. Many operands sit next to
 * a multiple of nine digits, where a carry, a borrow or a dropped top limb is expected.
 */
#include "numbers/big_unsigned.h"

#include <gtest/gtest.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/digit_runs.h"

namespace wayp {
namespace {

using testing::withRun;

// The number with the given decimal digits, built by the operations under test.
BigUnsigned fromText(const std::string& digits) {
    // Starts at zero and appends one digit per step, so "120" goes 1, 12, 120. The text must hold
    // decimal digits only, because any other character would be added as a wrong amount.
    BigUnsigned number;
    for (const char digit : digits) {
        number *= 10;
        number += BigUnsigned(static_cast<std::uint64_t>(digit - '0'));
    }
    return number;
}

TEST(BigUnsignedText, GivesTheDigitsOfEveryLimb) {
    EXPECT_EQ(BigUnsigned().text(), "0");
    EXPECT_EQ(BigUnsigned(0).text(), "0");
    EXPECT_TRUE(BigUnsigned(0).isZero());
    EXPECT_EQ(BigUnsigned(7).text(), "7");
    // Lower limbs keep their leading zeros.
    EXPECT_EQ(BigUnsigned(1'000'000'001).text(), "1000000001");
    EXPECT_EQ(BigUnsigned(UINT64_MAX).text(), "18446744073709551615");
    EXPECT_EQ(BigUnsigned(UINT64_MAX).digitCount(), 20U);
    EXPECT_EQ(BigUnsigned(999'999'999).digitCount(), 9U);
    EXPECT_EQ(BigUnsigned(0).digitCount(), 1U);
}

TEST(BigUnsignedAdd, CarriesAcrossLimbs) {
    // Eighteen nines plus one carries through every digit and gives a nineteenth.
    BigUnsigned sum(999'999'999'999'999'999ULL);
    sum += BigUnsigned(1);
    EXPECT_EQ(sum.text(), "1000000000000000000");
    sum += BigUnsigned(UINT64_MAX);
    EXPECT_EQ(sum.text(), "19446744073709551615");
    // The shorter number on the left grows to the longer one.
    BigUnsigned small(5);
    small += fromText("999999999999999999999999999995");
    EXPECT_EQ(small.text(), "1000000000000000000000000000000");
    BigUnsigned zero;
    zero += BigUnsigned();
    EXPECT_TRUE(zero.isZero());
}

TEST(BigUnsignedSubtract, BorrowsAcrossLimbsAndDropsTopZeros) {
    BigUnsigned difference = fromText("1000000000000000000000000000000");
    // The one is borrowed through thirty zeros, and the result is a digit shorter. Each amount
    // taken away here is no larger than what is left, as an unsigned result cannot go below zero.
    difference -= BigUnsigned(1);
    EXPECT_EQ(difference.text(), "999999999999999999999999999999");
    difference -= fromText("999999999999999999000000000000");
    EXPECT_EQ(difference.text(), "999999999999");
    difference -= BigUnsigned(999'999'999'999ULL);
    EXPECT_TRUE(difference.isZero());
    // Equality with a fresh zero shows that the former length leaves no trace.
    EXPECT_EQ(difference, BigUnsigned());
}

TEST(BigUnsignedMultiply, ByFactorAndByPowersOfTen) {
    BigUnsigned product(UINT64_MAX);
    // The factor is 2^32 - 1, the largest that fits in 32 bits.
    product *= 4'294'967'295U;
    EXPECT_EQ(product.text(), "79228162495817593515539431425");
    product *= 0;
    EXPECT_TRUE(product.isZero());

    for (const std::uint64_t power : {0U, 1U, 8U, 9U, 10U, 17U, 18U, 400U}) {
        BigUnsigned shifted(123);
        shifted.multiplyByPowerOfTen(power);
        EXPECT_EQ(shifted.text(), withRun("123", power, '0')) << power;
    }
    BigUnsigned zero;
    zero.multiplyByPowerOfTen(50);
    EXPECT_TRUE(zero.isZero());
}

TEST(BigUnsignedFactorTen, TakesOnlyWhatIsThere) {
    BigUnsigned number(12);
    number.multiplyByPowerOfTen(20);
    int taken = 0;
    // The call both divides and reports, so the loop ends at the 2 of 12, after exactly the twenty
    // zeros added above.
    while (number.takeFactorTen()) {
        ++taken;
    }
    EXPECT_EQ(taken, 20);
    EXPECT_EQ(number.text(), "12");
    // A digit other than zero at the end, and zero itself, take none and stay as they are.
    BigUnsigned odd = fromText("1000000000000000000001");
    EXPECT_FALSE(odd.takeFactorTen());
    EXPECT_EQ(odd.text(), "1000000000000000000001");
    BigUnsigned zero;
    EXPECT_FALSE(zero.takeFactorTen());
    EXPECT_TRUE(zero.isZero());
    // Dividing shortens the number by a limb when the top one empties.
    BigUnsigned top(1'000'000'000);
    EXPECT_TRUE(top.takeFactorTen());
    EXPECT_EQ(top.text(), "100000000");
    EXPECT_EQ(top, BigUnsigned(100'000'000));
}

TEST(BigUnsignedOrder, ByLengthThenFromTheTopLimb) {
    const BigUnsigned big = fromText("1000000000000000000000");
    EXPECT_LT(BigUnsigned(), BigUnsigned(1));
    EXPECT_LT(BigUnsigned(999'999'999), BigUnsigned(1'000'000'000));
    EXPECT_LT(BigUnsigned(UINT64_MAX), big);
    EXPECT_GT(fromText("2000000000000000000001"), fromText("2000000000000000000000"));
    // The smaller number has the larger digits lower down, so a comparison that began at the
    // bottom would get this wrong.
    EXPECT_LT(fromText("1999999999000000000000"), fromText("2000000000000000000000"));
    EXPECT_EQ(big <=> fromText("1000000000000000000000"), std::strong_ordering::equal);
    EXPECT_NE(big, BigUnsigned(1));
}

}  // namespace
}  // namespace wayp
