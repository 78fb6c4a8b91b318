#pragma once

#include "channels/console_channel.h"
#include "channels/result_file_channel.h"
#include "channels/text_channel.h"
#include "solver/stage_problem.h"

namespace wayp {

// A branch cost above this is shown as eight blanks: the data file's way of saying "no branch".
inline constexpr double NO_BRANCH_THRESHOLD = 9999999.99;

// Writes the report (node table, branch costs, optimum route, minimum cost) to both channels.
// The writes alternate between the channels in a fixed order, which decides what each holds when
// a write to the result file fails part-way.
void writeReport(const StageProblem& problem, const StageSolution& solution,
                 ResultFileChannel& resultFile, ConsoleChannel& console);
// The same calls in the same order to any two channels.
void writeReport(const StageProblem& problem, const StageSolution& solution,
                 TextChannel& resultFile, TextChannel& console);

}  // namespace wayp
