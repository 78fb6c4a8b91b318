#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace wayp {

// The whole number nearest to `value`, ties to even, as nearbyint gives it in the default
// rounding mode (which the program never changes), its sign kept, a zero's too. Written out
// rather than called: the C library picks its nearbyint for the processor at every start of
// the program, which costs more than all the program's roundings.
template <std::floating_point T>
T nearestWhole(T value) {
    // From 2^(digits-1) on a value holds no fraction. Below it, adding that power leaves a sum
    // with none either, so the addition itself rounds the magnitude to a whole number, ties to
    // even, and taking the power away again is exact.
    constexpr T WHOLE_FROM = static_cast<T>(1ULL << (std::numeric_limits<T>::digits - 1));
    const T magnitude = std::fabs(value);
    if (!(magnitude < WHOLE_FROM)) {
        return value;  // whole already, infinite or not a number
    }
    return std::copysign((magnitude + WHOLE_FROM) - WHOLE_FROM, value);
}

}  // namespace wayp
