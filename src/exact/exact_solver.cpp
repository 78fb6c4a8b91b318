#include "exact/exact_solver.h"

#include <algorithm>
#include <tuple>

namespace wayp {
namespace {

// Whether `a` is a better cost than `b` for the goal.
bool better(Goal goal, const Decimal& a, const Decimal& b) {
    return goal == Goal::Minimum ? a < b : a > b;
}

void solveNode(const ExactNode& node, const std::vector<ExactNodeValue>& next, Goal goal,
               ExactNodeValue& value) {
    for (const ExactBranch& branch : node.branches) {
        const std::optional<Decimal>& onward = next[branch.to].value;
        if (!onward) {
            value.cells.emplace_back();
            continue;
        }
        value.cells.emplace_back(branch.cost + *onward);
        const Decimal& cell = *value.cells.back();
        if (!value.value || better(goal, cell, *value.value)) {
            value.value = cell;
        }
    }
    if (!value.value) {
        return;
    }
    for (std::size_t b = 0; b < node.branches.size(); ++b) {
        if (value.cells[b] && *value.cells[b] == *value.value) {
            value.bestNext.push_back(node.branches[b].to);
        }
    }
}

void solveStages(const ExactNetwork& network, ExactSolution& solution) {
    const std::size_t stageCount = network.stages.size();
    solution.nodes.resize(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        solution.nodes[s].resize(network.stages[s].size());
    }
    solution.nodes[stageCount - 1][0].value = Decimal();
    for (std::size_t s = stageCount - 1; s-- > 0;) {
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            solveNode(network.stages[s][j], solution.nodes[s + 1], solution.goal,
                      solution.nodes[s][j]);
        }
    }
}

// How many best routes run from the origin, counted stage by stage from the last. Only two
// stages' counts are held at a time: a count can have as many digits as the network has stages.
BigUnsigned countBestRoutes(const ExactSolution& solution) {
    const std::size_t stageCount = solution.nodes.size();
    std::vector<BigUnsigned> onward(solution.nodes[stageCount - 1].size());
    onward[0] = BigUnsigned(1);
    for (std::size_t s = stageCount - 1; s-- > 0;) {
        std::vector<BigUnsigned> here(solution.nodes[s].size());
        for (std::size_t j = 0; j < here.size(); ++j) {
            for (const std::size_t k : solution.nodes[s][j].bestNext) {
                here[j] += onward[k];
            }
        }
        onward = std::move(here);
    }
    return onward[0];
}

Decimal routeCost(const ExactNetwork& network, const std::vector<std::size_t>& nodes) {
    Decimal cost;
    for (std::size_t s = 0; s + 1 < nodes.size(); ++s) {
        for (const ExactBranch& branch : network.stages[s][nodes[s]].branches) {
            if (branch.to == nodes[s + 1]) {
                cost += branch.cost;
            }
        }
    }
    return cost;
}

// The route from the origin that shows the run's labels, the lowest node numbers first, through
// best branches only or through any; empty when there is none.
std::vector<std::size_t> findLabelledRoute(const ExactNetwork& network,
                                           const ExactSolution& solution, bool bestOnly) {
    const std::vector<std::string>& labels = network.run->labels;
    const std::size_t stageCount = network.stages.size();
    // Which next node a step may take from node j of stage s.
    auto steps = [&](std::size_t s, std::size_t j) {
        std::vector<std::size_t> to;
        if (bestOnly) {
            to = solution.nodes[s][j].bestNext;
        } else {
            for (const ExactBranch& branch : network.stages[s][j].branches) {
                if (solution.nodes[s + 1][branch.to].value) {
                    to.push_back(branch.to);
                }
            }
        }
        return to;
    };
    // matches[s][j]: a route from the node to the destination shows the labels to the end.
    std::vector<std::vector<bool>> matches(stageCount);
    for (std::size_t s = stageCount; s-- > 0;) {
        matches[s].assign(network.stages[s].size(), false);
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            bool onward = s + 1 == stageCount && j == 0;
            if (s + 1 < stageCount) {
                for (const std::size_t k : steps(s, j)) {
                    onward = onward || matches[s + 1][k];
                }
            }
            matches[s][j] = onward && network.stages[s][j].label == labels[s];
        }
    }
    std::vector<std::size_t> route;
    if (!matches[0][0]) {
        return route;
    }
    route.push_back(0);
    for (std::size_t s = 0; s + 1 < stageCount; ++s) {
        for (const std::size_t k : steps(s, route.back())) {
            if (matches[s + 1][k]) {
                route.push_back(k);
                break;
            }
        }
    }
    return route;
}

