#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "branches/compact_network.h"

namespace wayp {

// A list's bytes read by the compact reader as from a file, on `threads` threads in pieces of
// `pieceBytes`.
inline std::optional<CompactNetwork> readCompactText(std::string_view list, std::size_t threads,
                                                     std::uint64_t pieceBytes = 0) {
    const ReadAt read = [list](char* to, std::size_t room, std::uint64_t offset) -> std::size_t {
        if (offset >= list.size()) {
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(room, list.size() - offset);
        std::memcpy(to, list.data() + offset, count);
        return count;
    };
    return readCompactList(read, list.size(), threads, pieceBytes);
}

}  // namespace wayp
