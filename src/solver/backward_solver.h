#pragma once

#include "solver/stage_problem.h"

namespace wayp {

// Fills costToGo and nextLabel for every stage but the last, working back from the stage next
// to the last to stage 1. The least cost of the whole network is then costToGo[1][1]. Raises
// RunError Overflow when a sum it stores is beyond single precision.
void solveBackward(const StageProblem& problem, StageSolution& solution);

}  // namespace wayp
