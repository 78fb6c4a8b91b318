#include "solver/route_tracer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solver/backward_solver.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::makeProblem;

std::vector<std::int16_t> routeOf(const StageSolution& solution) {
    return {std::begin(solution.route), std::end(solution.route)};
}

std::vector<std::int16_t> solvedRoute(const StageProblem& problem) {
    StageSolution solution;
    solveBackward(problem, solution);
    traceRoute(problem, solution);
    return routeOf(solution);
}

struct RouteCase {
    const char* name;
    StageProblem problem;
    std::vector<std::int16_t> route;
};

class SolvedRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(SolvedRoute, RunsFromTheOriginByTheDecisions) {
    EXPECT_EQ(solvedRoute(GetParam().problem), GetParam().route);
}

INSTANTIATE_TEST_SUITE_P(
    All, SolvedRoute,
    ::testing::Values(
        RouteCase{"ExampleNetworkThroughThreeAndFive",
                  exampleProblem(),
                  {0, 1, 3, 5, 7, 0, 0, 0, 0, 0, 0}},
        RouteCase{"TwoStagesFromOriginToDestination",
                  makeProblem({{{-4}, {12, 13}}, {{{6, 1}}}}),
                  {0, -4, 12, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The origin, and the decision of stage 1 that nothing set.
        RouteCase{"OneStage", makeProblem({{{7, 8}}, {}}), {0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<RouteCase>& param) { return param.param.name; });

TEST(RouteTracer, DuplicateLabelFollowsTheLowerNodesDecision) {
    // Both nodes of stage 2 are labelled 5. The recursion reaches 5 through node 2 (total 3, via
    // 8), but the tracing takes node 1 and goes on with its decision, 9.
    const StageProblem problem =
        makeProblem({{{1}, {5, 5}, {8, 9}, {7}}, {{{5, 1}}, {{10, 1}, {1, 10}}, {{1}, {1}}}});
    StageSolution solution;
    solveBackward(problem, solution);
    ASSERT_EQ(solution.nextLabel[1][1], 5);
    ASSERT_EQ(solution.costToGo[1][1], 3.0f);
    ASSERT_EQ(solution.nextLabel[2][2], 8);
    EXPECT_EQ(solvedRoute(problem), (std::vector<std::int16_t>{0, 1, 5, 9, 7, 0, 0, 0, 0, 0, 0}));
}

TEST(RouteTracer, MissingLabelLeavesTheEntryAndTheNodeFollowed) {
    // Decisions set by hand: stage 2 leads to 99, which no node of stage 3 carries. The route
    // entry of stage 4 keeps what it held, and stage 4 is sought with node 2 of stage 3, the
    // node number matched in stage 2.
    const StageProblem problem = makeProblem({{{1}, {2, 3}, {4, 5}, {6, 7}, {9}}, {}});
    StageSolution solution;
    solution.nextLabel[1][1] = 3;
    solution.nextLabel[2][1] = 4;
    solution.nextLabel[2][2] = 99;
    solution.nextLabel[3][1] = 6;
    solution.nextLabel[3][2] = 7;
    solution.nextLabel[4][1] = 8;
    solution.nextLabel[4][2] = 9;
    solution.route[4] = -1;
    traceRoute(problem, solution);
    EXPECT_EQ(routeOf(solution), (std::vector<std::int16_t>{0, 1, 3, 99, -1, 9, 0, 0, 0, 0, 0}));
}

TEST(RouteTracer, FullNetworkMatchesTheLastNodeOfEveryStage) {
    StageProblem problem;
    problem.stageCount = MAX_INDEX;
    StageSolution solution;
    for (int i = 1; i <= MAX_INDEX; ++i) {
        problem.nodeCount[i] = MAX_INDEX;
        for (int j = 1; j <= MAX_INDEX; ++j) {
            problem.nodeLabel[i][j] = static_cast<std::int16_t>(100 * i + j);
            solution.nextLabel[i][j] = static_cast<std::int16_t>(100 * (i + 1) + MAX_INDEX);
        }
    }
    traceRoute(problem, solution);
    for (int i = 2; i <= MAX_INDEX; ++i) {
        EXPECT_EQ(solution.route[i], 100 * i + MAX_INDEX) << "stage " << i;
    }
    EXPECT_EQ(solution.route[1], 101);
}

}  // namespace
}  // namespace wayp
