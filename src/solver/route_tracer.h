#pragma once

#include "solver/stage_problem.h"

namespace wayp {

// Fills route with one label per stage, origin first, by following nextLabel forwards. A node is
// found by its label: the first node of the stage that carries the label sought. When no node
// carries it, that stage's route entry and the node followed stay as they were.
void traceRoute(const StageProblem& problem, StageSolution& solution);

}  // namespace wayp
