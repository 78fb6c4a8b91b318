/*
 * Checks the exact solver first against brute force and then on fixed cases. The random tests
 * build a small network twice, as decimals for the solver and as whole hundredths for the test,
 * walk every route through the integer copy, and compare costs, counts and order with what the
 * solver returns. Hand-built networks then reach the listing limits and an empty middle stage. The
 * last tests start from problem text, run the single-precision solver on it and compare its route
 * with the exact ones. In all of them the route starts at node 0 of the first stage.
 */
#include "exact/exact_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_network.h"
#include "exact/problem_trace.h"
#include "solver/backward_solver.h"
#include "solver/route_tracer.h"

namespace wayp {
namespace {

// A network whose costs are whole hundredths, so that the test can sum them as integers.
struct Scaled {
    // Must hold the same branches as the integer copy below: the tests look a branch's cost up
    // there with at(), which throws for one that is absent.
    ExactNetwork network;
    // cents[s][j][to] for each branch.
    std::vector<std::vector<std::map<std::size_t, std::int64_t>>> cents;
};

// Sign and magnitude are passed apart, so -50 becomes negative, 50, exponent -2: -0.50.
Decimal hundredths(std::int64_t cents) {
    return Decimal::fromParts(cents < 0, static_cast<std::uint64_t>(cents < 0 ? -cents : cents),
                              -2);
}

// Makes 1 to 5 stages of 1 to 4 nodes, so no stage is empty, though the destination may be out of
// reach. Every draw comes from the one generator: adding, dropping or reordering a draw changes
// all later networks of a seeded test.
Scaled randomNetwork(std::mt19937& random) {
    Scaled made;
    const std::size_t stages = 1 + random() % 5;
    for (std::size_t s = 0; s < stages; ++s) {
        const std::size_t nodes = 1 + random() % 4;
        made.network.stages.emplace_back(nodes);
        made.cents.emplace_back(nodes);
        for (std::size_t j = 0; j < nodes; ++j) {
            made.network.stages[s][j].label = std::to_string(10 * (s + 1) + j + 1);
        }
    }
    // Runs after all nodes exist, because a branch needs the size of the next stage. The last
    // stage gets no branches.
    for (std::size_t s = 0; s + 1 < stages; ++s) {
        for (std::size_t j = 0; j < made.network.stages[s].size(); ++j) {
            for (std::size_t k = 0; k < made.network.stages[s + 1].size(); ++k) {
                if (random() % 5 == 0) {
                    continue;  // a missing branch
                }
                // Few values, so that ties are common.
                const std::int64_t cents = static_cast<std::int64_t>(random() % 7) * 25 - 50;
                // The draw gives -50 to 100 in steps of 25, so negative and zero costs are covered
                // too.
                made.cents[s][j][k] = cents;
                made.network.stages[s][j].branches.push_back({k, hundredths(cents)});
            }
        }
    }
    return made;
}

// One node index per stage walked, with the sum of the branches between them.
struct Route {
    std::vector<std::size_t> nodes;
    std::int64_t cents = 0;
};

// Depth-first walk that extends the partial route by one branch, recurses, then takes the branch
// off again, so the caller gets its route back unchanged. The stage is the route's length less
// one; the partial route must therefore hold at least its starting node.
void enumerate(const Scaled& net, Route& partial, std::vector<Route>& all) {
    const std::size_t s = partial.nodes.size() - 1;
    if (s + 1 == net.network.stages.size()) {
        // Only node 0 of the last stage is the destination; a walk that ends on another node there
        // is no route.
        if (partial.nodes.back() == 0) {
            all.push_back(partial);
        }
        return;
    }
    for (const auto& [to, cents] : net.cents[s][partial.nodes.back()]) {
        partial.nodes.push_back(to);
        partial.cents += cents;
        enumerate(net, partial, all);
        partial.cents -= cents;
        partial.nodes.pop_back();
    }
}

// Every route from a node of stage s to the destination.
std::vector<Route> routesFrom(const Scaled& net, std::size_t s, std::size_t j) {
    std::vector<Route> all;
    // For s = 2 and j = 1 the walk starts as {0, 0, 1}, whose length less one is 2. The zeros add
    // no cost and are cut off again below.
    Route partial{{j}, 0};
    // Pad the front so that the stage of the walk is the stage of the node.
    partial.nodes.insert(partial.nodes.begin(), s, 0);
    enumerate(net, partial, all);
    for (Route& route : all) {
        route.nodes.erase(route.nodes.begin(),
                          route.nodes.begin() + static_cast<std::ptrdiff_t>(s));
    }
    return all;
}

// Strict for both goals: equal costs are not better, as the comparison passed to std::sort
// requires.
bool better(Goal goal, std::int64_t a, std::int64_t b) {
    return goal == Goal::Minimum ? a < b : a > b;
}

TEST(ExactSolver, AgreesWithEveryRouteEnumerated) {
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        const Scaled net = randomNetwork(random);
        const Goal goal = round % 2 == 0 ? Goal::Minimum : Goal::Maximum;
        // With 0 wanted, the solver lists just the routes that tie for the best cost.
        const ExactSolution solution = solveExact(net.network, goal, 0);
        ASSERT_FALSE(solution.emptyStage);
        // Each node's value and cells against its enumerated routes.
        for (std::size_t s = 0; s < net.network.stages.size(); ++s) {
            for (std::size_t j = 0; j < net.network.stages[s].size(); ++j) {
                const std::vector<Route> from = routesFrom(net, s, j);
                const ExactNodeValue& value = solution.nodes[s][j];
                // Dead ends, and nodes of the last stage other than the destination, must carry no
                // value rather than a zero.
                if (from.empty()) {
                    ASSERT_FALSE(value.value);
                    continue;
                }
                // Starts from a real route, since costs can be negative and a start of 0 could
                // beat them all.
                std::int64_t best = from[0].cents;
                for (const Route& r : from) {
                    best = better(goal, r.cents, best) ? r.cents : best;
                }
                ASSERT_TRUE(value.value);
                ASSERT_EQ(hundredths(best), *value.value);
                if (s + 1 == net.network.stages.size()) {
                    continue;
                }
                const auto& branches = net.network.stages[s][j].branches;
                ASSERT_EQ(branches.size(), value.cells.size());
                // Cells run parallel to the branches: each is the branch's own cost plus the best
                // cost onward from its end. A branch of 0.25 into a node worth -0.50 gives -0.25;
                // a branch into a dead end has no cell.
                for (std::size_t b = 0; b < branches.size(); ++b) {
                    const std::vector<Route> onward = routesFrom(net, s + 1, branches[b].to);
                    if (onward.empty()) {
                        ASSERT_FALSE(value.cells[b]);
                        continue;
                    }
                    std::int64_t after = onward[0].cents;
                    for (const Route& r : onward) {
                        after = better(goal, r.cents, after) ? r.cents : after;
                    }
                    ASSERT_EQ(hundredths(net.cents[s][j].at(branches[b].to) + after),
                              *value.cells[b]);
                }
            }
        }
        // The best routes, in the order of their node numbers.
        std::vector<Route> all = routesFrom(net, 0, 0);
        std::vector<std::vector<std::size_t>> expected;
        for (const Route& r : all) {
            // The value is tested before it is read, as node 0 may have no route.
            if (solution.nodes[0][0].value && hundredths(r.cents) == *solution.nodes[0][0].value) {
                expected.push_back(r.nodes);
            }
        }
        // Only the expected routes are sorted; the solver's list is compared as it came, so its
        // order is tested too.
        std::sort(expected.begin(), expected.end());
        std::vector<std::vector<std::size_t>> listed;
        for (const ExactRoute& r : solution.routes) {
            listed.push_back(r.nodes);
            EXPECT_EQ(*solution.nodes[0][0].value, r.cost);
        }
        ASSERT_EQ(expected, listed);
        EXPECT_EQ(BigUnsigned(expected.size()), solution.routeCount);
    }
}

TEST(ExactSolver, ListsTheKBestRoutesInOrderWithTheLastTie) {
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        const Scaled net = randomNetwork(random);
        const Goal goal = round % 2 == 0 ? Goal::Minimum : Goal::Maximum;
        const std::size_t wanted = 1 + random() % 6;
        const ExactSolution solution = solveExact(net.network, goal, wanted);
        std::vector<Route> all = routesFrom(net, 0, 0);
        // Equal costs fall back on node numbers, which gives distinct routes one fixed order.
        std::sort(all.begin(), all.end(), [goal](const Route& a, const Route& b) {
            return a.cents != b.cents ? better(goal, a.cents, b.cents) : a.nodes < b.nodes;
        });
        // The list runs on to the end of the tie it stops in. With 2 wanted and costs 0.25, 0.50,
        // 0.50, 0.75, it grows to 3. The test for 0 keeps the index in range when there is no
        // route.
        std::size_t listed = std::min(wanted, all.size());
        while (listed > 0 && listed < all.size() && all[listed].cents == all[listed - 1].cents) {
            ++listed;
        }
        ASSERT_EQ(listed, solution.routes.size());
        // Counts the listed routes that share the last cost, 2 in that example; it stays 0 when
        // nothing is listed.
        std::size_t lastTie = 0;
        for (std::size_t r = 0; r < listed; ++r) {
            EXPECT_EQ(all[r].nodes, solution.routes[r].nodes);
            EXPECT_EQ(hundredths(all[r].cents), solution.routes[r].cost);
            lastTie += all[r].cents == all[listed - 1].cents ? 1 : 0;
        }
        EXPECT_EQ(lastTie, solution.lastCostCount);
        EXPECT_TRUE(solution.lastCostCountComplete);
    }
}

