#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/stage_problem.h"

namespace wayp::testing {

// A network written stage by stage, the way a reader of a data file sees it.
struct StageNetwork {
    // labels[s]: the labels of stage s + 1, one per node; their number is the node count.
    std::vector<std::vector<std::int16_t>> labels;
    // costs[s][j][k]: from node j + 1 of stage s + 1 to node k + 1 of the next stage.
    std::vector<std::vector<std::vector<float>>> costs;
};

inline StageProblem makeProblem(const StageNetwork& network) {
    StageProblem problem;
    problem.stageCount = static_cast<float>(network.labels.size());
    for (std::size_t s = 0; s < network.labels.size(); ++s) {
        problem.nodeCount[s + 1] = static_cast<float>(network.labels[s].size());
        for (std::size_t j = 0; j < network.labels[s].size(); ++j) {
            problem.nodeLabel[s + 1][j + 1] = network.labels[s][j];
        }
    }
    for (std::size_t s = 0; s < network.costs.size(); ++s) {
        for (std::size_t j = 0; j < network.costs[s].size(); ++j) {
            for (std::size_t k = 0; k < network.costs[s][j].size(); ++k) {
                problem.branchCost[s + 1][j + 1][k + 1] = network.costs[s][j][k];
            }
        }
    }
    return problem;
}

// Four stages of one, three, two and one node, labelled 1 | 2, 3, 4 | 5, 6 | 7; its least cost
// is 8, by the route 1 3 5 7.
inline StageProblem exampleProblem() {
    return makeProblem(
        {{{1}, {2, 3, 4}, {5, 6}, {7}}, {{{2, 4, 3}}, {{7, 4}, {3, 2}, {4, 1}}, {{1}, {4}}}});
}

}  // namespace wayp::testing
