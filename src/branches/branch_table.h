#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "branches/branch_list.h"
#include "exact/exact_network.h"
#include "numbers/decimal.h"

namespace wayp {

// Where a branch list names something, both from 1.
struct ListPlace {
    std::size_t line = 0;
    std::size_t column = 0;
};

struct ListedNode {
    // Into the list's bytes, or into BranchTable::quotedNames.
    std::string_view name;
    // Where the list first names it.
    ListPlace first;
};

struct ListedBranch {
    std::size_t from = 0;
    std::size_t to = 0;
    // Where its line's FROM field starts.
    ListPlace place;
};

// The branches of a list line by line, before their stages are known.
struct BranchTable {
    // Numbered in the order the list first names them.
    std::vector<ListedNode> nodes;
    // In the order of the list.
    std::vector<ListedBranch> branches;
    // The cost of each branch; zero where the cost is bad.
    std::vector<Decimal> costs;
    // The names that differ from their text in the list (a quote written as ""), kept where
    // they do not move.
    std::deque<std::string> quotedNames;
    // Whether a line names a branch whose ends could not be read: the origin, the destination
    // and the stages are then not known.
    bool endsMissing = false;
};

// The stages of the branches: the network, or the errors of its form added to `errors` (in any
// order). Takes the costs out of the table.
std::optional<ExactNetwork> arrangeStages(BranchTable& table, std::vector<BranchListError>& errors);

}  // namespace wayp
