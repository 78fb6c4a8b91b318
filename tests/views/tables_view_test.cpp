/*
 * Solves small networks and checks the plain-text tables made from them: the stages from last to
 * first, then the least-cost routes, then the minimum cost. One test compares the whole text; the
 * others look for the lines that their case affects, and print the text when most of those checks
 * fail.
 */
#include "views/tables_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "solver/backward_solver.h"
#include "solver/route_tracer.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::makeProblem;

std::string tablesOf(const StageProblem& problem) {
    StageSolution solution;
    solveBackward(problem, solution);
    traceRoute(problem, solution);
    return tablesView(buildSolutionModel(problem, solution));
}

// Costs build up from the last stage. Node 2 gets min(7 + 1, 4 + 4) = 8, a tie that lists both 5
// and 6; node 1 gets min(2 + 8, 4 + 4, 3 + 5) = 8, by 3 or 4.
TEST(TablesView, TheExampleStageByStageThenItsRoutes) {
    EXPECT_EQ(tablesOf(exampleProblem()),
              "Stage 4\n"
              "  Node  Cost  Best next\n"
              "     7     0  destination\n"
              "\n"
              "Stage 3\n"
              "  Node  Cost  Best next\n"
              "     5     1  7\n"
              "     6     4  7\n"
              "\n"
              "Stage 2\n"
              "  Node  Cost  Best next\n"
              "     2     8  5 6\n"
              "     3     4  5\n"
              "     4     5  5 6\n"
              "\n"
              "Stage 1\n"
              "  Node  Cost  Best next\n"
              "     1     8  3 4\n"
              "\n"
              "Least-cost routes: 3\n"
              "  1  3  5  7  <- the report's route\n"
              "  1  4  5  7\n"
              "  1  4  6  7\n"
              "\n"
              "Minimum cost: 8\n");
}

// Node 1 costs 0.5 - 3.25 = -2.75 by way of 7. In the route line that 7 is still padded to five
// places, the width of 31000, though the route does not pass through 31000.
TEST(TablesView, ColumnsWidenForTheWidestValue) {
    const std::string text = tablesOf(
        makeProblem({{{-1200}, {7, 31000}, {5}}, {{{0.5f, 1234.5678f}}, {{-3.25f}, {1}}}}));
    EXPECT_NE(text.find("   Node   Cost  Best next\n"
                        "      7  -3.25  5\n"
                        "  31000      1  5\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  -1200  -2.75  7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  -1200      7  5  <- the report's route\n"), std::string::npos) << text;
}

// A branch of 10000000 stands for a missing one. In the first network it cuts off node 3 alone; in
// the second it is the only way to the last stage, so no route is left to list.
TEST(TablesView, UnreachableNodesAreNamedNotPrinted) {
    const std::string some =
        tablesOf(makeProblem({{{1}, {2, 3}, {4}}, {{{1, 2}}, {{3}, {10000000}}}}));
    EXPECT_NE(some.find("     3  unreachable  -\n"), std::string::npos) << some;
    EXPECT_EQ(some.find("E+07"), std::string::npos);

    const std::string none = tablesOf(makeProblem({{{1}, {2}, {3}}, {{{1}}, {{10000000}}}}));
    EXPECT_NE(none.find("Least-cost routes: none without a missing branch\n"), std::string::npos);
    EXPECT_NE(none.find("Minimum cost: unreachable\n"), std::string::npos) << none;
}

// Two nodes share the label 5. The second gives the least cost, 1 + 0 + 1 = 2, by way of 8, while
// from the first the best way on is by 7. The route 1 5 7 9 can only be told from the least-cost
// one by being shown apart.
TEST(TablesView, AReportRouteOffTheLeastCostRoutesIsShownApart) {
    const std::string text = tablesOf(
        makeProblem({{{1}, {5, 5}, {7, 8}, {9}}, {{{10, 1}}, {{1, 5}, {5, 0}}, {{1}, {1}}}}));
    EXPECT_NE(text.find("Least-cost routes: 1\n"
                        "  1  5  8  9\n"
                        "The report's route, not one of them:\n"
                        "  1  5  7  9\n"),
              std::string::npos)
        << text;
}

// No branch cost is set, and the routes tie. Their number, 10^8, is ten choices at each of the
// eight stages between the first and the last; 1000 are listed, which leaves 99999000.
TEST(TablesView, RoutesBeyondTheListAreCounted) {
    StageProblem problem;
    problem.stageCount = MAX_INDEX;
    std::fill(std::begin(problem.nodeCount), std::end(problem.nodeCount), 10.0f);
    const std::string text = tablesOf(problem);
    EXPECT_NE(text.find("Least-cost routes: 100000000\n"), std::string::npos);
    EXPECT_NE(text.find("  ... and 99999000 more\n"), std::string::npos);
    // Ten stages take 13 lines each: a title, a heading, ten nodes and a blank. Then come the
    // route count, 1000 routes, the line for the rest, a blank and the minimum cost.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 * 13 + 1 + 1000 + 1 + 1 + 1);
}

}  // namespace
}  // namespace wayp
