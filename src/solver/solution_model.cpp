#include "solver/solution_model.h"

#include <cstddef>

namespace wayp {
namespace {

// How many values a single-precision loop from 1 visits up to `count`, as the loader's loops do.
int loopCount(float count) {
    int visited = 0;
    for (float counter = 1.0f; counter <= count; counter += 1.0f) {
        ++visited;
    }
    return visited;
}

ModelNode makeNode(const StageProblem& problem, const StageSolution& solution, int stage, int node,
                   int stageCount, int nextNodeCount) {
    ModelNode made;
    made.label = problem.nodeLabel[stage][node];
    made.costToGo = solution.costToGo[stage][node];
    if (stage == stageCount) {
        made.role = node == 1 ? NodeRole::Destination : NodeRole::Outside;
        return made;
    }
    made.role = isNoBranchCost(made.costToGo) ? NodeRole::Unreachable : NodeRole::Reachable;
    for (int k = 1; k <= nextNodeCount; ++k) {
        if (hasBestNext(solution.bestNext[stage][node], k)) {
            made.bestNext.push_back(k);
        }
    }
    return made;
}

// routesFrom[s][j]: how many least-cost routes run from node j + 1 of stage s + 1 to the
// destination through the bestNext sets.
using RouteCounts = std::vector<std::vector<std::uint64_t>>;

RouteCounts countRoutes(const SolutionModel& model) {
    const std::size_t stageCount = model.stages.size();
    RouteCounts counts(stageCount);
    for (std::size_t s = stageCount; s-- > 0;) {
        counts[s].assign(model.stages[s].size(), 0);
        for (std::size_t j = 0; j < model.stages[s].size(); ++j) {
            if (s + 1 == stageCount) {
                counts[s][j] = j == 0 ? 1 : 0;
                continue;
            }
            for (const int k : model.stages[s][j].bestNext) {
                counts[s][j] += counts[s + 1][static_cast<std::size_t>(k - 1)];
            }
        }
    }
    return counts;
}

// The least-cost route that shows the report's labels, the lowest node numbers first; empty
// when none does (two nodes of a stage share a label, or the report follows a label no node has).
ModelRoute findReportRoute(const SolutionModel& model, const RouteCounts& counts) {
    const std::size_t stageCount = model.stages.size();
    // matches[s][j]: a least-cost route from this node shows the report's labels to the end.
    std::vector<std::vector<bool>> matches(stageCount);
    for (std::size_t s = stageCount; s-- > 0;) {
        matches[s].assign(model.stages[s].size(), false);
        for (std::size_t j = 0; j < model.stages[s].size(); ++j) {
            const ModelNode& node = model.stages[s][j];
            bool onward = s + 1 == stageCount && counts[s][j] > 0;
            for (const int k : node.bestNext) {
                onward = onward || matches[s + 1][static_cast<std::size_t>(k - 1)];
            }
            matches[s][j] = onward && node.label == model.reportRoute[s];
        }
    }
    ModelRoute route;
    if (!matches[0][0]) {
        return route;
    }
    route.push_back(1);
    for (std::size_t s = 0; s + 1 < stageCount; ++s) {
        for (const int k : model.stages[s][static_cast<std::size_t>(route.back() - 1)].bestNext) {
            if (matches[s + 1][static_cast<std::size_t>(k - 1)]) {
                route.push_back(k);
                break;
            }
        }
    }
    return route;
}

// Depth first, lowest node numbers first, passing over nodes from which no route runs on.
void listRoutes(SolutionModel& model, const RouteCounts& counts, const ModelRoute& skipped,
                ModelRoute& partial) {
    if (model.routes.size() >= ROUTE_LIST_LIMIT) {
        return;
    }
    const std::size_t s = partial.size() - 1;
    if (s + 1 == model.stages.size()) {
        if (partial != skipped) {
            model.routes.push_back(partial);
        }
        return;
    }
    for (const int k : model.stages[s][static_cast<std::size_t>(partial.back() - 1)].bestNext) {
        if (counts[s + 1][static_cast<std::size_t>(k - 1)] > 0) {
            partial.push_back(k);
            listRoutes(model, counts, skipped, partial);
            partial.pop_back();
        }
    }
}

void addRoutes(SolutionModel& model) {
    if (model.stages.empty() || model.stages[0].empty() ||
        model.stages[0][0].role == NodeRole::Unreachable) {
        return;
    }
    const RouteCounts counts = countRoutes(model);
    model.routeCount = counts[0][0];
    if (model.routeCount == 0) {
        return;
    }
    const ModelRoute reportRoute = findReportRoute(model, counts);
    if (!reportRoute.empty()) {
        model.routes.push_back(reportRoute);
        model.reportRouteListed = true;
    }
    ModelRoute partial{1};
    listRoutes(model, counts, reportRoute, partial);
}

}  // namespace

bool isNoBranchCost(float cost) {
    return static_cast<double>(cost) > NO_BRANCH_THRESHOLD;
}

SolutionModel buildSolutionModel(const StageProblem& problem, const StageSolution& solution) {
    SolutionModel model;
    const int stageCount = loopCount(problem.stageCount);
    for (int s = 1; s <= stageCount; ++s) {
        const int nodeCount = loopCount(problem.nodeCount[s]);
        const int nextNodeCount = s < stageCount ? loopCount(problem.nodeCount[s + 1]) : 0;
        std::vector<ModelNode>& nodes = model.stages.emplace_back();
        for (int j = 1; j <= nodeCount; ++j) {
            nodes.push_back(makeNode(problem, solution, s, j, stageCount, nextNodeCount));
        }
        model.reportRoute.push_back(solution.route[s]);
    }
    model.minimumCost = solution.costToGo[1][1];
    model.minimumReachable = !isNoBranchCost(model.minimumCost);
    addRoutes(model);
    return model;
}

}  // namespace wayp