// How many routes of a network's length fit in ROUTE_NODE_LIMIT nodes; one always.
std::size_t routeLimit(std::size_t stageCount) {
    return std::max<std::size_t>(1, ROUTE_NODE_LIMIT / stageCount);
}

// Depth first through the best next nodes, lowest node numbers first, on a stack of its own (a
// network may have more stages than the call stack has room for frames): choice[s] is the place
// in the bestNext set of stage s's node taken for the route in hand.
void listBestRoutes(ExactSolution& solution, const std::vector<std::size_t>& skipped) {
    std::vector<ExactRoute>& routes = solution.routes;
    const std::size_t stageCount = solution.nodes.size();
    const std::size_t limit = routeLimit(stageCount);
    std::vector<std::size_t> nodes{0};
    std::vector<std::size_t> choice{0};
    while (!nodes.empty() && routes.size() < ROUTE_LIST_LIMIT) {
        const std::size_t s = nodes.size() - 1;
        if (s + 1 == stageCount) {
            if (nodes != skipped) {
                if (routes.size() >= limit) {
                    solution.routesCut = true;
                    break;
                }
                routes.push_back({nodes, *solution.nodes[0][0].value, false});
            }
        } else {
            const std::vector<std::size_t>& next = solution.nodes[s][nodes.back()].bestNext;
            if (choice[s] < next.size()) {
                nodes.push_back(next[choice[s]]);
                choice.push_back(0);
                continue;
            }
        }
        // This node's routes are all listed: on to the next choice of the stage before.
        nodes.pop_back();
        choice.pop_back();
        if (!choice.empty()) {
            ++choice.back();
        }
    }
}

// One of a node's best routes in order: its cost, the next node and the place of the rest of
// the route in that node's list.
struct Ranked {
    Decimal cost;
    std::size_t next = 0;
    std::size_t rank = 0;
};

