/*
 * Checks the text formatFreeNumber gives for a float: a minus or blank, the number rounded to at
 * most seven significant digits with trailing zeros dropped, and one closing blank. Where the
 * digits lie around the decimal point decides between plain notation and an exponent. Finite cases
 * pass through shown, which makes the blanks visible, while infinities and NaN are compared as
 * they come.
 */
#include "numbers/free_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace wayp {
namespace {

// Texts below use "." for one blank, so that the sign position and the blank behind show.
std::string shown(float value) {
    std::string text(formatFreeNumber(value).view());
    for (char& c : text) {
        if (c == ' ') {
            c = '.';
        }
    }
    return text;
}

// The expected text follows the value the float holds, not the literal: 16777217 cannot be held
// and becomes 16777216, shown as 1.677722E+07. 5000000.5 is held exactly, so its eighth digit 5 is
// a true tie, which goes up to 5000001.
TEST(FreeFormat, WorkedValues) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0F, ".0."},
        {-0.0F, ".0."},
        {11.0F, ".11."},
        {12.5F, ".12.5."},
        {0.5F, "..5."},
        {-0.5F, "-.5."},
        {-3.25F, "-3.25."},
        {0.1F, "..1."},
        {0.001F, "..001."},
        {1.0F / 3.0F, "..3333333."},
        {2.0F / 3.0F, "..6666667."},
        {100.0F, ".100."},
        {271.0F, ".271."},
        {123456.7F, ".123456.7."},
        {1234.5678F, ".1234.568."},
        {1234567.0F, ".1234567."},
        {9999999.0F, ".9999999."},
        {5000000.5F, ".5000001."},
        {1299999.5F, ".1300000."},
        {10000000.0F, ".1E+07."},
        {12345678.0F, ".1.234568E+07."},
        {16777217.0F, ".1.677722E+07."},
        {1e10F, ".1E+10."},
        {0.0000001F, "..0000001."},
        {0.00000001F, ".1E-08."},
        {0.000015F, "..000015."},
        {0.0000123F, "..0000123."},
        {0.00001234F, ".1.234E-05."},
        {0.0123F, "..0123."},
        {0.012345678F, ".1.234568E-02."},
        {-1e-20F, "-1E-20."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.value), c.text) << "value " << c.value;
    }
}

// 9999999.5 lies where floats are whole numbers only, so it is held as 10000000, whose eight
// places before the point call for an exponent.
TEST(FreeFormat, NotationChangesAtTheTopByPointAndAtTheBottomByLastDigit) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        // 0.09999995 is held as 0.0999999493...: seven digits 9999995, the last at the eighth
        // decimal place.
        {0.09999995F, ".9.999995E-02."},
        {0.0999999F, "..0999999."},
        {-1234567.75F, "-1234568."},
        {9999999.5F, ".1E+07."},
        {std::numeric_limits<float>::max(), ".3.402823E+38."},
        {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45."},
        {1e-7F * 1.5F, ".1.5E-07."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.value), c.text) << "value " << c.value;
    }
}

TEST(FreeFormat, NonFiniteValuesShowAPlainText) {
    EXPECT_EQ(formatFreeNumber(std::numeric_limits<float>::infinity()), " INF ");
    EXPECT_EQ(formatFreeNumber(-std::numeric_limits<float>::infinity()), "-INF ");
    EXPECT_EQ(formatFreeNumber(std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

}  // namespace
}  // namespace wayp
