#include <gtest/gtest.h>

#include <vector>

#include "solver/backward_solver.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::makeProblem;
using testing::StageNetwork;

std::vector<int> setOf(std::uint16_t bits) {
    std::vector<int> nodes;
    for (int k = 1; k <= MAX_INDEX; ++k) {
        if (hasBestNext(bits, k)) {
            nodes.push_back(k);
        }
    }
    return nodes;
}

struct BestNextCase {
    const char* name;
    StageProblem problem;
    int stage;
    int node;
    std::vector<int> expected;
};

class BestNext : public ::testing::TestWithParam<BestNextCase> {};

TEST_P(BestNext, HoldsEveryExactTieAndTheChoice) {
    const BestNextCase& c = GetParam();
    StageSolution solution;
    solveBackward(c.problem, solution);
    EXPECT_EQ(setOf(solution.bestNext[c.stage][c.node]), c.expected) << c.name;
}

// 0.1 and 0.2 in single precision: both sums are 0.3000000044..., the first stored rounds up to
// 0.3000000119..., so the second moves the choice and neither sum equals the stored cost.
StageProblem roundingProblem() {
    return makeProblem({{{1}, {2, 3}, {4}}, {{{0.1f, 0.2f}}, {{0.2f}, {0.1f}}}});
}

// Three sums of 2: every one is a tie, the first is chosen.
StageProblem threeTies() {
    return makeProblem({{{1}, {2, 3, 4}, {5}}, {{{1, 1.5f, 0.5f}}, {{1}, {0.5f}, {1.5f}}}});
}

// The next stage has no nodes: nothing to follow, though the recursion takes branch 1.
StageProblem emptyNextStage() {
    return makeProblem({{{1}, {}, {3}}, {{{}}, {}}});
}

// A stage count of 3.5 rounds the stages 1.5 and 2.5 both to index 2, so stage 2 is summed onto
// itself. Its node 1 takes branch 2 (-5 + 1) over branch 1 (0 + 0); branch 1's sum taken afresh,
// 0 plus the cost just stored, equals that cost, so both are in the set.
StageProblem stageOntoItself() {
    StageProblem problem;
    problem.stageCount = 3.5f;
    for (int i = 1; i <= 4; ++i) {
        problem.nodeCount[i] = i == 2 ? 2.0f : 1.0f;
        problem.nodeLabel[i][1] = static_cast<std::int16_t>(10 * i);
        problem.nodeLabel[i][2] = static_cast<std::int16_t>(10 * i + 1);
    }
    problem.branchCost[2][1][1] = 0;
    problem.branchCost[2][1][2] = -5;
    problem.branchCost[2][2][1] = 1;
    return problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestNext,
    ::testing::Values(
        BestNextCase{"origin of the example: 4 + 4 = 3 + 5", exampleProblem(), 1, 1, {2, 3}},
        BestNextCase{"label 2: 7 + 1 = 4 + 4", exampleProblem(), 2, 1, {1, 2}},
        BestNextCase{"label 3: 3 + 1 beats 2 + 4", exampleProblem(), 2, 2, {1}},
        BestNextCase{"last branch stage: the destination", exampleProblem(), 3, 2, {1}},
        BestNextCase{"a sum rounded when stored", roundingProblem(), 1, 1, {2}},
        BestNextCase{"three equal sums", threeTies(), 1, 1, {1, 2, 3}},
        BestNextCase{"no next node", emptyNextStage(), 1, 1, {}},
        BestNextCase{"a stage summed onto itself", stageOntoItself(), 2, 1, {1, 2}}),
    [](const auto& param) { return std::to_string(param.index); });

// A run skips the sets: the same costs and labels, every set left empty.
TEST_P(BestNext, SkippedSetsLeaveTheRecursionAsItIs) {
    const BestNextCase& c = GetParam();
    StageSolution kept;
    solveBackward(c.problem, kept, TieSets::Keep);
    StageSolution skipped;
    solveBackward(c.problem, skipped, TieSets::Skip);
    for (int i = 0; i < TABLE_SIZE; ++i) {
        for (int j = 0; j < TABLE_SIZE; ++j) {
            EXPECT_EQ(skipped.costToGo[i][j], kept.costToGo[i][j]) << c.name << " " << i << j;
            EXPECT_EQ(skipped.nextLabel[i][j], kept.nextLabel[i][j]) << c.name << " " << i << j;
            EXPECT_EQ(skipped.bestNext[i][j], 0) << c.name << " " << i << j;
        }
    }
}

TEST(BestNext, TheChoiceIsAlwaysInTheSet) {
    const StageProblem problem = roundingProblem();
    StageSolution solution;
    solveBackward(problem, solution);
    EXPECT_EQ(solution.nextLabel[1][1], 3);
    EXPECT_EQ(solution.costToGo[1][1], 0.1f + 0.2f);
    EXPECT_NE(static_cast<double>(solution.costToGo[1][1]),
              static_cast<double>(0.1f) + static_cast<double>(0.2f));
}

}  // namespace
}  // namespace wayp
