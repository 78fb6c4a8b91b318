#pragma once

#include <string>

#include "platform/standard_streams.h"

namespace wayp {

// The views of one problem that the command line offers beside the run.
enum class ViewKind { Tables, Svg, Json };

// Reads and solves the problem in the data file named, as a run does, and writes the view on
// standard output, without the dialogue, a result file or the screen. Returns the exit status:
// 0, or the failure number after one line on standard error.
int runView(ViewKind kind, const std::string& dataName, StandardStreams& streams);

}  // namespace wayp
