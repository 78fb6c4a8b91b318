#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "exact/problem_trace.h"
#include "numbers/decimal.h"
#include "solver/stage_problem.h"

namespace wayp {

struct ExactBranch {
    // The node of the next stage it leads to, from 0.
    std::size_t to = 0;
    Decimal cost;
};

struct ExactNode {
    // In UTF-8, as the title.
    std::string label;
    // Ascending by `to`; a missing branch has none.
    std::vector<ExactBranch> branches;
};

// What the run itself computed, in single precision, for a view to set beside the exact result.
struct RunResult {
    // The labels of the report's route, one per stage.
    std::vector<std::string> labels;
    float minimumCost = 0;
    // Whether the minimum cost is below the no-branch cost.
    bool reachable = false;
};

// A staged network with exact costs, as every view sees it. Node 0 of the first stage is the
// origin, node 0 of the last stage the destination; other nodes of the last stage lead nowhere.
struct ExactNetwork {
    // The title in UTF-8: a data file's bytes from 0x80 up as their code page 437 glyphs, control
    // bytes as they are (each view escapes them for its format).
    std::string title;
    // stages[s][j]: node j + 1 of stage s + 1. A stage may have no node.
    std::vector<std::vector<ExactNode>> stages;
    // Whether every label is the text of a whole number (a data file's labels are).
    bool labelsAreNumbers = false;
    // A branch list names its branches one by one, and its stages may hold many nodes: the views
    // then list each node's branches instead of a table of every pair of nodes.
    bool fromBranchList = false;
    std::optional<RunResult> run;
};

// The network of a data file read without failure: its stages and nodes as the run's loops visit
// them, the labels as their whole numbers, every branch whose cost the report shows (a cost
// above the no-branch cost is no branch) with the exact value of its text, and the run's result.
ExactNetwork exactNetwork(const ProblemTrace& trace, const StageSolution& runSolution);

}  // namespace wayp
