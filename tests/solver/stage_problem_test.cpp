/*
 * Checks the two conversions from float counters to whole numbers: lastCounter against a loop that
 * really counts, and tableIndex against fixed values and std::nearbyint. The nearbyint comparisons
 * are dense around the table indices, then cover the edges of the larger ranges and a random
 * sample.
 */
#include "solver/stage_problem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace wayp {
namespace {

// The inline rounding against nearbyint itself, which it stands in for.
void expectNearbyint(float counter) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even. A
    // failed ASSERT leaves only this helper, so the caller's loop goes on.
    ASSERT_EQ(tableIndex(counter), static_cast<int>(std::nearbyint(counter))) << counter;
}

TEST(LastCounter, IsTheLastWholeCounterALoopUpToTheCountTakes) {
    const struct {
        float count;
        int last;
    } cases[] = {{std::nanf(""), 0}, {-3.0f, 0},  {0.0f, 0},   {0.99f, 0}, {1.0f, 1},
                 {2.5f, 2},          {9.999f, 9}, {10.0f, 10}, {10.9f, 10}};
    for (const auto& c : cases) {
        int taken = 0;
        // For 2.5 the loop takes 1 and 2 and stops at 3. NaN fails the comparison at once, so the
        // result stays 0.
        for (float k = 1.0f; k <= c.count; k += 1.0f) {
            taken = tableIndex(k);
        }
        EXPECT_EQ(taken, c.last) << c.count;
        EXPECT_EQ(lastCounter(c.count), c.last) << c.count;
    }
}

// 0.49999997 must give 0: adding 0.5 in single precision and truncating would round the sum up to
// 1.
TEST(TableIndex, TiesGoToEvenAndNegativesRoundTheSameWay) {
    const struct {
        float counter;
        int index;
    } cases[] = {{0.0f, 0},   {-0.0f, 0},  {0.5f, 0},        {1.5f, 2},
                 {2.5f, 2},   {3.5f, 4},   {0.49999997f, 0}, {0.50000006f, 1},
                 {-0.5f, 0},  {-1.5f, -2}, {-2.5f, -2},      {9.4f, 9},
                 {10.0f, 10}, {10.5f, 10}, {1e-30f, 0},      {4194303.5f, 4194304}};
    for (const auto& c : cases) {
        EXPECT_EQ(tableIndex(c.counter), c.index) << c.counter;
    }
}

TEST(TableIndex, AgreesWithNearbyintAroundEveryIntegerAndHalfOfTheTables) {
    // Every multiple of 1/1024 from -16 to 16, and the 256 floats on either side of each
    // integer and each half between them.
    for (int step = -16 * 1024; step <= 16 * 1024; ++step) {
        expectNearbyint(static_cast<float>(step) / 1024.0f);
    }
    for (int half = -32; half <= 32; ++half) {
        float below = static_cast<float>(half) / 2.0f;
        float above = below;
        for (int step = 0; step < 256; ++step) {
            below = std::nextafter(below, -100.0f);
            above = std::nextafter(above, 100.0f);
            expectNearbyint(below);
            expectNearbyint(above);
        }
    }
}

TEST(TableIndex, AgreesWithNearbyintAtTheEdgeOfTheInlineRangeAndBeyond) {
    // Between 4194304 and 8388608 floats are 0.5 apart, so ties still occur there; from 8388608 on
    // each float is whole.
    for (const float edge : {4194304.0f, 8388608.0f, 16777216.0f, 1e9f}) {
        float below = edge;
        float above = edge;
        for (int step = 0; step < 64; ++step) {
            expectNearbyint(below);
            expectNearbyint(-below);
            expectNearbyint(above);
            expectNearbyint(-above);
            below = std::nextafter(below, 0.0f);
            // Stepping towards 2e9 keeps the values within the range of a 32-bit int.
            above = std::nextafter(above, 2e9f);
        }
    }
    std::mt19937 random(16);
    std::uniform_real_distribution<float> counters(-4194304.0f, 4194304.0f);
    for (int i = 0; i < 200000; ++i) {
        expectNearbyint(counters(random));
    }
}

}  // namespace
}  // namespace wayp
