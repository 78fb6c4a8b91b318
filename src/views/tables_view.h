#pragma once

#include <string>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"

namespace wayp {

enum class TableFormat { Text, Markdown, Latex, Csv };

// The recursion's decision tables, stage by stage from the last but one back to the first: a
// row for each node s, a column for each next node x with the cell c(s,x) + f*(x) (blank where
// there is no branch), then f*(s) and every x*(s). For a branch list, or toward a stage of more
// than 12 nodes, the table lists each node's branches instead: a row for each branch with x,
// c(s,x), f*(x) and the cell, f*(s) and x*(s) on the node's first row (in CSV a record for each
// branch, its best next nodes marked, and one for f*(s)), so that its size grows with the
// branches. Then the routes (the best ones, or the K wanted; beyond 12 stages each in one cell
// of labels outside the text and CSV forms), the report's route marked and, when it is not among
// them, said so with both costs; without a run's result nothing is said of a report's route.
// Text (aligned columns), Markdown (GitHub tables), LaTeX (a document that compiles on its own,
// long tables across pages) or CSV (one table after another, each row led by its stage). Lines
// end with LF.
std::string tablesView(const ExactNetwork& network, const ExactSolution& solution,
                       TableFormat format);

}  // namespace wayp
