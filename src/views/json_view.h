#pragma once

#include <string>

#include "solver/solution_model.h"
#include "solver/stage_problem.h"

namespace wayp {

// The shortest decimal text that reads back to the same single-precision value ("0.1", "8",
// "1e+07"), as JSON writes a number.
std::string jsonNumber(float value);

// The problem and its solution as one JSON object: the stage count; each stage's nodes with
// their labels, costs to the destination, roles and best next nodes (node numbers of the next
// stage); the branch costs; every least-cost route as node numbers and as labels; the report's
// route; the minimum cost. Two-blank indents, lines end with LF.
std::string jsonView(const StageProblem& problem, const SolutionModel& model);

}  // namespace wayp
