#pragma once

#include "solver/stage_problem.h"
#include "text/text_channel.h"

namespace wayp {

// Writes the report (node table, branch costs, optimum route, minimum cost) to both channels.
// The writes alternate between the channels in a fixed order, which decides what each holds when
// a write to the result file fails part-way. The run's own channels (the result file and the
// console) take most rows whole; any other two take the same calls in the same order.
void writeReport(const StageProblem& problem, const StageSolution& solution,
                 TextChannel& resultFile, TextChannel& console);

}  // namespace wayp
