#include "solver/backward_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "solver/route_tracer.h"
#include "support/failure_of.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::makeProblem;
using testing::StageNetwork;

int nonZeroEntries(const StageSolution& solution) {
    int count = 0;
    for (int i = 0; i < TABLE_SIZE; ++i) {
        for (int j = 0; j < TABLE_SIZE; ++j) {
            count += solution.costToGo[i][j] != 0.0f;
            count += solution.nextLabel[i][j] != 0;
        }
        count += solution.route[i] != 0;
    }
    return count;
}

TEST(BackwardSolver, ExampleNetworkCostsEightAndKeepsTheLowerNodeOnTies) {
    const StageProblem problem = exampleProblem();
    StageSolution solution;
    solveBackward(problem, solution);

    EXPECT_EQ(solution.costToGo[1][1], 8.0f);
    EXPECT_EQ(solution.nextLabel[1][1], 3);  // nodes 3 and 4 both give 8
    const float stage2Cost[] = {8, 4, 5};
    const std::int16_t stage2Next[] = {5, 5, 5};  // nodes 2 and 4 have equal totals
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(solution.costToGo[2][j], stage2Cost[j - 1]) << "node " << j;
        EXPECT_EQ(solution.nextLabel[2][j], stage2Next[j - 1]) << "node " << j;
    }
    EXPECT_EQ(solution.costToGo[3][1], 1.0f);
    EXPECT_EQ(solution.costToGo[3][2], 4.0f);
    EXPECT_EQ(solution.nextLabel[3][1], 7);
    EXPECT_EQ(solution.nextLabel[3][2], 7);
    // The last stage and everything past the counts stay zero.
    EXPECT_EQ(solution.costToGo[4][1], 0.0f);
    EXPECT_EQ(solution.nextLabel[4][1], 0);
    EXPECT_EQ(solution.costToGo[1][2], 0.0f);
    EXPECT_EQ(solution.costToGo[2][4], 0.0f);
}

TEST(BackwardSolver, OneStageComputesNothing) {
    const StageProblem problem = makeProblem({{{4, 5, 6}}, {}});
    StageSolution solution;
    solveBackward(problem, solution);
    EXPECT_EQ(nonZeroEntries(solution), 0);
}

TEST(BackwardSolver, TwoStagesCopyTheBranchToTheDestinationForEveryNode) {
    // Stage 2 has three nodes, but only its node 1 is the destination.
    const StageProblem problem =
        makeProblem({{{1, 2}, {30, 31, 32}}, {{{0.7f, -50, -60}, {1e30f, 0, 0}}}});
    StageSolution solution;
    solveBackward(problem, solution);
    EXPECT_EQ(solution.costToGo[1][1], 0.7f);
    EXPECT_EQ(solution.costToGo[1][2], 1e30f);
    EXPECT_EQ(solution.nextLabel[1][1], 30);
    EXPECT_EQ(solution.nextLabel[1][2], 30);
    EXPECT_EQ(nonZeroEntries(solution), 4);
}

struct ChoiceCase {
    const char* name;
    StageNetwork network;
    float cost;          // costToGo[1][1]
    std::int16_t label;  // nextLabel[1][1]
};

class BackwardSolverChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BackwardSolverChoice, OriginCostAndNextLabel) {
    StageProblem problem = makeProblem(GetParam().network);
    // Entries beyond the counts must never be read; a cheap one here would win if they were.
    problem.branchCost[1][1][static_cast<int>(problem.nodeCount[2]) + 1] = -1000;
    StageSolution solution;
    solveBackward(problem, solution);
    EXPECT_EQ(solution.costToGo[1][1], GetParam().cost);
    EXPECT_EQ(solution.nextLabel[1][1], GetParam().label);
}

// Labels of stage 2 run downwards, so the lower node never has the lower label.
const ChoiceCase CHOICE_CASES[] = {
    {"EqualTotalsKeepTheLowerNode",
     {{{1}, {22, 21, 20}, {9}}, {{{3, 1, 1}}, {{2}, {4}, {4}}}},
     5,
     22},
    {"EqualTotalsAfterACheaperBranchKeepTheFirstOfThem",
     {{{1}, {22, 21, 20}, {9}}, {{{9, 1, 2}}, {{2}, {4}, {3}}}},
     5,
     21},
    {"StrictlyCheaperLaterBranchWins",
     {{{1}, {22, 21, 20}, {9}}, {{{3, 1, 0}}, {{2}, {4}, {4}}}},
     4,
     20},
    {"OneNodeInTheNextStageTakesOnlyBranchOne", {{{1}, {22}, {9}}, {{{3}}, {{2}}}}, 5, 22},
    {"OnlyNodeOneOfTheLastStageIsTheDestination",
     {{{1}, {22, 21}, {9, 8, 7}}, {{{1, 1}}, {{5, -3, -3}, {4, -9, -9}}}},
     5,
     21},
    // Both sums are exactly 0.1f + 0.2f. The stored one is rounded up to 0.3000000119..., the
    // unrounded one (0.3000000044...) is smaller, so the label moves and the cost stays.
    {"CandidateSmallerOnlyBelowSinglePrecisionMovesTheLabel",
     {{{1}, {22, 21}, {9}}, {{{0.1f, 0.2f}}, {{0.2f}, {0.1f}}}},
     0.300000011920928955078125f,
     21},
    {"NegativeCostsTakePartLikeAnyOther",
     {{{1}, {22, 21}, {9}}, {{{-2, 4}}, {{-1}, {-8}}}},
     -4,
     21},
};