TEST(ExactSolver, StopsListingInsideATieTooLargeToList) {
    // 10 stages of 10 nodes, every branch costing 1: 10^8 routes of the same cost.
    ExactNetwork network;
    // Both ends of a route are fixed at node 0, so the 8 stages between, with 10 choices each,
    // make the 10^8.
    for (std::size_t s = 0; s < 10; ++s) {
        network.stages.emplace_back(10);
        for (std::size_t j = 0; j < 10; ++j) {
            network.stages[s][j].label = std::to_string(j + 1);
            if (s + 1 < 10) {
                for (std::size_t k = 0; k < 10; ++k) {
                    network.stages[s][j].branches.push_back({k, Decimal::fromInteger(1)});
                }
            }
        }
    }
    const ExactSolution best = solveExact(network, Goal::Minimum, 0);
    // The count stays exact although the list stops at its limit.
    EXPECT_EQ("100000000", best.routeCount.text());
    EXPECT_EQ(ROUTE_LIST_LIMIT, best.routes.size());
    // The limit applies to the tie beyond the 3 wanted. All costs are equal, so the last-cost
    // count covers the whole list, and the flag marks it as unfinished.
    const ExactSolution ranked = solveExact(network, Goal::Minimum, 3);
    EXPECT_EQ(3 + ROUTE_LIST_LIMIT, ranked.routes.size());
    EXPECT_EQ(3 + ROUTE_LIST_LIMIT, ranked.lastCostCount);
    EXPECT_FALSE(ranked.lastCostCountComplete);
}

