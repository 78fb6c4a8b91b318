#pragma once

#include <string>
#include <string_view>

#include "exact/problem_trace.h"

namespace wayp {

struct CheckReport {
    // One line for each finding, "NAME:LINE:COLUMN: error: text" or "...: warning: text", in the
    // order of their places in the file; lines end with LF.
    std::string text;
    // 0 when nothing is found, 1 with warnings only, the failure number when the run would fail.
    int status = 0;
};

// Every place where what the run reads from the data file differs from what the file seems to
// say. `name` is shown as given (made printable); lines and columns count from 1, columns in
// bytes.
CheckReport checkView(std::string_view name, std::string_view data, const ProblemTrace& trace);

}  // namespace wayp
