#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wayp::testing {

// `head`, then `digit` `count` times, then `tail`: the long expected texts of big numbers.
inline std::string withRun(std::string head, std::size_t count, char digit,
                           std::string_view tail = "") {
    head.append(count, digit);
    head += tail;
    return head;
}

}  // namespace wayp::testing