// Routes of many stages are long: the lists stop where their nodes would pass the limit, and say
// so, rather than fill memory.
TEST(ExactSolver, ListsNoMoreRouteNodesThanTheLimit) {
    ExactNetwork network;
    const std::size_t stages = 2500;
    for (std::size_t s = 0; s < stages; ++s) {
        // Single nodes at the ends and pairs between give 2^2498 routes, all of the same cost.
        const std::size_t nodes = s == 0 || s + 1 == stages ? 1 : 2;
        network.stages.emplace_back(nodes);
    }
    for (std::size_t s = 0; s + 1 < stages; ++s) {
        for (ExactNode& node : network.stages[s]) {
            for (std::size_t k = 0; k < network.stages[s + 1].size(); ++k) {
                node.branches.push_back({k, Decimal::fromInteger(1)});
            }
        }
    }
    // Each route takes one node per stage, and the division rounds down because only whole routes
    // are listed.
    const std::size_t fit = ROUTE_NODE_LIMIT / stages;
    const ExactSolution best = solveExact(network, Goal::Minimum, 0);
    EXPECT_EQ(fit, best.routes.size());
    EXPECT_TRUE(best.routesCut);
    // Routes that all fit are no cut, however long.
    ExactNetwork two;
    // Two routes of half the limit each come right up to the limit without passing it.
    for (std::size_t s = 0; s < ROUTE_NODE_LIMIT / 2; ++s) {
        two.stages.emplace_back(s == 0 || s + 1 == ROUTE_NODE_LIMIT / 2 ? 1 : 2);
    }
    for (std::size_t s = 0; s + 1 < two.stages.size(); ++s) {
        for (std::size_t j = 0; j < two.stages[s].size(); ++j) {
            // Two routes: one through the first nodes, one through the second.
            const std::size_t to = two.stages[s + 1].size() == 1 ? 0 : (s == 0 ? 0 : j);
            // The first node branches to both nodes of the next stage, each later pair continues
            // straight on, and the last step joins at node 0. Equal costs make both routes best.
            two.stages[s][j].branches.push_back({to, Decimal()});
            if (s == 0) {
                two.stages[s][j].branches.push_back({1, Decimal()});
            }
        }
    }
    const ExactSolution both = solveExact(two, Goal::Minimum, 0);
    EXPECT_EQ(2u, both.routes.size());
    EXPECT_FALSE(both.routesCut);
    // Three wanted, and the routes that tie with the third up to the limit.
    const ExactSolution ranked = solveExact(network, Goal::Maximum, 3);
    // Here the node limit covers the whole list, the 3 wanted routes included.
    EXPECT_EQ(fit, ranked.routes.size());
    EXPECT_TRUE(ranked.routesCut);
    EXPECT_FALSE(ranked.lastCostCountComplete);
}

