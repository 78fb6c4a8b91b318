#include "exact/exact_solver.h"

#include <queue>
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
            value.routeCount += next[node.branches[b].to].routeCount;
        }
    }
}

void solveStages(const ExactNetwork& network, ExactSolution& solution) {
    const std::size_t stageCount = network.stages.size();
    solution.nodes.resize(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        solution.nodes[s].resize(network.stages[s].size());
    }
    ExactNodeValue& destination = solution.nodes[stageCount - 1][0];
    destination.value = Decimal();
    destination.routeCount = BigUnsigned(1);
    for (std::size_t s = stageCount - 1; s-- > 0;) {
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            solveNode(network.stages[s][j], solution.nodes[s + 1], solution.goal,
                      solution.nodes[s][j]);
        }
    }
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

// Depth first through the best next nodes, lowest node numbers first.
void listBestRoutes(const ExactSolution& solution, const std::vector<std::size_t>& skipped,
                    std::vector<std::size_t>& partial, std::vector<ExactRoute>& routes) {
    if (routes.size() >= ROUTE_LIST_LIMIT) {
        return;
    }
    const std::size_t s = partial.size() - 1;
    if (s + 1 == solution.nodes.size()) {
        if (partial != skipped) {
            routes.push_back({partial, *solution.nodes[0][0].value, false});
        }
        return;
    }
    for (const std::size_t k : solution.nodes[s][partial.back()].bestNext) {
        partial.push_back(k);
        listBestRoutes(solution, skipped, partial, routes);
        partial.pop_back();
    }
}

// One of a node's best routes in order: its cost, the next node and the place of the rest of
// the route in that node's list.
struct Ranked {
    Decimal cost;
    std::size_t next = 0;
    std::size_t rank = 0;
};

// Each node's best routes up to `depth`, in order of cost and, for equal costs, of node
// numbers: the lists of the next nodes merged, each branch's cost added.
std::vector<std::vector<std::vector<Ranked>>> rankRoutes(const ExactNetwork& network,
                                                         const ExactSolution& solution,
                                                         std::size_t depth) {
    const std::size_t stageCount = network.stages.size();
    std::vector<std::vector<std::vector<Ranked>>> lists(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        lists[s].resize(network.stages[s].size());
    }
    lists[stageCount - 1][0].push_back({Decimal(), 0, 0});
    const Goal goal = solution.goal;
    for (std::size_t s = stageCount - 1; s-- > 0;) {
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            const std::vector<ExactBranch>& branches = network.stages[s][j].branches;
            // A candidate: the branch's place and the rank it takes from the next list.
            using Candidate = std::tuple<Decimal, std::size_t, std::size_t>;
            auto after = [goal, &branches](const Candidate& a, const Candidate& b) {
                if (std::get<0>(a) != std::get<0>(b)) {
                    return better(goal, std::get<0>(b), std::get<0>(a));
                }
                const std::size_t toA = branches[std::get<1>(a)].to;
                const std::size_t toB = branches[std::get<1>(b)].to;
                return toA != toB ? toA > toB : std::get<2>(a) > std::get<2>(b);
            };
            std::priority_queue<Candidate, std::vector<Candidate>, decltype(after)> queue(after);
            for (std::size_t b = 0; b < branches.size(); ++b) {
                const std::vector<Ranked>& onward = lists[s + 1][branches[b].to];
                if (!onward.empty()) {
                    queue.emplace(branches[b].cost + onward[0].cost, b, 0);
                }
            }
            std::vector<Ranked>& list = lists[s][j];
            while (!queue.empty() && list.size() < depth) {
                const auto [cost, b, rank] = queue.top();
                queue.pop();
                const std::size_t to = branches[b].to;
                list.push_back({cost, to, rank});
                const std::vector<Ranked>& onward = lists[s + 1][to];
                if (rank + 1 < onward.size()) {
                    queue.emplace(branches[b].cost + onward[rank + 1].cost, b, rank + 1);
                }
            }
        }
    }
    return lists;
}

void listRankedRoutes(const ExactNetwork& network, ExactSolution& solution) {
    const std::size_t wanted = solution.routesWanted;
    const std::size_t depth = wanted + ROUTE_LIST_LIMIT;
    const auto lists = rankRoutes(network, solution, depth);
    const std::vector<Ranked>& origin = lists[0][0];
    std::size_t listed = std::min(wanted, origin.size());
    if (listed == 0) {
        return;
    }
    const Decimal& lastCost = origin[listed - 1].cost;
    while (listed < origin.size() && origin[listed].cost == lastCost) {
        ++listed;
    }
    for (std::size_t r = 0; r < listed; ++r) {
        ExactRoute route{{0}, origin[r].cost, false};
        std::size_t rank = r;
        for (std::size_t s = 0; s + 1 < network.stages.size(); ++s) {
            const Ranked& step = lists[s][route.nodes.back()][rank];
            route.nodes.push_back(step.next);
            rank = step.rank;
        }
        solution.routes.push_back(std::move(route));
        if (origin[r].cost == lastCost) {
            ++solution.lastCostCount;
        }
    }
    solution.lastCostCountComplete = listed < origin.size() || origin.size() < depth;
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
    solution.routeCount = origin.routeCount;
    if (routesWanted == 0) {
        std::vector<std::size_t> runNodes;
        if (network.run) {
            runNodes = findLabelledRoute(network, solution, true);
            if (!runNodes.empty()) {
                solution.routes.push_back({runNodes, *origin.value, true});
            }
        }
        std::vector<std::size_t> partial{0};
        listBestRoutes(solution, runNodes, partial, solution.routes);
    } else {
        listRankedRoutes(network, solution);
    }
    markRunRoute(network, solution);
    return solution;
}

}  // namespace wayp
