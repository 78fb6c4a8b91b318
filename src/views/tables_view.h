#pragma once

#include <string>

#include "solver/solution_model.h"

namespace wayp {

// The recursion as plain text, one table per stage from the last back to the first: each node's
// label, its cost to the destination and its best next nodes; then every least-cost route, the
// report's first and marked, and the minimum cost. Columns are aligned; lines end with LF.
std::string tablesView(const SolutionModel& model);

}  // namespace wayp
