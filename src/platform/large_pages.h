#pragma once

#include <cstddef>

namespace wayp {

// Memory for `size` bytes aligned to LARGE_PAGE_BYTES, which the system is asked to back with
// large pages, so that filling it costs a few page faults instead of one every 4 KiB. Throws
// std::bad_alloc. Freed with freeLargePages.
inline constexpr std::size_t LARGE_PAGE_BYTES = std::size_t{1} << 21;
void* allocateLargePages(std::size_t size);
void freeLargePages(void* memory) noexcept;

}  // namespace wayp
