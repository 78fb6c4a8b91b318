#include "platform/large_pages.h"

#include <sys/mman.h>

#include <new>

namespace wayp {

void* allocateLargePages(std::size_t size) {
    void* memory = ::operator new (size, std::align_val_t{LARGE_PAGE_BYTES});
    // Only a hint: without large pages the memory is the same, filled a little slower.
    ::madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void freeLargePages(void* memory) noexcept {
    ::operator delete (memory, std::align_val_t{LARGE_PAGE_BYTES});
}

}  // namespace wayp
