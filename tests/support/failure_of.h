#pragma once

#include "failure/run_error.h"

namespace wayp::testing {

// The failure number that `step` raises; 0 when it completes.
template <typename Step>
int failureOf(Step&& step) {
    try {
        step();
    } catch (const RunError& error) {
        return error.code();
    }
    return 0;
}

}  // namespace wayp::testing
