#pragma once

#include <array>
#include <cstddef>

namespace wayp {

// base^0, base^1, ... base^(COUNT-1), worked out when the program is compiled.
template <class Number, std::size_t COUNT>
constexpr std::array<Number, COUNT> powersOf(Number base) {
    std::array<Number, COUNT> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < COUNT; ++i) {
        powers[i] = powers[i - 1] * base;
    }
    return powers;
}

}  // namespace wayp
