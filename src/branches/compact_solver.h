#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "branches/compact_network.h"
#include "exact/exact_solver.h"
#include "numbers/big_unsigned.h"

namespace wayp {

// The recursion's results for a compact network, in its cost unit.
struct CompactSolution {
    Goal goal = Goal::Minimum;
    // f*(n) for each node n: every node of a staged network from a list leads to its destination.
    std::vector<std::int64_t> value;
    BigUnsigned routeCount;
    // Every best route up to ROUTE_LIST_LIMIT (ROUTE_NODE_LIMIT nodes in all), in ascending order
    // of node numbers: a node of each stage, origin first.
    std::vector<std::vector<std::uint32_t>> routes;
    bool routesCut = false;

    // Whether a branch of node `from` is one of its best: x*(from) holds its end.
    bool isBest(std::uint32_t from, const CompactBranch& branch) const {
        return branch.cost + value[branch.to] == value[from];
    }
};

// The backward recursion over a compact network, min or max, on up to `threads` threads for a
// stage with many branches; the same result on any number of them. Only every best route is
// listed, as solveExact lists them without a K.
CompactSolution solveCompact(const CompactNetwork& network, Goal goal, std::size_t threads);

}  // namespace wayp
