/*
 * Solves small networks, draws them as SVG and counts marks in the text, so the tests pin down
 * which branches are drawn and in what style without fixing the whole picture.
 */
#include "views/svg_view.h"

#include <gtest/gtest.h>

#include <string>

#include "solver/backward_solver.h"
#include "solver/route_tracer.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::makeProblem;

std::string svgOf(const StageProblem& problem) {
    StageSolution solution;
    solveBackward(problem, solution);
    traceRoute(problem, solution);
    return svgView(problem, buildSolutionModel(problem, solution));
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // Steps on by one character, not by the length of `part`, so overlapping matches count too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(SvgView, TheReportsRouteStandsOutAmongSeveral) {
    const std::string svg = svgOf(exampleProblem());
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    // The report's route 1 3 5 7 has three branches. Together with the 4 on other least-cost
    // routes and the 4 plain ones they make up the network's 3 + 6 + 2 = 11.
    EXPECT_EQ(occurrences(svg, "class=\"route report\""), 3);
    EXPECT_EQ(occurrences(svg, "class=\"route\""), 4);  // 1-4, 4-5, 4-6, 6-7
    EXPECT_EQ(occurrences(svg, "class=\"branch\""), 4);
    EXPECT_EQ(occurrences(svg, "stroke=\"#1c5fb8\""), 3 + 1);  // and its key
    EXPECT_NE(svg.find("<title>Minimum cost 8, 3 least-cost routes</title>"), std::string::npos);
    // A second drawing of the same problem must match byte for byte.
    EXPECT_EQ(svgOf(exampleProblem()), svg);
}

TEST(SvgView, ALoneRouteHasTheRouteColourAndMissingBranchesAreLeftOut) {
    // The branch of cost 10000000 counts as missing: 3 of the 4 branches are drawn, node 3 cannot
    // reach the end, and 1 2 4 is the only route.
    const std::string svg = svgOf(makeProblem({{{1}, {2, 3}, {4}}, {{{1, 2}}, {{3}, {10000000}}}}));
    EXPECT_EQ(occurrences(svg, "class=\"route report\""), 2);
    EXPECT_EQ(occurrences(svg, "stroke=\"#1c5fb8\""), 0);
    EXPECT_EQ(occurrences(svg, "<line id="), 3);
    EXPECT_EQ(svg.find("id=\"b2-2-1\""), std::string::npos);
    EXPECT_EQ(occurrences(svg, "class=\"cost\""), 3);
    EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"4,3\""), 1);  // the unreachable node
}

}  // namespace
}  // namespace wayp