// Each node's best routes in order of cost and, for equal costs, of node numbers, made only as
// far as they are asked for. A route from a node is a branch and a route from its end, so each
// node keeps a heap of candidates, one through each branch; taking a node's next route takes the
// best candidate, and that branch's candidate then moves on to the next route of its end, asked
// for in turn before the node takes another. Asking the origin for K routes so makes K routes'
// worth of ranks, not K ranks at every node. The asks run down a chain of later stages, kept on
// a stack of the class's own, as a network may have more stages than the call stack has room.
class RouteRanking {
  public:
    RouteRanking(const ExactNetwork& network, Goal goal) : network_(network), goal_(goal) {
        const std::size_t stageCount = network.stages.size();
        nodes_.resize(stageCount);
        for (std::size_t s = 0; s < stageCount; ++s) {
            nodes_[s].resize(network.stages[s].size());
        }
        // The best route of every node, stage by stage from the last: its candidates, each through
        // the best route of a branch's end, and the best of them taken.
        for (std::size_t s = stageCount - 1; s-- > 0;) {
            for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
                NodeRanks& node = nodes_[s][j];
                const std::vector<ExactBranch>& branches = network.stages[s][j].branches;
                for (std::size_t b = 0; b < branches.size(); ++b) {
                    if (exists(s + 1, branches[b].to, 0)) {
                        push(node, branches, b, 0, route(s + 1, branches[b].to, 0).cost);
                    }
                }
                take(node, branches);
            }
        }
    }

    // Whether node j of stage s has an n-th best route (from 0), made if need be.
    bool has(std::size_t s, std::size_t j, std::size_t n) {
        std::vector<Ask> asks{{s, j, n}};
        while (!asks.empty()) {
            const Ask ask = asks.back();
            if (settled(ask.s, ask.j, ask.n)) {
                asks.pop_back();
                continue;
            }
            NodeRanks& node = nodes_[ask.s][ask.j];
            const std::vector<ExactBranch>& branches = network_.stages[ask.s][ask.j].branches;
            if (node.waiting) {
                const std::size_t to = branches[node.waitingBranch].to;
                const std::size_t rank = node.waitingRank;
                if (!settled(ask.s + 1, to, rank)) {
                    asks.push_back({ask.s + 1, to, rank});
                    continue;
                }
                node.waiting = false;
                if (exists(ask.s + 1, to, rank)) {
                    push(node, branches, node.waitingBranch, rank, route(ask.s + 1, to, rank).cost);
                }
            }
            take(node, branches);
        }
        return exists(s, j, n);
    }

    // The n-th best route of a node that has one.
    const Ranked& route(std::size_t s, std::size_t j, std::size_t n) const {
        if (s + 1 == network_.stages.size()) {
            return DESTINATION;
        }
        return nodes_[s][j].ranked[n];
    }

  private:
    struct Candidate {
        Decimal cost;
        std::size_t branch = 0;
        std::size_t rank = 0;
    };
    struct NodeRanks {
        std::vector<Ranked> ranked;
        // A heap of the next route through each branch but the one waiting.
        std::vector<Candidate> candidates;
        // The branch of the route last taken, whose candidate waits for route `waitingRank` of
        // the branch's end.
        bool waiting = false;
        std::size_t waitingBranch = 0;
        std::size_t waitingRank = 0;
    };
    struct Ask {
        std::size_t s;
        std::size_t j;
        std::size_t n;
    };

    // The heap's order: the better cost first, then the lower next node, then the lower rank.
    struct After {
        Goal goal;
        const std::vector<ExactBranch>* branches;

        bool operator()(const Candidate& a, const Candidate& b) const {
            if (a.cost != b.cost) {
                return better(goal, b.cost, a.cost);
            }
            const std::size_t toA = (*branches)[a.branch].to;
            const std::size_t toB = (*branches)[b.branch].to;
            return toA != toB ? toA > toB : a.rank > b.rank;
        }
    };

    bool isLast(std::size_t s) const { return s + 1 == network_.stages.size(); }

    bool exists(std::size_t s, std::size_t j, std::size_t n) const {
        return isLast(s) ? j == 0 && n == 0 : nodes_[s][j].ranked.size() > n;
    }

    // Whether the n-th route of a node is known to be there or known to be missing.
    bool settled(std::size_t s, std::size_t j, std::size_t n) const {
        if (isLast(s)) {
            return true;
        }
        const NodeRanks& node = nodes_[s][j];
        return node.ranked.size() > n || (node.candidates.empty() && !node.waiting);
    }

    void push(NodeRanks& node, const std::vector<ExactBranch>& branches, std::size_t branch,
              std::size_t rank, const Decimal& onward) {
        node.candidates.push_back({branches[branch].cost + onward, branch, rank});
        std::push_heap(node.candidates.begin(), node.candidates.end(), After{goal_, &branches});
    }

    // Takes the best candidate as the node's next route; its branch then waits.
    void take(NodeRanks& node, const std::vector<ExactBranch>& branches) {
        if (node.candidates.empty()) {
            return;
        }
        std::pop_heap(node.candidates.begin(), node.candidates.end(), After{goal_, &branches});
        Candidate taken = std::move(node.candidates.back());
        node.candidates.pop_back();
        node.ranked.push_back({std::move(taken.cost), branches[taken.branch].to, taken.rank});
        node.waiting = true;
        node.waitingBranch = taken.branch;
        node.waitingRank = taken.rank + 1;
    }

    static inline const Ranked DESTINATION{};

    const ExactNetwork& network_;
    Goal goal_;
    std::vector<std::vector<NodeRanks>> nodes_;
};

