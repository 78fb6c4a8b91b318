#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/standard_streams.h"
#include "views/tables_view.h"

namespace wayp {

// The views of one problem that the command line offers beside the run.
enum class ViewKind { Tables, Svg, Json, Check };

struct ViewRequest {
    ViewKind kind = ViewKind::Tables;
    std::string data;
    TableFormat format = TableFormat::Text;
    // 0: every best route; otherwise the K best.
    std::size_t routes = 0;
    bool maximize = false;
    friend bool operator==(const ViewRequest&, const ViewRequest&) = default;
};

// Reads the problem in the data file named as a run does, solves it exactly and writes the view
// on standard output, without the dialogue, a result file or the screen. Returns the exit
// status: 0, or the failure number after one line on standard error; for --check, 0 when the
// file is clean, 1 with warnings only, the failure number when the run would fail.
int runView(const ViewRequest& request, StandardStreams& streams);

// Whether DATA names a branch list: it ends in ".csv", in any case.
bool isBranchListName(std::string_view name);

// The one line a failed run adds on standard error when its data file has LF line ends.
std::string lineFeedEndsLine(const std::string& dataName);

}  // namespace wayp
