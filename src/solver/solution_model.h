#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/stage_problem.h"

namespace wayp {

// At most this many least-cost routes are listed; a network of ties can have 10^8 of them.
inline constexpr std::size_t ROUTE_LIST_LIMIT = 1000;

// What a node is to the views.
enum class NodeRole {
    Destination,  // node 1 of the last stage (the origin too in a network of one stage)
    Reachable,    // reaches the destination at a cost below the no-branch cost
    Unreachable,  // reaches it only through a missing branch: cost above the no-branch cost
    Outside,      // a node of the last stage that is not the destination
};

struct ModelNode {
    std::int16_t label = 0;
    float costToGo = 0;
    NodeRole role = NodeRole::Outside;
    // The node numbers (from 1) of the next stage in the node's bestNext set, ascending.
    std::vector<int> bestNext;
};

// One route: the node number (from 1) in each stage, origin first.
using ModelRoute = std::vector<int>;

// The problem and its solution as the views show them, made from the tables the solver filled,
// so that the views cannot disagree with each other or with the report.
struct SolutionModel {
    // stages[s][j]: node j + 1 of stage s + 1, for every stage and node the loader read.
    std::vector<std::vector<ModelNode>> stages;
    // Every least-cost route through the bestNext sets, up to ROUTE_LIST_LIMIT: the report's
    // route first when it is one of them, then the others in ascending order of node numbers.
    // None when the origin reaches the destination only through a missing branch.
    std::vector<ModelRoute> routes;
    // How many least-cost routes there are, listed or not.
    std::uint64_t routeCount = 0;
    // Whether routes[0] is the route of the report.
    bool reportRouteListed = false;
    // The labels of the report's route, one per stage.
    std::vector<std::int16_t> reportRoute;
    float minimumCost = 0;
    bool minimumReachable = false;
};

// The model of a solved problem: solveBackward and traceRoute have filled `solution`.
SolutionModel buildSolutionModel(const StageProblem& problem, const StageSolution& solution);

// Whether a cost stands for a missing branch (or a route that needs one): above the no-branch cost.
bool isNoBranchCost(float cost);

}  // namespace wayp
