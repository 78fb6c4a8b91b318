/*
 * Runs networks through solveBackward, traceRoute and buildSolutionModel and checks the routes,
 * route count, minimum cost and node roles of the resulting model. The expected values are written
 * by hand or come from a full enumeration that does not use the solver. A route holds one node
 * number per stage, counted from 1, while the model's stages and their nodes are indexed from 0,
 * so the checks shift between the two. Several cases separate the route of the report, which is
 * traced by label, from the least-cost routes, which are told apart by node.
 */
#include "solver/solution_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "solver/backward_solver.h"
#include "solver/route_tracer.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::makeProblem;

// The order matters: the tracing follows the decisions that the recursion stored, and the model is
// built from the solution after both have filled it.
SolutionModel modelOf(const StageProblem& problem) {
    StageSolution solution;
    solveBackward(problem, solution);
    traceRoute(problem, solution);
    return buildSolutionModel(problem, solution);
}

// Every route from the origin to the destination, each cost summed as the recursion sums it:
// from the destination back, each branch cost added at double precision to the single-precision
// cost after it, rounded to single. Keeps the cheapest routes, in ascending order.
struct Enumeration {
    // Held by reference, so the problem must outlive the enumeration.
    const StageProblem& problem;
    int stages;
    // The route being built: entry s - 1 is the node of stage s. The destination's entry must be
    // set before the first call of from, which reads it as the next node.
    std::vector<int> nodes;
    // Means nothing while cheapest is empty; the first complete route sets it, whatever its cost.
    float least = 0;
    std::vector<ModelRoute> cheapest;

    // Tries each node of this stage in front of the nodes already chosen for later stages, then
    // recurses towards stage 1, where the route is complete. The first call is for stage stages -
    // 1, whose branch cost is taken as it stands, so costAfter is ignored there.
    void from(int stage, float costAfter) {
        // Only node 1 of stage 1 is the origin.
        const int count = stage == 1 ? 1 : static_cast<int>(problem.nodeCount[stage]);
        for (int j = 1; j <= count; ++j) {
            nodes[static_cast<std::size_t>(stage - 1)] = j;
            const int next = nodes[static_cast<std::size_t>(stage)];
            const float cost =
                stage == stages - 1
                    ? problem.branchCost[stage][j][next]
                    : static_cast<float>(static_cast<double>(problem.branchCost[stage][j][next]) +
                                         costAfter);
            if (stage > 1) {
                from(stage - 1, cost);
            } else if (cheapest.empty() || cost < least) {
                // A strictly cheaper route discards all routes kept so far; an equal one is added
                // to them.
                least = cost;
                cheapest.assign(1, nodes);
            } else if (cost == least) {
                cheapest.push_back(nodes);
            }
        }
    }
};

// Ten stages of ten nodes with costs of a few quarter values, so that many routes tie; the
// origin and the destination are node 1 of their stages.
StageProblem tiedNetwork(unsigned seed) {
    // A fixed seed repeats the same network on each run, but the standard leaves the
    // distribution's algorithm open, so another library may draw different costs.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> quarters(0, 6);
    StageProblem problem;
    problem.stageCount = MAX_INDEX;
    for (int i = 1; i <= MAX_INDEX; ++i) {
        problem.nodeCount[i] = MAX_INDEX;
        for (int j = 1; j <= MAX_INDEX; ++j) {
            problem.nodeLabel[i][j] = static_cast<std::int16_t>(i * 100 + j);
            for (int k = 1; k <= MAX_INDEX; ++k) {
                // Costs run from 0 to 1.5 in quarters, and nine of them sum to at most 13.5. Such
                // sums are exact in single precision, so equal routes compare as equal.
                problem.branchCost[i][j][k] = static_cast<float>(quarters(random)) / 4;
            }
        }
    }
    return problem;
}

