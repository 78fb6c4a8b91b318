#pragma once

#include <cstdio>
#include <cstdlib>

namespace wayp::fuzzing {

// A broken property: say which one and abort, so that the fuzzer keeps the input that broke it.
[[noreturn]] inline void propertyBroken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

}  // namespace wayp::fuzzing

// Checked in every build, the replay programs' release builds included.
#define FUZZ_EXPECT(condition)                                               \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::wayp::fuzzing::propertyBroken(#condition, __FILE__, __LINE__); \
        }                                                                    \
    } while (false)
