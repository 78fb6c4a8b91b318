#pragma once

#include <string>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"

namespace wayp {

enum class TableFormat { Text, Markdown, Latex, Csv };

// The recursion's decision tables, stage by stage from the last but one back to the first: a
// row for each node s, a column for each next node x with the cell c(s,x) + f*(x) (blank where
// there is no branch), then f*(s) and every x*(s). Then the routes (the best ones, or the K
// wanted), the report's route marked and, when it is not among them, said so with both costs.
// Text (aligned columns), Markdown (GitHub tables), LaTeX (a document that compiles on its own)
// or CSV (one table after another, each row led by its stage). Lines end with LF.
std::string tablesView(const ExactNetwork& network, const ExactSolution& solution,
                       TableFormat format);

}  // namespace wayp
