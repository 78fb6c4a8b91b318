/*
 * Holds branches in large-page blocks that are only added, even when the size shrinks, and finds a
 * node's stage by binary search.
 */
#include "branches/compact_network.h"

#include <algorithm>
#include <stdexcept>

#include "platform/large_pages.h"

namespace wayp {

void BranchBlocks::Free::operator()(CompactBranch* block) const noexcept {
    freeLargePages(block);
}

void BranchBlocks::reserve(std::size_t size) {
    // Rounds up: 131072 branches take one block, 131073 take two.
    blocks_.reserve((size + BLOCK_SIZE - 1) >> BLOCK_BITS);
}

void BranchBlocks::allocate(std::size_t size) {
    static_assert(sizeof(CompactBranch) * BLOCK_SIZE == LARGE_PAGE_BYTES);
    const std::size_t needed = (size + BLOCK_SIZE - 1) >> BLOCK_BITS;
    // Growing past the capacity would move the table while another thread indexes it.
    if (needed > blocks_.capacity()) {
        throw std::logic_error("branch blocks beyond the room reserved");
    }
    while (blocks_.size() < needed) {
        // The branches are objects of an implicit lifetime, made as they are written.
        blocks_.emplace_back(static_cast<CompactBranch*>(allocateLargePages(LARGE_PAGE_BYTES)));
    }
}

void BranchBlocks::resize(std::size_t size) {
    reserve(size);
    allocate(size);
    size_ = size;
}

std::size_t CompactNetwork::stageOf(std::uint32_t node) const {
    // The first start beyond the node, less one: with starts 0, 1, 4, 5, node 3 finds the 4 at
    // index 2, so stage 1.
    return static_cast<std::size_t>(std::upper_bound(stageStart.begin(), stageStart.end(), node) -
                                    stageStart.begin() - 1);
}

}  // namespace wayp
