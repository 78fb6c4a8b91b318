#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace wayp {

// A branch of a compact network: its ends as node numbers and its cost as a whole number of
// the network's cost unit.
struct CompactBranch {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::int64_t cost = 0;
};

// Branches by number, in blocks that are filled as they come: a list's branches are counted
// only once it is read, and blocks grow without the copy a vector makes when it outgrows its
// room.
class BranchBlocks {
  public:
    // A block fills one large page.
    static constexpr unsigned BLOCK_BITS = 17;
    static constexpr std::size_t BLOCK_SIZE = std::size_t{1} << BLOCK_BITS;

    std::size_t size() const { return size_; }
    CompactBranch& operator[](std::size_t k) {
        return blocks_[k >> BLOCK_BITS][k & (BLOCK_SIZE - 1)];
    }
    const CompactBranch& operator[](std::size_t k) const {
        return blocks_[k >> BLOCK_BITS][k & (BLOCK_SIZE - 1)];
    }
    // Room for `size` branches in all, unset beyond the old size.
    void resize(std::size_t size);
    // Room in the table of blocks for `size` branches, so that allocate() up to it never moves
    // the table: a thread may then fill the blocks it has while another allocates more.
    void reserve(std::size_t size);
    // The blocks for `size` branches, within the room reserved; size() stays.
    void allocate(std::size_t size);

  private:
    struct Free {
        void operator()(CompactBranch* block) const noexcept;
    };
    std::vector<std::unique_ptr<CompactBranch[], Free>> blocks_;
    std::size_t size_ = 0;
};

// A staged network read from a branch list, held in a few bytes a branch. Nodes are numbered
// stage by stage, node 0 the origin and the last node the destination; within a stage they are
// numbered in the order of their branches in memory, and each has its place, from 0, in the
// order the list first names the nodes of its stage.
struct CompactNetwork {
    // The nodes of stage s (from 0) are stageStart[s] to stageStart[s + 1] - 1.
    std::vector<std::uint32_t> stageStart;
    // place[n]: node n's place in its stage; atPlace[stageStart[s] + p]: the node at place p of
    // stage s.
    std::vector<std::uint32_t> place;
    std::vector<std::uint32_t> atPlace;
    // The branches of node n are branches[firstBranch[n]] on, branchCount[n] of them, ascending
    // by the place of `to`; `from` is n.
    std::vector<std::uint64_t> firstBranch;
    std::vector<std::uint32_t> branchCount;
    BranchBlocks branches;
    // A cost is `cost` / 10^costScale.
    unsigned costScale = 0;
    // The largest size of a cost, in the cost unit.
    std::uint64_t largestCost = 0;
    // The name of node n is names[nameStart[n]] to names[nameStart[n + 1] - 1].
    std::vector<char> names;
    std::vector<std::uint64_t> nameStart;

    std::size_t stageCount() const { return stageStart.size() - 1; }
    std::size_t nodeCount() const { return firstBranch.size(); }
    std::size_t stageOf(std::uint32_t node) const;
    std::string_view name(std::size_t node) const {
        return {names.data() + nameStart[node], nameStart[node + 1] - nameStart[node]};
    }
};

// Gives bytes of a list from `offset` on into `to`, at most `room`; fewer only at its end. It
// may be called on several threads at once, and throws on a failure to read.
using ReadAt = std::function<std::size_t(char* to, std::size_t room, std::uint64_t offset)>;

// The list is read in pieces, a few for each thread at a time: it is never held whole, and a
// piece stays in the cache of the thread that parses it. A piece is 1 MiB, or larger for a
// large list (up to 8 MiB), since the threads' tables of names hold the names of every piece
// they read: fewer and larger pieces name fewer nodes twice.
inline constexpr std::uint64_t SMALLEST_LIST_PIECE = std::uint64_t{1} << 20;
inline constexpr std::uint64_t LARGEST_LIST_PIECE = std::uint64_t{8} << 20;

// The network of a branch list of `size` bytes, read in pieces of `pieceBytes` (0: a size for
// the list's size, as above) and parsed on up to `threads` threads. On any number of threads
// and with pieces of any size it has the same stages, places, names and branches; only which
// number a node has within its stage may differ, and nothing outside goes by that number.
// It takes the plain form of a list: names without quotes and costs as digits with an optional
// sign and point (up to 17 significant digits), with blanks, comments, blank lines, a header
// and a byte order mark as everywhere. None is given when the list has another form, holds an
// error, or has costs too large to sum in 64 bits; the general reader then reads it and says
// what is wrong, if anything.
std::optional<CompactNetwork> readCompactList(const ReadAt& read, std::uint64_t size,
                                              std::size_t threads, std::uint64_t pieceBytes = 0);

}  // namespace wayp
