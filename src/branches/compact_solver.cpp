/*
 * Solves a staged network backwards for the least or greatest total cost and lists the routes that
 * reach it. A first pass goes from the last stage to the origin, filling the value of each node
 * and a 64-bit count of its best routes. The values then decide which branches are best, so the
 * exact recount and the route listing can run only after that pass. The recount in big numbers is
 * done only when a 64-bit count overflows.
 */
#include "branches/compact_solver.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "threads/parallel.h"

namespace wayp {
namespace {

// A stage with fewer branches than this is solved on one thread: starting threads would cost
// more than they save.
constexpr std::size_t PARALLEL_STAGE_BRANCHES = std::size_t{1} << 16;
constexpr std::size_t NODES_A_PIECE = 1024;

std::int64_t bestOf(const CompactNetwork& network, const std::vector<std::int64_t>& value,
                    std::size_t node, Goal goal) {
    const std::uint64_t first = network.firstBranch[node];
    const std::uint64_t end = first + network.branchCount[node];
    // Starting from the far limit lets the first branch replace it. A node without branches
    // returns the limit itself.
    std::int64_t best = goal == Goal::Minimum ? std::numeric_limits<std::int64_t>::max()
                                              : std::numeric_limits<std::int64_t>::min();
    for (std::uint64_t b = first; b < end; ++b) {
        const CompactBranch& branch = network.branches[b];
        const std::int64_t cell = branch.cost + value[branch.to];
        best = goal == Goal::Minimum ? std::min(best, cell) : std::max(best, cell);
    }
    return best;
}

// f*, stage by stage from the last, with the count of best routes from each node in 64 bits;
// false when a count does not fit.
bool solveStages(const CompactNetwork& network, CompactSolution& solution,
                 std::vector<std::uint64_t>& counts, std::size_t threads) {
    const std::size_t stageCount = network.stageCount();
    solution.value.assign(network.nodeCount(), 0);
    counts.assign(network.nodeCount(), 0);
    // The last node is the destination: one route, the empty one, leads on from it, and all other
    // counts are sums built up from this 1.
    counts.back() = 1;
    std::atomic<bool> overflow{false};
    // The last stage is skipped because its values stay 0. With 4 stages, s takes 2, 1 and 0.
    for (std::size_t s = stageCount - 1; s-- > 0;) {
        const std::uint32_t begin = network.stageStart[s];
        const std::uint32_t end = network.stageStart[s + 1];
        std::uint64_t branches = 0;
        for (std::uint32_t n = begin; n < end; ++n) {
            branches += network.branchCount[n];
        }
        // Each call writes only the values and counts of its own nodes and reads those of the next
        // stage, which are finished by then, so pieces can run side by side without a lock.
        const auto solveNodes = [&](std::size_t from, std::size_t to) {
            bool tooMany = false;
            for (std::size_t n = from; n < to; ++n) {
                // The value must be stored before the loop below, since isBest compares each
                // branch with it.
                solution.value[n] = bestOf(network, solution.value, n, solution.goal);
                const std::uint64_t first = network.firstBranch[n];
                std::uint64_t count = 0;
                for (std::uint64_t b = first; b < first + network.branchCount[n]; ++b) {
                    const CompactBranch& branch = network.branches[b];
                    // An overflowing addition leaves a wrapped count, but the loop goes on so that
                    // every value is still worked out.
                    if (solution.isBest(static_cast<std::uint32_t>(n), branch) &&
                        __builtin_add_overflow(count, counts[branch.to], &count)) {
                        tooMany = true;
                    }
                }
                counts[n] = count;
            }
            if (tooMany) {
                overflow = true;
            }
        };
        if (threads > 1 && branches >= PARALLEL_STAGE_BRANCHES &&
            end - begin >= 2 * NODES_A_PIECE) {
            // Rounded up so that a last, shorter piece is kept: 2500 nodes make 3 pieces, the
            // third with 452 nodes.
            const std::size_t pieces = (end - begin + NODES_A_PIECE - 1) / NODES_A_PIECE;
            parallelFor(threads, pieces, [&](std::size_t p) {
                solveNodes(begin + p * NODES_A_PIECE,
                           std::min<std::size_t>(end, begin + (p + 1) * NODES_A_PIECE));
            });
        } else {
            solveNodes(begin, end);
        }
    }
    return !overflow;
}

// How many best routes run from the origin, exactly, two stages at a time.
BigUnsigned countBestRoutes(const CompactNetwork& network, const CompactSolution& solution) {
    const std::size_t stageCount = network.stageCount();
    // Holds the counts of the next stage only, indexed from that stage's first node; at the start
    // that is the destination alone.
    std::vector<BigUnsigned> onward(1, BigUnsigned(1));
    for (std::size_t s = stageCount - 1; s-- > 0;) {
        const std::uint32_t begin = network.stageStart[s];
        const std::uint32_t nextBegin = network.stageStart[s + 1];
        std::vector<BigUnsigned> here(nextBegin - begin);
        for (std::uint32_t n = begin; n < nextBegin; ++n) {
            const std::uint64_t first = network.firstBranch[n];
            for (std::uint64_t b = first; b < first + network.branchCount[n]; ++b) {
                const CompactBranch& branch = network.branches[b];
                if (solution.isBest(n, branch)) {
                    here[n - begin] += onward[branch.to - nextBegin];
                }
            }
        }
        onward = std::move(here);
    }
    return onward[0];
}

// Depth first through the best branches, lowest node numbers first, on a stack of its own.
void listBestRoutes(const CompactNetwork& network, CompactSolution& solution) {
    const std::size_t stageCount = network.stageCount();
    // At least one route is allowed, even when a single route has more nodes than
    // ROUTE_NODE_LIMIT.
    const std::size_t limit = std::max<std::size_t>(1, ROUTE_NODE_LIMIT / stageCount);
    // Both stacks grow and shrink together, so taken[s] always belongs to nodes[s].
    std::vector<std::uint32_t> nodes{0};
    // The branch of each node on the path that the route in hand takes.
    std::vector<std::uint64_t> taken{network.firstBranch[0]};
    const auto nextBest = [&](std::uint32_t node, std::uint64_t from) {
        const std::uint64_t end = network.firstBranch[node] + network.branchCount[node];
        while (from < end && !solution.isBest(node, network.branches[from])) {
            ++from;
        }
        return from;
    };
    taken.back() = nextBest(0, taken.back());
    while (!nodes.empty() && solution.routes.size() < ROUTE_LIST_LIMIT) {
        const std::size_t s = nodes.size() - 1;
        const std::uint32_t node = nodes.back();
        if (s + 1 == stageCount) {
            // The cut is marked only when a further route is actually reached, so a list that
            // exactly fills the limit is not marked. Stopping at ROUTE_LIST_LIMIT leaves the flag
            // unset.
            if (solution.routes.size() >= limit) {
                solution.routesCut = true;
                break;
            }
            solution.routes.push_back(nodes);
        } else if (taken[s] < network.firstBranch[node] + network.branchCount[node]) {
            const std::uint32_t next = network.branches[taken[s]].to;
            nodes.push_back(next);
            taken.push_back(nextBest(next, network.firstBranch[next]));
            continue;
        }
        // Reached after a route is stored or when a node has no best branch left: step back and
        // move the parent on, past the branch just followed.
        nodes.pop_back();
        taken.pop_back();
        if (!taken.empty()) {
            taken.back() = nextBest(nodes.back(), taken.back() + 1);
        }
    }
}

}  // namespace

CompactSolution solveCompact(const CompactNetwork& network, Goal goal, std::size_t threads) {
    CompactSolution solution;
    solution.goal = goal;
    std::vector<std::uint64_t> counts;
    if (solveStages(network, solution, counts, std::max<std::size_t>(1, threads))) {
        solution.routeCount = BigUnsigned(counts[0]);
    } else {
        // The counts may have wrapped, but the values are complete, and the recount needs nothing
        // else.
        counts = {};
        solution.routeCount = countBestRoutes(network, solution);
    }
    listBestRoutes(network, solution);
    return solution;
}

}  // namespace wayp