void listRankedRoutes(const ExactNetwork& network, ExactSolution& solution) {
    const std::size_t wanted = solution.routesWanted;
    const std::size_t limit = routeLimit(network.stages.size());
    // The ties of the last route wanted are listed too, up to a list's length beyond it; no rank
    // is made beyond what can be listed.
    const std::size_t depth = std::min(wanted + ROUTE_LIST_LIMIT, limit);
    RouteRanking ranking(network, solution.goal);
    std::size_t listed = 0;
    while (listed < std::min(wanted, limit) && ranking.has(0, 0, listed)) {
        ++listed;
    }
    if (listed == 0) {
        return;
    }
    const Decimal lastCost = ranking.route(0, 0, listed - 1).cost;
    while (listed < depth && ranking.has(0, 0, listed) &&
           ranking.route(0, 0, listed).cost == lastCost) {
        ++listed;
    }
    const bool more = ranking.has(0, 0, listed);
    // Complete when the route after the last listed costs more, or there is none; cut when the
    // limit left out a route the list was to hold.
    solution.lastCostCountComplete = !more || ranking.route(0, 0, listed).cost != lastCost;
    solution.routesCut = more && listed == limit &&
                         (listed < wanted || ranking.route(0, 0, listed).cost == lastCost);
    for (std::size_t r = 0; r < listed; ++r) {
        ExactRoute route{{0}, ranking.route(0, 0, r).cost, false};
        std::size_t rank = r;
        for (std::size_t s = 0; s + 1 < network.stages.size(); ++s) {
            const Ranked& step = ranking.route(s, route.nodes.back(), rank);
            route.nodes.push_back(step.next);
            rank = step.rank;
        }
        if (route.cost == lastCost) {
            ++solution.lastCostCount;
        }
        solution.routes.push_back(std::move(route));
    }
}

void markRunRoute(const ExactNetwork& network, ExactSolution& solution) {
    if (!network.run || !solution.nodes[0][0].value) {
        return;
    }
    std::vector<std::size_t> nodes = findLabelledRoute(network, solution, true);
    if (nodes.empty()) {
        nodes = findLabelledRoute(network, solution, false);
    }
    if (nodes.empty()) {
        return;
    }
    solution.runRoute = ExactRoute{nodes, routeCost(network, nodes), true};
    for (ExactRoute& route : solution.routes) {
        if (route.nodes == nodes) {
            route.isRunRoute = true;
            solution.runRouteListed = true;
        }
    }
}

}  // namespace

ExactSolution solveExact(const ExactNetwork& network, Goal goal, std::size_t routesWanted) {
    ExactSolution solution;
    solution.goal = goal;
    solution.routesWanted = routesWanted;
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        if (network.stages[s].empty()) {
            solution.emptyStage = s;
            return solution;
        }
    }
    if (network.stages.empty()) {
        solution.emptyStage = 0;
        return solution;
    }
    solveStages(network, solution);
    const ExactNodeValue& origin = solution.nodes[0][0];
    if (!origin.value) {
        return solution;
    }
    solution.routeCount = countBestRoutes(solution);
    if (routesWanted == 0) {
        std::vector<std::size_t> runNodes;
        if (network.run) {
            runNodes = findLabelledRoute(network, solution, true);
            if (!runNodes.empty()) {
                solution.routes.push_back({runNodes, *origin.value, true});
            }
        }
        listBestRoutes(solution, runNodes);
    } else {
        listRankedRoutes(network, solution);
    }
    markRunRoute(network, solution);
    return solution;
}

}  // namespace wayp