TEST(SolutionModel, EveryLeastCostRouteOfTenStagesOfTenNodes) {
    for (const unsigned seed : {7u, 2024u}) {
        SCOPED_TRACE(seed);
        const StageProblem problem = tiedNetwork(seed);
        Enumeration all{problem, MAX_INDEX, std::vector<int>(MAX_INDEX, 0), 0, {}};
        // Fixes the destination, then starts from stage 9. Eight stages with ten choices each make
        // 100000000 routes per seed, which dominates the running time of this test.
        all.nodes[MAX_INDEX - 1] = 1;
        all.from(MAX_INDEX - 1, 0);
        // Both lists are sorted before they are compared: the enumeration chooses late stages in
        // its outer loops, and the model puts the report's route first.
        std::sort(all.cheapest.begin(), all.cheapest.end());

        const SolutionModel model = modelOf(problem);
        EXPECT_EQ(model.minimumCost, all.least);
        ASSERT_EQ(model.routeCount, all.cheapest.size());
        EXPECT_GT(all.cheapest.size(), 1u) << "a network with ties";
        ASSERT_LE(model.routes.size(), ROUTE_LIST_LIMIT);
        ASSERT_TRUE(model.reportRouteListed);
        std::vector<ModelRoute> listed = model.routes;
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, all.cheapest);
        std::vector<std::int16_t> reportLabels;
        for (int s = 0; s < MAX_INDEX; ++s) {
            // Turns the node numbers of the first listed route into labels, as the report's route
            // is kept in labels.
            reportLabels.push_back(
                problem.nodeLabel[s + 1][model.routes[0][static_cast<std::size_t>(s)]]);
        }
        EXPECT_EQ(reportLabels, model.reportRoute);
    }
}

TEST(SolutionModel, TheReportsRouteFirstThenTheOthersInOrder) {
    // The ties example: every branch of stages 2 and 3 ties but from label 22.
    const SolutionModel model =
        modelOf(makeProblem({{{10}, {21, 22, 23}, {31, 32, 33}, {40}},
                             {{{0.5f, 0.75f, 0.25f}},
                              {{1, 1.25f, 1}, {2, 2.25f, 0.75f}, {1.25f, 1.5f, 1.25f}},
                              {{1.5f}, {1.25f}, {1.5f}}}}));
    // From label 21 the sums are 1 + 1.5 = 1.25 + 1.25 = 1 + 1.5 = 2.5, and from 23 all are 2.75;
    // from 22 only 0.75 + 1.5 = 2.25 is least. The origin ties as well, 0.5 + 2.5 = 0.75 + 2.25 =
    // 0.25 + 2.75 = 3, so there are 3 + 1 + 3 = 7 routes.
    const std::vector<ModelRoute> expected{{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 3, 1}, {1, 2, 3, 1},
                                           {1, 3, 1, 1}, {1, 3, 2, 1}, {1, 3, 3, 1}};
    EXPECT_EQ(model.routes, expected);
    EXPECT_EQ(model.routeCount, 7u);
    EXPECT_TRUE(model.reportRouteListed);
    EXPECT_EQ(model.reportRoute, (std::vector<std::int16_t>{10, 21, 31, 40}));
    EXPECT_EQ(model.minimumCost, 3.0f);
}

TEST(SolutionModel, ASumRoundedWhenStoredStillLeadsTheReportsRoute) {
    // Both sums are 0.3000000044...; the stored 0.3000000119... equals neither, and the choice
    // moved to the second: that choice is the one route.
    const SolutionModel model =
        modelOf(makeProblem({{{1}, {2, 3}, {4}}, {{{0.1f, 0.2f}}, {{0.2f}, {0.1f}}}}));
    EXPECT_EQ(model.routes, (std::vector<ModelRoute>{{1, 2, 1}}));
    EXPECT_TRUE(model.reportRouteListed);
    EXPECT_EQ(model.reportRoute, (std::vector<std::int16_t>{1, 3, 4}));
}

TEST(SolutionModel, ASharedLabelCanLeadTheReportOffTheLeastCostRoutes) {
    // The recursion goes through the second node labelled 5, the tracing through the first,
    // whose own choice is label 7: the report shows 1 5 7 9, a route of cost 12, not 2.
    const SolutionModel model = modelOf(
        makeProblem({{{1}, {5, 5}, {7, 8}, {9}}, {{{10, 1}}, {{1, 5}, {5, 0}}, {{1}, {1}}}}));
    EXPECT_EQ(model.reportRoute, (std::vector<std::int16_t>{1, 5, 7, 9}));
    EXPECT_FALSE(model.reportRouteListed);
    // Through the second node labelled 5 and on to label 8: 1 + 0 + 1 = 2.
    EXPECT_EQ(model.routes, (std::vector<ModelRoute>{{1, 2, 2, 1}}));
}

