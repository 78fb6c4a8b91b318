#include "solver/stage_problem.h"

#include <cmath>

namespace wayp {

// nearbyint rounds ties to even in the default rounding mode.
int tableIndex(float counter) {
    return static_cast<int>(std::nearbyint(counter));
}

}  // namespace wayp
