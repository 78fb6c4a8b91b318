/*
 * Checks the JSON text of numbers and the whole document for the smallest network. The solver, the
 * tracer and the model builder run in that order on one `solution`.
 */
#include "views/json_view.h"

#include <gtest/gtest.h>

#include <string>

#include "solver/backward_solver.h"
#include "solver/route_tracer.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::makeProblem;

// The texts are short forms that still name the same float. Floats just above 2^24 = 16777216 lie
// 2 apart, so 16777217 is already rounded before it is printed, and 0.1f + 0.2f rounds to the same
// float as 0.3f.
TEST(JsonView, NumbersAreTheShortestTextOfTheSingleValue) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {8, "8"},
        {0.1f, "0.1"},
        {0.1f + 0.2f, "0.3"},
        {-3.25f, "-3.25"},
        {1234.5678f, "1234.5677"},
        {16777217.0f, "16777216"},
        {10000000, "1e+07"},
        {99999999.0f, "1e+08"},
        {1e-20f, "1e-20"},
        {3.4028235e38f, "3.4028235e+38"},
        {-0.0f, "-0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonNumber(c.value), c.text) << c.text;
    }
}

// With no branches the single node is also the destination, at cost 0 and with no next node. The
// route gives its position, 1, and its label, 42, separately.
TEST(JsonView, AOneStageNetworkIsItsOwnRoute) {
    const StageProblem problem = makeProblem({{{42}}, {}});
    StageSolution solution;
    solveBackward(problem, solution);
    traceRoute(problem, solution);
    EXPECT_EQ(
        jsonView(problem, buildSolutionModel(problem, solution)),
        "{\n"
        "  \"stageCount\": 1,\n"
        "  \"stages\": [\n"
        "    {\"stage\": 1, \"nodes\": [\n"
        "      {\"label\": 42, \"costToGo\": 0, \"role\": \"destination\", \"bestNext\": []}\n"
        "    ]}\n"
        "  ],\n"
        "  \"branchCosts\": [],\n"
        "  \"routeCount\": 1,\n"
        "  \"routes\": [\n"
        "    {\"nodes\": [1], \"labels\": [42]}\n"
        "  ],\n"
        "  \"reportRoute\": [42],\n"
        "  \"reportRouteListed\": true,\n"
        "  \"minimumCost\": 0,\n"
        "  \"minimumCostReachable\": true\n"
        "}\n");
}

}  // namespace
}  // namespace wayp
