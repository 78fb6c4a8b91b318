/*
 * Walks nextLabel forward from node 1 of stage 1, matching each label to a node number to look up
 * the next one; solveBackward must have filled the table first.
 */
#include "solver/route_tracer.h"

#include <cstdint>

namespace wayp {

// The counters are single precision and each index is the counter rounded, as in the recursion.
void traceRoute(const StageProblem& problem, StageSolution& solution) {
    solution.route[1] = problem.nodeLabel[1][1];
    solution.route[2] = solution.nextLabel[1][1];
    float previousNode = 1.0f;
    // Each pass fills the entry after its own stage: with 4 stages, passes 2 and 3 fill route[3]
    // and route[4].
    const float lastStage = problem.stageCount - 1.0f;
    for (float stage = 2.0f; stage <= lastStage; stage += 1.0f) {
        const int i = tableIndex(stage);
        const std::int16_t sought =
            solution.nextLabel[tableIndex(stage - 1.0f)][tableIndex(previousNode)];
        for (float node = 1.0f; node <= problem.nodeCount[i]; node += 1.0f) {
            const int j = tableIndex(node);
            if (problem.nodeLabel[i][j] == sought) {
                solution.route[tableIndex(stage + 1.0f)] = solution.nextLabel[i][j];
                // The next pass indexes nextLabel by node number, not by label.
                previousNode = node;
                break;
            }
        }
    }
}

}  // namespace wayp