INSTANTIATE_TEST_SUITE_P(BackwardSolver, BackwardSolverChoice, ::testing::ValuesIn(CHOICE_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

struct OverflowCase {
    const char* name;
    StageNetwork network;
    bool overflows;
    float cost;  // costToGo[1][1] when it does not overflow
};

class BackwardSolverOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(BackwardSolverOverflow, OnlyAStoredSumBeyondSinglePrecisionFails) {
    const StageProblem problem = makeProblem(GetParam().network);
    StageSolution solution;
    if (GetParam().overflows) {
        EXPECT_EQ(testing::failureOf([&] { solveBackward(problem, solution); }),
                  static_cast<int>(FailureCode::Overflow));
    } else {
        solveBackward(problem, solution);
        EXPECT_EQ(solution.costToGo[1][1], GetParam().cost);
    }
}

const OverflowCase OVERFLOW_CASES[] = {
    {"BranchOneSum", {{{1}, {2}, {3}}, {{{3e38f}}, {{3e38f}}}}, true, 0},
    {"StoredCandidateBelowTheRange",
     {{{1}, {2, 3}, {4}}, {{{0, -3e38f}}, {{0}, {-3e38f}}}},
     true,
     0},
    // A sum above the largest single that still rounds down to it fits.
    {"SumThatRoundsToTheLargestSingle",
     {{{1}, {2}, {3}}, {{{FLT_MAX}}, {{1e30f}}}},
     false,
     FLT_MAX},
    // A huge candidate that does not win is never stored.
    {"HugeCandidateThatLoses", {{{1}, {2, 3}, {4}}, {{{1, 3e38f}}, {{1}, {3e38f}}}}, false, 2},
    // The last branch stage copies its costs; nothing is summed there.
    {"LargestSingleCopiedAtTheLastBranchStage", {{{1}, {2}}, {{{FLT_MAX}}}}, false, FLT_MAX},
};

INSTANTIATE_TEST_SUITE_P(BackwardSolver, BackwardSolverOverflow,
                         ::testing::ValuesIn(OVERFLOW_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BackwardSolver, FractionalStageCountFollowsTheRoundedCounters) {
    // Every stage has one node labelled ten times its index, with a branch cost of index + 4.
    // Indices are counters rounded, ties to even:
    // 1.6: the last branch stage is 0.6, index 1, and the destination is index 2.
    // 2.5: the last branch stage is 1.5, index 2, and the destination is index 2 as well.
    // 3.5: as 2.5 but the destination is index 4; then the one earlier step is stage 1.5 with
    //      its next stage 2.5, both index 2, so stage 2 is summed onto itself.
    struct Case {
        float stageCount;
        float cost[3];  // costToGo[1..2][1]
        std::int16_t label[3];
    };
    const Case cases[] = {
        {1.6f, {0, 5, 0}, {0, 20, 0}},
        {2.5f, {0, 0, 6}, {0, 0, 20}},
        {3.5f, {0, 0, 12}, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageCount);
        StageProblem problem;
        problem.stageCount = c.stageCount;
        for (int i = 1; i <= 4; ++i) {
            problem.nodeCount[i] = 1;
            problem.nodeLabel[i][1] = static_cast<std::int16_t>(10 * i);
            problem.branchCost[i][1][1] = static_cast<float>(i + 4);
        }
        StageSolution solution;
        solveBackward(problem, solution);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(solution.costToGo[i][1], c.cost[i]) << "stage " << i;
            EXPECT_EQ(solution.nextLabel[i][1], c.label[i]) << "stage " << i;
        }
        EXPECT_EQ(solution.costToGo[3][1], 0.0f);
    }
}

TEST(BackwardSolver, FractionalNodeCountRunsToTheLastWholeCounter) {
    StageProblem problem = makeProblem({{{1}, {21, 22, 23}, {9}}, {{{5, 4, 0}}, {{1}, {1}, {1}}}});
    problem.nodeCount[2] = 2.5f;  // counts 1 and 2; node 3 is beyond it
    StageSolution solution;
    solveBackward(problem, solution);
    EXPECT_EQ(solution.costToGo[1][1], 5.0f);
    EXPECT_EQ(solution.nextLabel[1][1], 22);
    EXPECT_EQ(solution.costToGo[2][3], 0.0f);
}

// An independent check: shortest paths by Bellman-Ford over the edges of the layered graph,
// towards node 1 of the last stage, against the recursion and the traced route.
struct Node {
    int stage;
    int node;
};

StageProblem randomProblem(std::mt19937& random, bool distinctLabels, bool fullSize) {
    std::uniform_int_distribution<int> count(1, MAX_INDEX);
    std::uniform_int_distribution<int> cost(-10, 50);
    std::uniform_int_distribution<int> smallLabel(1, 3);
    StageProblem problem;
    const int stages = fullSize ? MAX_INDEX : count(random);
    problem.stageCount = static_cast<float>(stages);
    for (int i = 1; i <= stages; ++i) {
        const int nodes = fullSize ? MAX_INDEX : count(random);
        problem.nodeCount[i] = static_cast<float>(nodes);
        std::vector<int> labels(200);
        std::iota(labels.begin(), labels.end(), -100);
        std::shuffle(labels.begin(), labels.end(), random);
        for (int j = 1; j <= nodes; ++j) {
            problem.nodeLabel[i][j] =
                static_cast<std::int16_t>(distinctLabels ? labels[j] : smallLabel(random));
        }
    }
    for (int i = 1; i < stages; ++i) {
        for (int j = 1; j <= MAX_INDEX; ++j) {
            for (int k = 1; k <= MAX_INDEX; ++k) {
                problem.branchCost[i][j][k] = static_cast<float>(cost(random));
            }
        }
    }
    return problem;
}

// Least cost from every node to the destination.
std::map<std::pair<int, int>, long> shortestToDestination(const StageProblem& problem) {
    const int stages = static_cast<int>(problem.stageCount);
    struct Edge {
        Node from;
        Node to;
        long cost;
    };
    std::vector<Edge> edges;
    int nodes = 0;
    for (int i = 1; i <= stages; ++i) {
        nodes += static_cast<int>(problem.nodeCount[i]);
        if (i == stages) {
            break;
        }
        for (int j = 1; j <= problem.nodeCount[i]; ++j) {
            for (int k = 1; k <= problem.nodeCount[i + 1]; ++k) {
                edges.push_back(
                    {{i, j}, {i + 1, k}, static_cast<long>(problem.branchCost[i][j][k])});
            }
        }
    }
    std::map<std::pair<int, int>, long> distance{{{stages, 1}, 0}};
    for (int round = 0; round < nodes; ++round) {
        for (const Edge& edge : edges) {
            const auto to = distance.find({edge.to.stage, edge.to.node});
            if (to == distance.end()) {
                continue;
            }
            const auto [from, fresh] =
                distance.try_emplace({edge.from.stage, edge.from.node}, edge.cost + to->second);
            if (!fresh && from->second > edge.cost + to->second) {
                from->second = edge.cost + to->second;
            }
        }
    }
    return distance;
}

int nodeWithLabel(const StageProblem& problem, int stage, std::int16_t label) {
    for (int j = 1; j <= problem.nodeCount[stage]; ++j) {
        if (problem.nodeLabel[stage][j] == label) {
            return j;
        }
    }
    return 0;
}

void checkAgainstShortestPaths(const StageProblem& problem, bool distinctLabels) {
    StageSolution solution;
    solveBackward(problem, solution);
    traceRoute(problem, solution);
    const int stages = static_cast<int>(problem.stageCount);
    const auto distance = shortestToDestination(problem);
    for (int i = 1; i < stages; ++i) {
        for (int j = 1; j <= problem.nodeCount[i]; ++j) {
            ASSERT_EQ(solution.costToGo[i][j], static_cast<float>(distance.at({i, j})))
                << "stage " << i << " node " << j;
        }
    }
    const long least = distance.at({1, 1});  // 0 for a single stage
    EXPECT_EQ(solution.costToGo[1][1], static_cast<float>(least));
    if (!distinctLabels) {
        return;
    }
    ASSERT_EQ(solution.route[1], problem.nodeLabel[1][1]);
    long routeCost = 0;
    int from = 1;
    for (int i = 2; i <= stages; ++i) {
        const int to = nodeWithLabel(problem, i, solution.route[i]);
        ASSERT_NE(to, 0) << "stage " << i << " has no node labelled " << solution.route[i];
        routeCost += static_cast<long>(problem.branchCost[i - 1][from][to]);
        from = to;
    }
    EXPECT_EQ(from, 1) << "the route ends at node 1 of the last stage";
    EXPECT_EQ(routeCost, least);
}

TEST(BackwardSolver, AgreesWithBellmanFordOnRandomNetworks) {
    std::mt19937 random(20240611);
    for (int network = 0; network < 2000; ++network) {
        const bool distinctLabels = network % 2 == 0;
        SCOPED_TRACE("network " + std::to_string(network));
        checkAgainstShortestPaths(randomProblem(random, distinctLabels, network < 4),
                                  distinctLabels);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace wayp
