/*
 * Checks nearestWhole, which rounds a float or double to a whole number with ties going to even,
 * first on worked values and then against std::nearbyint over strided, dense and random inputs.
 * expectNearbyint does each comparison on the bits that bitsOf extracts. The reference relies on
 * the default rounding mode, to nearest with ties to even, which nothing here changes.
 */
#include "numbers/nearest_whole.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

namespace wayp {
namespace {

// The bits of a value, so that zeros of either sign and every value compare exactly.
template <class T>
auto bitsOf(T value) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    return std::bit_cast<Bits>(value);
}

// The written-out rounding against the library's, bit for bit (the sign of a zero included).
template <class T>
void expectNearbyint(T value) {
    const T expected = std::nearbyint(value);
    const T found = nearestWhole(value);
    // A NaN has many bit patterns and equals nothing, itself included, so it is settled here
    // before the bits are compared.
    if (std::isnan(expected)) {
        ASSERT_TRUE(std::isnan(found)) << value;
        return;
    }
    ASSERT_EQ(bitsOf(found), bitsOf(expected)) << value;
}

// 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting off the
// fraction would give 1, not 0.
TEST(NearestWhole, TiesGoToEvenAndTheSignStays) {
    const struct {
        double value;
        double whole;
    } cases[] = {{0.5, 0.0},
                 {1.5, 2.0},
                 {2.5, 2.0},
                 {-2.5, -2.0},
                 {-0.4, -0.0},
                 {0.49999999999999994, 0.0},
                 {4503599627370495.5, 4503599627370496.0},
                 {1e300, 1e300},
                 {-32768.5, -32768.0},
                 {32767.5, 32768.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(nearestWhole(c.value), c.whole) << c.value;
        // 0.0 and -0.0 compare equal, so the sign needs its own check: -0.4 must give -0.0.
        EXPECT_EQ(std::signbit(nearestWhole(c.value)), std::signbit(c.whole)) << c.value;
    }
    EXPECT_TRUE(std::isnan(nearestWhole(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(nearestWhole(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
}

TEST(NearestWhole, AgreesWithNearbyintForFloats) {
    // Every float of magnitude below 2^-2 up to 2^25 at a stride, all of them around the edge
    // of the written-out range, and the special values.
    for (std::uint32_t bits = 0x3E800000U; bits < 0x4C000000U; bits += 97) {
        expectNearbyint(std::bit_cast<float>(bits));
        expectNearbyint(-std::bit_cast<float>(bits));
    }
    // 0x4B000000 is 2^23, from where floats have no fraction; this walks the 4096 bit patterns on
    // either side.
    for (std::uint32_t bits = 0x4AFFF000U; bits < 0x4B001000U; ++bits) {
        expectNearbyint(std::bit_cast<float>(bits));
        expectNearbyint(-std::bit_cast<float>(bits));
    }
    for (const float special :
         {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::infinity()}) {
        expectNearbyint(special);
        expectNearbyint(-special);
    }
}

TEST(NearestWhole, AgreesWithNearbyintForDoubles) {
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> small(-70000.0, 70000.0);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int i = 0; i < 300000; ++i) {
        expectNearbyint(small(random));
        expectNearbyint(std::bit_cast<double>(anyBits(random)));
    }
    for (int whole = -40000; whole <= 40000; ++whole) {
        const double half = whole + 0.5;
        expectNearbyint(half);
        expectNearbyint(std::nextafter(half, 0.0));
        expectNearbyint(std::nextafter(half, 1e9));
    }
    // Just below 2^52 doubles lie 0.5 apart, so every second step down is a tie; from 2^52 up they
    // are all whole.
    double edge = 4503599627370496.0;  // 2^52
    for (int step = 0; step < 64; ++step) {
        expectNearbyint(edge);
        expectNearbyint(-edge);
        edge = std::nextafter(edge, 0.0);
    }
}

}  // namespace
}  // namespace wayp
