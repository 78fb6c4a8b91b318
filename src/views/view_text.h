#pragma once

#include <string>

namespace wayp {

// The free-format text of a single-precision cost, as the report writes the minimum cost, without
// the sign position of a positive value and the blank behind: "8", ".5", "-3.25",
// "1.234568E+07". For the run's own figures, set beside the exact ones.
std::string costText(float cost);

}  // namespace wayp
