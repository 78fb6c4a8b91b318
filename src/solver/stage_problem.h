#pragma once

#include <cstdint>

#include "numbers/nearest_whole.h"

namespace wayp {

// The highest index of every table; index 0 is never used.
inline constexpr int MAX_INDEX = 10;
inline constexpr int TABLE_SIZE = MAX_INDEX + 1;

// A branch cost above this is the data file's way of saying "no branch": the report shows it
// as eight blanks.
inline constexpr double NO_BRANCH_THRESHOLD = 9999999.99;

// Whether a cost stands for a missing branch (or a route that needs one).
inline bool isNoBranchCost(float cost) {
    return static_cast<double>(cost) > NO_BRANCH_THRESHOLD;
}

// One stagecoach network as the data file gives it; every entry zero before loading.
struct StageProblem {
    float stageCount = 0;
    float nodeCount[TABLE_SIZE] = {};
    std::int16_t nodeLabel[TABLE_SIZE][TABLE_SIZE] = {};
    // branchCost[i][j][k]: from node j of stage i to node k of stage i+1.
    float branchCost[TABLE_SIZE][TABLE_SIZE][TABLE_SIZE] = {};
};

// What the backward recursion and the route tracing compute; every entry zero before solving.
struct StageSolution {
    float costToGo[TABLE_SIZE][TABLE_SIZE] = {};
    std::int16_t nextLabel[TABLE_SIZE][TABLE_SIZE] = {};
    std::int16_t route[TABLE_SIZE] = {};
};

// The last index a counter takes in "for (float k = 1; k <= count; k += 1)", 0 when the loop
// does not run: such a counter takes only whole values, exactly, and each index is the counter
// itself, so a loop may count with this instead. A count is at most MAX_INDEX (or not a number,
// which runs no loop), as the loader makes sure.
inline int lastCounter(float count) {
    return count >= 1.0f ? static_cast<int>(count) : 0;
}

// The table index of a single-precision loop counter: the nearest integer, ties to even.
// Called for every table entry the program reads, so it stays inline.
inline int tableIndex(float counter) {
    return static_cast<int>(nearestWhole(counter));
}

}  // namespace wayp
