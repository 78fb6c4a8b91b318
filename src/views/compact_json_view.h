#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "branches/compact_network.h"
#include "branches/compact_solver.h"

namespace wayp {

// The JSON view of a network read by readCompactList: the very bytes jsonView writes of the
// same list read by readBranchList and solved by solveExact with the same goal and no K, with
// `title` as the network's title. They are given to `write` a piece at a time, in order, and
// formatted on up to `threads` threads, so that the view is never held whole.
void writeCompactJson(const CompactNetwork& network, const CompactSolution& solution,
                      std::string_view title, std::size_t threads,
                      const std::function<void(std::string_view)>& write);

}  // namespace wayp