TEST(ExactSolver, AnEmptyStageLeavesNoRoute) {
    ExactNetwork network;
    // Only the middle stage stays empty; it is reported by its zero-based index, 1.
    network.stages.resize(3);
    network.stages[0].push_back({"1", {}});
    network.stages[2].push_back({"3", {}});
    const ExactSolution solution = solveExact(network, Goal::Minimum, 0);
    ASSERT_TRUE(solution.emptyStage);
    EXPECT_EQ(1u, *solution.emptyStage);
    EXPECT_TRUE(solution.routes.empty());
}

// Takes problem text through both solvers. The order matters: solveBackward fills the run,
// traceRoute works on that filled run, and exactNetwork takes it with the trace, which is how the
// exact solution can mark the run's route.
ExactSolution solvedFile(const std::string& data, Goal goal, std::size_t wanted) {
    const ProblemTrace trace = traceProblem(data, false);
    EXPECT_FALSE(trace.failure);
    StageSolution run;
    solveBackward(trace.problem, run);
    traceRoute(trace.problem, run);
    return solveExact(exactNetwork(trace, run), goal, wanted);
}

// Turns node indexes into labels. The data must be the text the route was solved from, since an
// index means nothing in another network; an empty run will do, as only labels are read.
std::string labelsOf(const std::string& data, const ExactRoute& route) {
    const ProblemTrace trace = traceProblem(data, false);
    const ExactNetwork network = exactNetwork(trace, StageSolution{});
    std::string text;
    for (std::size_t s = 0; s < route.nodes.size(); ++s) {
        text += (s == 0 ? "" : " ") + network.stages[s][route.nodes[s]].label;
    }
    return text;
}

// Costs of tenths: single precision finds one least-cost route, exact sums find the three that
// tie at 1.9, and the run's own route stays marked among them.
TEST(ExactSolver, FindsTiesThatSinglePrecisionMisses) {
    // The three sums are 0.1 + 0.7 + 1.1, 0.5 + 0.3 + 1.1 and 0.4 + 0.4 + 1.1.
    const std::string data =
        "t\r\n4\r\nh\r\n1,3,1,1\r\n0.1,0.5,0.4\r\n0.7\r\n0.3\r\n0.4\r\n1.1\r\n1\r\n2,3,4\r\n5\r\n"
        "6\r\n";
    const ExactSolution solution = solvedFile(data, Goal::Minimum, 0);
    ASSERT_EQ(3u, solution.routes.size());
    EXPECT_EQ("3", solution.routeCount.text());
    EXPECT_EQ("1.9", solution.nodes[0][0].value->text());
    EXPECT_TRUE(solution.routes[0].isRunRoute);
    EXPECT_TRUE(solution.runRouteListed);
    EXPECT_EQ("1 2 5 6", labelsOf(data, solution.routes[0]));
    EXPECT_EQ("1 3 5 6", labelsOf(data, solution.routes[1]));
    EXPECT_EQ("1 4 5 6", labelsOf(data, solution.routes[2]));
}

// Single precision can also follow a route that is not least-cost at all: beyond 2^23 it holds
// no fraction, so 8388608.3 and 8388608 + 0.4 look alike and the run keeps the first.
TEST(ExactSolver, KeepsTheRunsRouteWhenItIsNotTheBest) {
    // The route through 2 costs 8388608 + 0.4 and the one through 3 costs 8388608.3 + 0, so the
    // exact best is the second.
    const std::string data = "t\r\n3\r\nh\r\n1,2,1\r\n8388608,8388608.3\r\n0.4\r\n0\r\n1,2,3,4\r\n";
    const ExactSolution solution = solvedFile(data, Goal::Minimum, 0);
    ASSERT_EQ(1u, solution.routes.size());
    EXPECT_EQ("8388608.3", solution.routes[0].cost.text());
    EXPECT_EQ("1 3 4", labelsOf(data, solution.routes[0]));
    // The run's route is kept apart from the list, with its own exact cost, so it can be shown
    // even when it is not among the best.
    ASSERT_TRUE(solution.runRoute);
    EXPECT_EQ("8388608.4", solution.runRoute->cost.text());
    EXPECT_EQ("1 2 4", labelsOf(data, *solution.runRoute));
    EXPECT_FALSE(solution.runRouteListed);
}

TEST(ExactSolver, MaximizesWithMissingBranchesLeftOut) {
    // The branch from 1 to 3 costs more than the no-branch cost: it is absent, not the largest.
    const std::string data = "t\r\n3\r\nh\r\n1,2,1\r\n5,99999999\r\n1\r\n2\r\n1,2,3,4\r\n";
    // What remains is the route through 2, 5 + 1 = 6; had the other branch counted, its far larger
    // sum would have won.
    const ExactSolution solution = solvedFile(data, Goal::Maximum, 0);
    ASSERT_EQ(1u, solution.routes.size());
    EXPECT_EQ("6", solution.routes[0].cost.text());
}

}  // namespace
}  // namespace wayp
