#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "exact/exact_network.h"
#include "numbers/big_unsigned.h"
#include "numbers/decimal.h"

namespace wayp {

// At most this many routes are listed; a network of ties can have 10^8 of them.
inline constexpr std::size_t ROUTE_LIST_LIMIT = 1000;
// At most this many nodes in all the routes listed together, one route always: a network of
// many stages has long routes, and a thousand of them would not fit in memory.
inline constexpr std::size_t ROUTE_NODE_LIMIT = 1'000'000;
// The largest K of the K cheapest (or most costly) routes.
inline constexpr std::size_t ROUTES_WANTED_LIMIT = ROUTE_LIST_LIMIT;

enum class Goal { Minimum, Maximum };

struct ExactNodeValue {
    // f*(s): the best cost from the node to the destination; none when no route leads there.
    std::optional<Decimal> value;
    // One cell for each of the node's branches, in their order: c(s,x) + f*(x), none where x
    // has no route to the destination.
    std::vector<std::optional<Decimal>> cells;
    // x*(s): the next nodes (from 0) whose cell is f*(s), ascending.
    std::vector<std::size_t> bestNext;
};

struct ExactRoute {
    // The node (from 0) in each stage, origin first.
    std::vector<std::size_t> nodes;
    Decimal cost;
    // Whether the labels are those of the report's route.
    bool isRunRoute = false;
};

struct ExactSolution {
    Goal goal = Goal::Minimum;
    // 0: every best route is wanted; otherwise the K best routes in order of cost.
    std::size_t routesWanted = 0;
    // The first stage (from 0) without a node: then no route exists and nothing else is filled.
    std::optional<std::size_t> emptyStage;
    // nodes[s][j]: the recursion's values for node j + 1 of stage s + 1.
    std::vector<std::vector<ExactNodeValue>> nodes;
    // Without routesWanted: every best route up to ROUTE_LIST_LIMIT, the report's route first
    // when it is one of them, then in ascending order of node numbers; routeCount says how many
    // there are. With routesWanted = K: the K best routes in order of cost (equal costs in
    // ascending order of node numbers), then those that tie with the K-th, up to
    // ROUTE_LIST_LIMIT beyond K.
    // Both lists also stop where one more route would pass ROUTE_NODE_LIMIT nodes in all;
    // routesCut then says so.
    std::vector<ExactRoute> routes;
    bool routesCut = false;
    BigUnsigned routeCount;
    // With routesWanted: how many routes share the last listed cost, and whether that count is
    // all of them (false when the list stopped inside the tie).
    std::size_t lastCostCount = 0;
    bool lastCostCountComplete = true;
    // The report's route, when the network has a run's result: whether it is listed in `routes`,
    // and the route itself (found by its labels, the lowest node numbers first) with its exact
    // cost; none when no route of the network shows those labels.
    bool runRouteListed = false;
    std::optional<ExactRoute> runRoute;
};

// The backward recursion with exact sums and comparisons (min or max), the best next nodes,
// the route counts and the routes wanted.
ExactSolution solveExact(const ExactNetwork& network, Goal goal, std::size_t routesWanted);

}  // namespace wayp