// A branch of cost 10000000 counts as missing. Label 3 has no other branch, so it is unreachable
// and the one route goes through label 2.
TEST(SolutionModel, MissingBranchesMakeNodesUnreachable) {
    const SolutionModel model =
        modelOf(makeProblem({{{1}, {2, 3}, {4}}, {{{1, 2}}, {{3}, {10000000}}}}));
    EXPECT_EQ(model.stages[1][0].role, NodeRole::Reachable);
    EXPECT_EQ(model.stages[1][1].role, NodeRole::Unreachable);
    EXPECT_EQ(model.stages[2][0].role, NodeRole::Destination);
    EXPECT_EQ(model.routes, (std::vector<ModelRoute>{{1, 1, 1}}));

    // With the only branch of stage 2 missing, the origin is unreachable too, and the model must
    // give no routes and a count of 0.
    const SolutionModel none = modelOf(makeProblem({{{1}, {2}, {3}}, {{{1}}, {{10000000}}}}));
    EXPECT_EQ(none.stages[0][0].role, NodeRole::Unreachable);
    EXPECT_FALSE(none.minimumReachable);
    EXPECT_EQ(none.routeCount, 0u);
    EXPECT_TRUE(none.routes.empty());
}

TEST(SolutionModel, ANetworkOfTiesListsTheFirstRoutesAndCountsThemAll) {
    StageProblem problem = tiedNetwork(1);
    // Overwrites all the random costs, so the seed has no influence; only the counts and labels of
    // the network are kept.
    for (auto& stage : problem.branchCost) {
        for (auto& row : stage) {
            std::fill(std::begin(row), std::end(row), 0.0f);
        }
    }
    const SolutionModel model = modelOf(problem);
    // Origin and destination are fixed and the eight stages between them choose freely: 10 to the
    // power 8. The count must be complete although the list stops at its limit.
    EXPECT_EQ(model.routeCount, 100000000u);
    ASSERT_EQ(model.routes.size(), ROUTE_LIST_LIMIT);
    EXPECT_EQ(model.routes[0], ModelRoute(MAX_INDEX, 1));
    // The next route differs in stage 9, the last one with a free choice.
    EXPECT_EQ(model.routes[1], (ModelRoute{1, 1, 1, 1, 1, 1, 1, 1, 2, 1}));
}

TEST(SolutionModel, OddCountsGiveRoutesOfTheNodesThatExist) {
    struct Odd {
        float stageCount;
        std::vector<float> nodeCounts;
    };
    // Counts of 3.5 and 3.7 stages both round to index 4, so these cases fill a fourth stage.
    const std::vector<Odd> odds{
        {1, {1}},
        {1, {0}},
        {2, {1, 0}},
        {3, {1, 0, 1}},
        {3.5f, {1, 2, 2, 1}},
        {3.7f, {1, 2, 2, 1}},
        {2.5f, {2.5f, 1, 1}},
        {4, {1, -1, 3, 1}},
        {3, {3, 3, 3}},
    };
    for (const Odd& odd : odds) {
        SCOPED_TRACE(odd.stageCount);
        StageProblem problem;
        problem.stageCount = odd.stageCount;
        for (std::size_t i = 0; i < odd.nodeCounts.size(); ++i) {
            problem.nodeCount[i + 1] = odd.nodeCounts[i];
            for (int j = 1; j <= MAX_INDEX; ++j) {
                problem.nodeLabel[i + 1][j] = static_cast<std::int16_t>(j);
            }
        }
        const SolutionModel model = modelOf(problem);
        for (const ModelRoute& route : model.routes) {
            ASSERT_EQ(route.size(), model.stages.size());
            for (std::size_t s = 0; s + 1 < route.size(); ++s) {
                // Each step of a route must be one of the best next nodes of the node before it;
                // node numbers start at 1, hence the - 1.
                const auto& next = model.stages[s][static_cast<std::size_t>(route[s] - 1)].bestNext;
                EXPECT_NE(std::find(next.begin(), next.end(), route[s + 1]), next.end());
            }
            EXPECT_EQ(route.back(), 1);
        }
        // These networks are small enough that the list should hold each counted route, with none
        // cut off.
        EXPECT_EQ(model.routeCount, model.routes.size());
    }
}

}  // namespace
}  // namespace wayp
