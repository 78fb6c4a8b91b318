#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/solution_model.h"

namespace wayp {

// The free-format text of a cost, as the report writes the minimum cost, without the sign
// position of a positive value and the blank behind: "8", ".5", "-3.25", "1.234568E+07".
std::string costText(float cost);

std::string labelText(std::int16_t label);

// The labels of a route's nodes, origin first.
std::vector<std::int16_t> routeLabels(const SolutionModel& model, const ModelRoute& route);

}  // namespace wayp
