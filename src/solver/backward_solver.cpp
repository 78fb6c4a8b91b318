#include "solver/backward_solver.h"

#include <cstdint>

#include "numbers/number_parser.h"

namespace wayp {
namespace {

// Loop counters are single precision like the counts they run to, and each index is the
// counter rounded, so a fractional count in a data file gives the same tables as it always has.

// The sum the recursion compares: both single-precision operands added at double precision.
double candidateSum(const StageProblem& problem, const StageSolution& solution, int i, int j,
                    int next, int k) {
    return static_cast<double>(problem.branchCost[i][j][k]) + solution.costToGo[next][k];
}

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
// A fractional stage count can round a stage and the next one to the same index: the stage is
// then summed onto itself, and a row's sums read its own cost as the choice changes it.
void solveStage(const StageProblem& problem, StageSolution& solution, float stage) {
    const int i = tableIndex(stage);
    const int next = tableIndex(stage + 1.0f);
    const int lastBranch = lastCounter(problem.nodeCount[next]);
    for (float node = 1.0f; node <= problem.nodeCount[i]; node += 1.0f) {
        const int j = tableIndex(node);
        float& cost = solution.costToGo[i][j];
        std::int16_t& label = solution.nextLabel[i][j];
        cost = toSingle(candidateSum(problem, solution, i, j, next, 1));
        label = problem.nodeLabel[next][1];
        for (int k = 2; k <= lastBranch; ++k) {
            const double candidate = candidateSum(problem, solution, i, j, next, k);
            // The choice made by selection, not by a branch: which sum wins is up to the data,
            // and a branch that guesses wrong costs more than the selections.
            const bool better = cost > candidate;
            const float stored = toSingle(better ? candidate : 0.0);
            cost = better ? stored : cost;
            label = better ? problem.nodeLabel[next][k] : label;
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
