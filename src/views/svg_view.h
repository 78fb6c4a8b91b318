#pragma once

#include <string>

#include "solver/solution_model.h"
#include "solver/stage_problem.h"

namespace wayp {

// A picture of the network as one self-contained SVG 1.1 document: the stages as columns from
// left to right under their numbers, the nodes as labelled circles, every branch below the
// no-branch cost as a line with its cost, the least-cost routes bold (the report's in a colour of
// its own when there are several), the minimum cost in the title line. Each cost sits on its
// own line at a place no other cost takes, so that ten stages of ten nodes stay readable. The
// same network always gives the same bytes.
//
// Branch lines carry id "bS-J-K" (from node J of stage S to node K of the next stage) and class
// "branch", "route" for a branch of a least-cost route, or "route report" for one of the
// report's route.
std::string svgView(const StageProblem& problem, const SolutionModel& model);

}  // namespace wayp
