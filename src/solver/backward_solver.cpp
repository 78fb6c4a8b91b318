#include "solver/backward_solver.h"

#include <cstdint>

#include "numbers/number_parser.h"

namespace wayp {
namespace {

// Loop counters are single precision like the counts they run to, and each index is the
// counter rounded, so a fractional count in a data file gives the same tables as it always has.

// Only node 1 of the last stage is the destination; branches to its other nodes are never read.
void solveLastBranchStage(const StageProblem& problem, StageSolution& solution) {
    const int i = tableIndex(problem.stageCount - 1.0f);
    const std::int16_t destination = problem.nodeLabel[tableIndex(problem.stageCount)][1];
    for (float node = 1.0f; node <= problem.nodeCount[i]; node += 1.0f) {
        const int j = tableIndex(node);
        solution.costToGo[i][j] = problem.branchCost[i][j][1];
        solution.nextLabel[i][j] = destination;
    }
}

// Branch 1 gives the first choice. A later branch takes over only when the stored cost is
// strictly greater than its unrounded sum: equal sums keep the lower node, and a sum smaller
// only below single precision still moves the label.
// Sums are formed at double precision and rounded to single only when stored; a sum whose
// rounding would be infinite does not fit in the table (Overflow).
void solveStage(const StageProblem& problem, StageSolution& solution, float stage) {
    const int i = tableIndex(stage);
    const int next = tableIndex(stage + 1.0f);
    const float nextCount = problem.nodeCount[next];
    for (float node = 1.0f; node <= problem.nodeCount[i]; node += 1.0f) {
        const int j = tableIndex(node);
        float& cost = solution.costToGo[i][j];
        std::int16_t& label = solution.nextLabel[i][j];
        cost =
            toSingle(static_cast<double>(problem.branchCost[i][j][1]) + solution.costToGo[next][1]);
        label = problem.nodeLabel[next][1];
        for (float branch = 2.0f; branch <= nextCount; branch += 1.0f) {
            const int k = tableIndex(branch);
            const double candidate =
                static_cast<double>(problem.branchCost[i][j][k]) + solution.costToGo[next][k];
            if (cost > candidate) {
                cost = toSingle(candidate);
                label = problem.nodeLabel[next][k];
            }
        }
    }
}

}  // namespace

void solveBackward(const StageProblem& problem, StageSolution& solution) {
    solveLastBranchStage(problem, solution);
    const float lastStep = problem.stageCount - 2.0f;
    for (float step = 1.0f; step <= lastStep; step += 1.0f) {
        solveStage(problem, solution, problem.stageCount - step - 1.0f);
    }
}

}  // namespace wayp
