#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact/exact_network.h"

namespace wayp {

struct BranchListError {
    // Both from 1; the column counts bytes.
    std::size_t line = 0;
    std::size_t column = 0;
    std::string text;

    friend bool operator==(const BranchListError&, const BranchListError&) = default;
};

struct BranchListReading {
    // Set when and only when there is no error.
    std::optional<ExactNetwork> network;
    // In the order of their lines, one a line at most.
    std::vector<BranchListError> errors;
};

// The network of a branch list: one branch a line, FROM,TO,COST, with an optional header line
// "from,to,cost", comment lines starting with # and blank lines. Its stages are inferred from
// the branches: the origin is the one node no branch leads to, the destination the one no branch
// leaves, and each branch goes from one stage to the next. Nodes keep the order in which the
// list first names them within their stage. The network's title is empty and it has no run.
// Every error found is given, in the order of the list, but none that only follows from another.
BranchListReading readBranchList(std::string_view data);

}  // namespace wayp
