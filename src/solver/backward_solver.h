#pragma once

#include "solver/stage_problem.h"

namespace wayp {

// Whether the recursion also fills the bestNext sets: the views follow every least-cost route
// through them; the report reads none of them.
enum class TieSets { Keep, Skip };

// Fills costToGo and nextLabel for every stage but the last, working back from the stage next
// to the last to stage 1, and the bestNext sets unless they are skipped (they then stay zero).
// The least cost of the whole network is then costToGo[1][1]. Raises RunError Overflow when a
// sum it stores is beyond single precision.
void solveBackward(const StageProblem& problem, StageSolution& solution,
                   TieSets ties = TieSets::Keep);

}  // namespace wayp
