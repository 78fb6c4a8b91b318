#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "branches/branch_fields.h"
#include "branches/compact_network.h"
#include "numbers/powers.h"
#include "threads/parallel.h"

namespace wayp {

namespace {

// Names are merged in this many parts, each by one thread.
constexpr unsigned SHARD_BITS = 8;
constexpr std::size_t SHARDS = std::size_t{1} << SHARD_BITS;
constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t UNSET = std::numeric_limits<std::uint64_t>::max();
// A cost of the plain form has at most this many significant digits, and at most this many
// digits after the point once its trailing zeros are dropped: each fits an int64 with room.
constexpr int COST_DIGITS = 17;
constexpr unsigned COST_PLACES = 18;
// A parsed cost holds its digits above and its places in the low bits, until the places of
// every cost are known.
constexpr unsigned PLACE_BITS = 5;

constexpr auto POWERS_OF_TEN = powersOf<std::int64_t, COST_PLACES + 1>(10);

std::uint32_t nameHash(const char* bytes, std::size_t size) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    while (size >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
        bytes += 8;
        size -= 8;
    }
    if (size > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        hash = (hash ^ word) * 0x94D049BB133111EBull;
        hash ^= hash >> 29;
    }
    hash *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint32_t>(hash >> 32);
}

// The shard takes the hash's top bits, the tables its low ones.
std::size_t shardOf(std::uint32_t hash) {
    return static_cast<std::size_t>(hash >> (32 - SHARD_BITS));
}

std::string_view between(const char* begin, const char* end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}

// A cost of the plain form: digits with an optional sign and point, packed with its places;
// none for any other text.
std::optional<std::int64_t> plainCost(const char* begin, const char* end) {
    const char* at = begin;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    std::int64_t digits = 0;
    int significant = 0;
    // Zeros after the point not yet known to be followed by a nonzero digit.
    unsigned pendingZeros = 0;
    unsigned places = 0;
    bool anyDigit = false;
    bool point = false;
    for (; at < end; ++at) {
        const char c = *at;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        anyDigit = true;
        if (point && c == '0') {
            ++pendingZeros;
            continue;
        }
        // The zeros held back count now, as does this digit.
        for (; pendingZeros > 0; --pendingZeros) {
            if (significant > 0) {
                if (++significant > COST_DIGITS) {
                    return std::nullopt;
                }
                digits *= 10;
            }
            ++places;
        }
        if (point) {
            ++places;
        }
        if (significant > 0 || c != '0') {
            if (++significant > COST_DIGITS) {
                return std::nullopt;
            }
            digits = digits * 10 + (c - '0');
        }
    }
    if (!anyDigit || places > COST_PLACES) {
        return std::nullopt;
    }
    if (digits == 0) {
        return 0;
    }
    return (negative ? -digits : digits) * (std::int64_t{1} << PLACE_BITS) +
           static_cast<std::int64_t>(places);
}

struct LocalNode {
    std::uint64_t nameAt = 0;
    std::uint32_t hash = 0;
    std::uint32_t nameSize = 0;
    // The first branch that names it, as its segment and its place there, and whether as TO.
    std::uint32_t segment = 0;
    std::uint32_t firstMention = 0;
};

// What the lines of one piece of the list hold.
struct alignas(64) Piece {
    // Its branches, with the local node numbers of its lane and packed costs.
    std::vector<CompactBranch> parsed;
    bool declined = false;
    bool anyData = false;
    // Whether its first line of data is a header.
    bool headerFirst = false;
};

// A place of a lane's table of names.
struct NameSlot {
    std::uint32_t hash = 0;
    // The local node's number + 1; 0 for an empty slot.
    std::uint32_t number = 0;
};

// The pieces of the list one thread reads, and the names they name.
struct alignas(64) Lane {
    std::vector<LocalNode> nodes;
    std::vector<char> arena;
    std::vector<NameSlot> slots;
    std::vector<char> bytes;
    unsigned places = 0;
    bool declined = false;
    // After the merge: each local node's number in the network.
    std::vector<std::uint32_t> global;
    std::vector<std::vector<std::uint32_t>> byShard;

    std::uint32_t intern(const char* name, std::size_t size, std::uint32_t segment,
                         std::uint32_t mention);
    // The lines that start from `begin` to before `end`.
    void read(const ReadAt& read, std::uint64_t size, std::uint64_t begin, std::uint64_t end,
              std::uint32_t segment, Piece& piece);
    void parseLine(const char* begin, const char* end, std::uint32_t segment, Piece& piece);

    // The name last read as FROM, which the next line often names again.
    const char* lastFrom = nullptr;
    std::size_t lastFromSize = 0;
    std::uint32_t lastFromNode = 0;
};

std::uint32_t Lane::intern(const char* name, std::size_t size, std::uint32_t segment,
                           std::uint32_t mention) {
    const std::uint32_t hash = nameHash(name, size);
    if (slots.empty() || (nodes.size() + 1) * 2 > slots.size()) {
        std::vector<NameSlot> grown(std::max<std::size_t>(1024, slots.size() * 2));
        const std::size_t mask = grown.size() - 1;
        for (const NameSlot& held : slots) {
            if (held.number != 0) {
                std::size_t slot = held.hash & mask;
                while (grown[slot].number != 0) {
                    slot = (slot + 1) & mask;
                }
                grown[slot] = held;
            }
        }
        slots = std::move(grown);
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        NameSlot& held = slots[slot];
        if (held.number == 0) {
            if (nodes.size() >= NONE - 1 || size >= NONE) {
                declined = true;
                return 0;
            }
            LocalNode& node = nodes.emplace_back();
            node.hash = hash;
            node.nameAt = arena.size();
            node.nameSize = static_cast<std::uint32_t>(size);
            node.segment = segment;
            node.firstMention = mention;
            arena.insert(arena.end(), name, name + size);
            held.hash = hash;
            held.number = static_cast<std::uint32_t>(nodes.size());
            return held.number - 1;
        }
        if (held.hash == hash) {
            const LocalNode& node = nodes[held.number - 1];
            if (node.nameSize == size && std::memcmp(arena.data() + node.nameAt, name, size) == 0) {
                return held.number - 1;
            }
        }
    }
}

void Lane::read(const ReadAt& readAt, std::uint64_t size, std::uint64_t begin, std::uint64_t end,
                std::uint32_t segment, Piece& piece) {
    piece.parsed.clear();
    piece.declined = false;
    piece.anyData = false;
    piece.headerFirst = false;
    lastFrom = nullptr;
    // From the byte before the piece, which tells whether a line starts at its first byte, to a
    // little past its end, where its last line may end.
    const std::uint64_t from = begin == 0 ? 0 : begin - 1;
    std::uint64_t held = 0;
    const auto readMore = [&](std::size_t room) {
        room = static_cast<std::size_t>(std::min<std::uint64_t>(room, size - (from + held)));
        if (bytes.size() < held + room) {
            bytes.resize(held + room);
        }
        const std::size_t got = room == 0 ? 0 : readAt(bytes.data() + held, room, from + held);
        held += got;
        return got;
    };
    readMore(static_cast<std::size_t>(end - from) + 4096);
    std::uint64_t at = 0;
    if (begin == 0) {
        if (held >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
            at = 3;
        }
    } else if (held > 0 && bytes[0] != '\n') {
        // The piece starts inside a line, which the piece before reads.
        const void* found = std::memchr(bytes.data() + 1, '\n', held - 1);
        at = found ? static_cast<std::uint64_t>(static_cast<const char*>(found) - bytes.data()) + 1
                   : held;
    } else {
        at = held > 0 ? 1 : 0;
    }
    while (from + at < end && at < held && !piece.declined && !declined) {
        const void* found = std::memchr(bytes.data() + at, '\n', held - at);
        while (!found && readMore(std::max<std::size_t>(4096, held)) > 0) {
            found = std::memchr(bytes.data() + at, '\n', held - at);
        }
        const char* line = bytes.data() + at;
        const char* lineEnd = found ? static_cast<const char*>(found) : bytes.data() + held;
        const std::uint64_t next =
            found ? static_cast<std::uint64_t>(lineEnd - bytes.data()) + 1 : held;
        if (found && lineEnd > line && lineEnd[-1] == '\r') {
            --lineEnd;
        }
        parseLine(line, lineEnd, segment, piece);
        at = next;
    }
    piece.declined = piece.declined || declined;
}

void Lane::parseLine(const char* begin, const char* end, std::uint32_t segment, Piece& piece) {
    const char* at = begin;
    while (at < end && isBlank(*at)) {
        ++at;
    }
    if (at == end || *at == '#') {
        return;
    }
    const bool firstData = !std::exchange(piece.anyData, true);
    // The three fields, each without the blanks around it.
    const char* field[3][2];
    bool beyondAscii[3] = {};
    for (int k = 0; k < 3; ++k) {
        while (at < end && isBlank(*at)) {
            ++at;
        }
        const char* start = at;
        // The bytes ORed together: whether any is beyond ASCII.
        unsigned bits = 0;
        while (at < end && *at != ',') {
            if (*at == '"') {
                piece.declined = true;
                return;
            }
            bits |= static_cast<unsigned char>(*at);
            ++at;
        }
        beyondAscii[k] = bits >= 0x80;
        if ((k < 2) != (at < end)) {
            // Too few fields, or too many.
            piece.declined = true;
            return;
        }
        const char* last = at;
        while (last > start && isBlank(last[-1])) {
            --last;
        }
        field[k][0] = start;
        field[k][1] = last;
        if (k < 2) {
            ++at;
        }
    }
    const std::optional<std::int64_t> cost = plainCost(field[2][0], field[2][1]);
    if (!cost) {
        if (firstData && isHeaderWord(between(field[0][0], field[0][1]), "from") &&
            isHeaderWord(between(field[1][0], field[1][1]), "to") &&
            isHeaderWord(between(field[2][0], field[2][1]), "cost")) {
            piece.headerFirst = true;
        } else {
            piece.declined = true;
        }
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const std::string_view name(field[k][0],
                                    static_cast<std::size_t>(field[k][1] - field[k][0]));
        if (name.empty() || (beyondAscii[k] && malformedUtf8At(name))) {
            piece.declined = true;
            return;
        }
    }
    const auto index = static_cast<std::uint32_t>(piece.parsed.size());
    CompactBranch& branch = piece.parsed.emplace_back();
    const auto fromSize = static_cast<std::size_t>(field[0][1] - field[0][0]);
    if (lastFrom != nullptr && fromSize == lastFromSize &&
        std::memcmp(lastFrom, field[0][0], fromSize) == 0) {
        branch.from = lastFromNode;
    } else {
        branch.from = intern(field[0][0], fromSize, segment, index * 2);
        lastFrom = field[0][0];
        lastFromSize = fromSize;
        lastFromNode = branch.from;
    }
    branch.to = intern(field[1][0], static_cast<std::size_t>(field[1][1] - field[1][0]), segment,
                       index * 2 + 1);
    branch.cost = *cost;
    places = std::max(places, static_cast<unsigned>(*cost & ((1 << PLACE_BITS) - 1)));
}

struct Segment {
    std::uint64_t start = 0;
    std::uint64_t count = 0;
    std::uint32_t lane = 0;
};

// Reads the list piece by piece into the lanes and the branches, with local node numbers: each
// lane, a thread's, takes the next piece not taken.
class ListParse {
  public:
    ListParse(const ReadAt& read, std::uint64_t size, std::size_t threads, std::uint64_t pieceBytes)
        : read_(read),
          size_(size),
          pieceBytes_(std::max<std::uint64_t>(1, pieceBytes)),
          lanes_(threads) {}

    // False when the list is not of the plain form.
    bool run(BranchBlocks& branches, std::vector<Segment>& segments);
    std::vector<Lane>& lanes() { return lanes_; }
    unsigned places() const;

  private:
    const ReadAt& read_;
    std::uint64_t size_;
    std::uint64_t pieceBytes_;
    std::vector<Lane> lanes_;
};

bool ListParse::run(BranchBlocks& branches, std::vector<Segment>& segments) {
    const std::size_t laneCount = lanes_.size();
    const std::uint64_t pieceCount = (size_ + pieceBytes_ - 1) / pieceBytes_;
    if (pieceCount >= NONE) {
        return false;
    }
    // A branch takes a line of 6 bytes at least, its line end included, so that the table of
    // blocks never moves as the threads fill them.
    branches.reserve((size_ + 1) / 6 + 1);
    struct Outcome {
        std::uint64_t count = 0;
        std::uint32_t lane = 0;
        bool anyData = false;
        bool headerFirst = false;
    };
    std::vector<Outcome> outcomes(pieceCount);
    // starts[p]: where the branches of piece p go, known once the pieces before it are read.
    std::vector<std::uint64_t> starts(pieceCount + 1, UNSET);
    starts[0] = 0;
    std::vector<std::uint64_t> counts(pieceCount, UNSET);
    std::uint64_t counted = 0;
    std::mutex countsMutex;
    std::atomic<std::uint64_t> nextPiece{0};
    std::atomic<bool> stop{false};
    std::mutex blocksMutex;
    // A piece read: its count, and the starts of the pieces whose counts are all known now.
    const auto countPiece = [&](std::uint64_t p, std::uint64_t count) {
        const std::lock_guard lock(countsMutex);
        counts[p] = count;
        while (counted < pieceCount && counts[counted] != UNSET) {
            std::atomic_ref(starts[counted + 1])
                .store(starts[counted] + counts[counted], std::memory_order_release);
            ++counted;
        }
    };
    // A piece's branches into their place, once the pieces before it are read; false when
    // another thread stopped the reading first.
    const auto place = [&](std::uint64_t p, const Piece& piece) {
        std::uint64_t start = 0;
        while ((start = std::atomic_ref(starts[p]).load(std::memory_order_acquire)) == UNSET) {
            if (stop.load(std::memory_order_relaxed)) {
                return false;
            }
            std::this_thread::yield();
        }
        const std::uint64_t count = piece.parsed.size();
        {
            const std::lock_guard lock(blocksMutex);
            branches.allocate(start + count);
        }
        for (std::uint64_t b = 0; b < count; ++b) {
            branches[start + b] = piece.parsed[b];
        }
        return true;
    };
    // Each thread reads the next piece not taken, in the order of the list, and puts its
    // branches in their place while it reads the next one's, so that it seldom waits for a
    // piece before its own.
    parallelFor(laneCount, laneCount, [&](std::size_t k) {
        Lane& lane = lanes_[k];
        Piece pieces[2];
        std::optional<std::uint64_t> waiting;
        std::size_t free = 0;
        try {
            for (;;) {
                const std::uint64_t p = nextPiece.fetch_add(1);
                if (p >= pieceCount || stop.load(std::memory_order_relaxed)) {
                    break;
                }
                Piece& piece = pieces[free];
                const std::uint64_t begin = p * pieceBytes_;
                lane.read(read_, size_, begin, std::min(size_, begin + pieceBytes_),
                          static_cast<std::uint32_t>(p), piece);
                if (piece.declined) {
                    stop = true;
                    return;
                }
                outcomes[p] = {piece.parsed.size(), static_cast<std::uint32_t>(k), piece.anyData,
                               piece.headerFirst};
                countPiece(p, piece.parsed.size());
                if (waiting && !place(*waiting, pieces[1 - free])) {
                    return;
                }
                waiting = p;
                free = 1 - free;
            }
            if (waiting) {
                place(*waiting, pieces[1 - free]);
            }
        } catch (...) {
            // The others stop waiting for a piece that will not come.
            stop = true;
            throw;
        }
    });
    if (stop) {
        return false;
    }
    bool anyData = false;
    for (std::uint64_t p = 0; p < pieceCount; ++p) {
        const Outcome& outcome = outcomes[p];
        // A header is only the list's first line of data.
        if (outcome.headerFirst && anyData) {
            return false;
        }
        anyData = anyData || outcome.anyData;
        segments.push_back({starts[p], outcome.count, outcome.lane});
    }
    branches.resize(starts[pieceCount]);
    return true;
}

unsigned ListParse::places() const {
    unsigned places = 0;
    for (const Lane& lane : lanes_) {
        places = std::max(places, lane.places);
    }
    return places;
}

// Ranges of [0, count) in pieces for the threads, a few per thread so that they share well.
template <typename Work>
void inPieces(std::size_t threads, std::size_t count, Work work) {
    const std::size_t pieces = std::min(count, threads * 4);
    if (pieces == 0) {
        return;
    }
    parallelFor(threads, pieces,
                [&](std::size_t p) { work(count * p / pieces, count * (p + 1) / pieces); });
}

// The nodes of every lane as one numbering: the same name is the same node, numbered in the
// order the list first names them.
struct MergedNames {
    std::uint32_t count = 0;
    // For each node: the lane and local node that hold its name.
    std::vector<std::uint32_t> lane;
    std::vector<std::uint32_t> local;
    // Later, every name, one after the other.
    std::vector<char> bytes;
};

std::optional<MergedNames> mergeNames(std::vector<Lane>& lanes,
                                      const std::vector<Segment>& segments, std::size_t threads) {
    const auto mentionOf = [&](const LocalNode& node) {
        return (segments[node.segment].start << 1) + node.firstMention;
    };
    parallelFor(threads, lanes.size(), [&](std::size_t k) {
        Lane& lane = lanes[k];
        lane.slots = {};
        lane.byShard.assign(SHARDS, {});
        for (std::size_t n = 0; n < lane.nodes.size(); ++n) {
            lane.byShard[shardOf(lane.nodes[n].hash)].push_back(static_cast<std::uint32_t>(n));
        }
        lane.global.assign(lane.nodes.size(), 0);
    });
    struct ShardNode {
        std::uint32_t lane;
        std::uint32_t local;
        std::uint64_t firstMention;
    };
    std::vector<std::vector<ShardNode>> shardNodes(SHARDS);
    parallelFor(threads, SHARDS, [&](std::size_t s) {
        std::size_t entries = 0;
        for (const Lane& lane : lanes) {
            entries += lane.byShard[s].size();
        }
        std::size_t size = 16;
        while (size < entries * 2) {
            size *= 2;
        }
        std::vector<std::uint32_t> slots(size, 0);
        std::vector<ShardNode>& found = shardNodes[s];
        for (std::uint32_t k = 0; k < lanes.size(); ++k) {
            Lane& lane = lanes[k];
            for (const std::uint32_t n : lane.byShard[s]) {
                const LocalNode& node = lane.nodes[n];
                const char* name = lane.arena.data() + node.nameAt;
                for (std::size_t slot = node.hash & (size - 1);; slot = (slot + 1) & (size - 1)) {
                    if (slots[slot] == 0) {
                        found.push_back({k, n, mentionOf(node)});
                        slots[slot] = static_cast<std::uint32_t>(found.size());
                        lane.global[n] = static_cast<std::uint32_t>(found.size() - 1);
                        break;
                    }
                    ShardNode& held = found[slots[slot] - 1];
                    const LocalNode& other = lanes[held.lane].nodes[held.local];
                    if (other.hash == node.hash && other.nameSize == node.nameSize &&
                        std::memcmp(lanes[held.lane].arena.data() + other.nameAt, name,
                                    node.nameSize) == 0) {
                        held.firstMention = std::min(held.firstMention, mentionOf(node));
                        lane.global[n] = slots[slot] - 1;
                        break;
                    }
                }
            }
        }
    });
    std::vector<std::uint64_t> base(SHARDS + 1, 0);
    for (std::size_t s = 0; s < SHARDS; ++s) {
        base[s + 1] = base[s] + shardNodes[s].size();
    }
    if (base[SHARDS] >= NONE) {
        return std::nullopt;
    }
    const auto count = static_cast<std::uint32_t>(base[SHARDS]);
    // Numbered in the order of their first mention, as the general reader numbers them: the
    // mentions are distinct places, so a node's number is how many first mentions come before
    // its own, counted on a bitmap of every place.
    std::vector<std::uint64_t> firstMention(count);
    parallelFor(threads, SHARDS, [&](std::size_t s) {
        for (std::size_t k = 0; k < shardNodes[s].size(); ++k) {
            firstMention[base[s] + k] = shardNodes[s][k].firstMention;
        }
    });
    const std::uint64_t places =
        segments.empty() ? 0 : (segments.back().start + segments.back().count) * 2;
    std::vector<std::uint64_t> marks((places + 63) / 64, 0);
    inPieces(threads, count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            std::atomic_ref(marks[firstMention[n] / 64])
                .fetch_or(std::uint64_t{1} << (firstMention[n] % 64), std::memory_order_relaxed);
        }
    });
    std::vector<std::uint32_t> before(marks.size(), 0);
    std::uint32_t marked = 0;
    for (std::size_t w = 0; w < marks.size(); ++w) {
        before[w] = marked;
        marked += static_cast<std::uint32_t>(__builtin_popcountll(marks[w]));
    }
    std::vector<std::uint32_t> rank(count);
    inPieces(threads, count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            const std::uint64_t place = firstMention[n];
            const std::uint64_t lower =
                marks[place / 64] & ((std::uint64_t{1} << (place % 64)) - 1);
            rank[n] = before[place / 64] + static_cast<std::uint32_t>(__builtin_popcountll(lower));
        }
    });
    firstMention = {};
    marks = {};
    before = {};
    MergedNames merged;
    merged.count = count;
    merged.lane.resize(count);
    merged.local.resize(count);
    parallelFor(threads, SHARDS, [&](std::size_t s) {
        for (std::size_t k = 0; k < shardNodes[s].size(); ++k) {
            const ShardNode& node = shardNodes[s][k];
            merged.lane[rank[base[s] + k]] = node.lane;
            merged.local[rank[base[s] + k]] = node.local;
        }
        shardNodes[s] = {};
    });
    parallelFor(threads, lanes.size(), [&](std::size_t k) {
        Lane& lane = lanes[k];
        for (std::size_t n = 0; n < lane.nodes.size(); ++n) {
            lane.global[n] = rank[lane.global[n] + base[shardOf(lane.nodes[n].hash)]];
        }
        lane.byShard = {};
    });
    return merged;
}

// The network from the parsed branches, or none when they do not make a staged network.
class NetworkBuild {
  public:
    NetworkBuild(std::size_t threads, BranchBlocks& branches, MergedNames& names,
                 std::vector<Lane>& lanes)
        : threads_(threads), branches_(branches), names_(names), lanes_(lanes) {}

    std::optional<CompactNetwork> build(const std::vector<Segment>& segments, unsigned places);

  private:
    void renumber(const std::vector<Segment>& segments);
    bool scale(unsigned places, std::uint64_t& largest);
    bool group();
    bool stage();
    std::optional<bool> stageInListOrder();
    bool stageByLevels(std::uint32_t origin);
    void order(CompactNetwork& network);
    bool sortBranches(CompactNetwork& network);
    void gatherNames();
    void placeNames(CompactNetwork& network);

    std::size_t threads_;
    BranchBlocks& branches_;
    MergedNames& names_;
    std::vector<Lane>& lanes_;
    // By node in the merged numbering.
    std::vector<std::uint64_t> first_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint32_t> stage_;
    std::vector<std::uint32_t> dense_;
    // Into names_.bytes, by node.
    std::vector<std::uint64_t> nameStart_;
    std::size_t stageCount_ = 0;
};

void NetworkBuild::renumber(const std::vector<Segment>& segments) {
    parallelFor(threads_, segments.size(), [&](std::size_t k) {
        const Segment& segment = segments[k];
        const std::vector<std::uint32_t>& global = lanes_[segment.lane].global;
        for (std::uint64_t b = segment.start; b < segment.start + segment.count; ++b) {
            CompactBranch& branch = branches_[b];
            branch.from = global[branch.from];
            branch.to = global[branch.to];
        }
    });
}

bool NetworkBuild::scale(unsigned places, std::uint64_t& largest) {
    std::atomic<bool> overflow{false};
    std::atomic<std::uint64_t> largestSeen{0};
    inPieces(threads_, branches_.size(), [&](std::size_t begin, std::size_t end) {
        std::uint64_t pieceLargest = 0;
        for (std::size_t b = begin; b < end; ++b) {
            std::int64_t& cost = branches_[b].cost;
            const auto own = static_cast<unsigned>(cost & ((1 << PLACE_BITS) - 1));
            const std::int64_t digits = cost >> PLACE_BITS;
            std::int64_t scaled = 0;
            if (__builtin_mul_overflow(digits, POWERS_OF_TEN[places - own], &scaled) ||
                scaled == std::numeric_limits<std::int64_t>::min()) {
                overflow = true;
                return;
            }
            cost = scaled;
            pieceLargest =
                std::max(pieceLargest, static_cast<std::uint64_t>(scaled < 0 ? -scaled : scaled));
        }
        std::uint64_t seen = largestSeen.load();
        while (pieceLargest > seen && !largestSeen.compare_exchange_weak(seen, pieceLargest)) {
        }
    });
    largest = largestSeen;
    return !overflow;
}

// Each node's branches as one run of the list, or moved so: the start and size of each run.
bool NetworkBuild::group() {
    const std::size_t nodes = names_.count;
    first_.assign(nodes, UNSET);
    count_.assign(nodes, 0);
    std::atomic<bool> scattered{false};
    inPieces(threads_, branches_.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; ++b) {
            const std::uint32_t from = branches_[b].from;
            if (b > 0 && branches_[b - 1].from == from) {
                continue;
            }
            std::size_t runEnd = b + 1;
            while (runEnd < branches_.size() && branches_[runEnd].from == from) {
                ++runEnd;
            }
            std::uint64_t expected = UNSET;
            if (!std::atomic_ref(first_[from]).compare_exchange_strong(expected, b) ||
                runEnd - b >= NONE) {
                scattered = true;
            }
            std::atomic_ref(count_[from])
                .store(static_cast<std::uint32_t>(runEnd - b), std::memory_order_relaxed);
        }
    });
    if (!scattered) {
        return true;
    }
    // The list names some node's branches apart: sorted by their start, keeping their order.
    std::fill(count_.begin(), count_.end(), 0);
    for (std::size_t b = 0; b < branches_.size(); ++b) {
        if (++count_[branches_[b].from] == NONE) {
            return false;
        }
    }
    std::uint64_t at = 0;
    for (std::size_t n = 0; n < nodes; ++n) {
        first_[n] = count_[n] == 0 ? UNSET : at;
        at += count_[n];
    }
    std::vector<std::uint64_t> next(nodes, 0);
    for (std::size_t n = 0; n < nodes; ++n) {
        next[n] = first_[n];
    }
    BranchBlocks sorted;
    sorted.resize(branches_.size());
    for (std::size_t b = 0; b < branches_.size(); ++b) {
        sorted[next[branches_[b].from]++] = branches_[b];
    }
    branches_ = std::move(sorted);
    return true;
}

// The stage of each node, from the one origin on; false unless every branch goes from one
// stage to the next and one node leads nowhere.
bool NetworkBuild::stage() {
    const std::size_t nodes = names_.count;
    std::vector<std::uint32_t> inCount(nodes, 0);
    inPieces(threads_, branches_.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; ++b) {
            std::atomic_ref(inCount[branches_[b].to]).fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::uint32_t origin = NONE;
    std::size_t destinations = 0;
    for (std::size_t n = 0; n < nodes; ++n) {
        if (inCount[n] == 0) {
            if (origin != NONE) {
                return false;
            }
            origin = static_cast<std::uint32_t>(n);
        }
        destinations += count_[n] == 0 ? 1 : 0;
    }
    inCount = {};
    if (origin == NONE || destinations != 1) {
        return false;
    }
    stage_.assign(nodes, NONE);
    stage_[origin] = 0;
    const std::optional<bool> inOrder = stageInListOrder();
    return inOrder ? *inOrder : stageByLevels(origin);
}

// The stages in one pass over the branches, as they come: enough when each node's branches come
// after a branch into it, as in a list written stage by stage. None when they do not.
std::optional<bool> NetworkBuild::stageInListOrder() {
    std::uint32_t last = 0;
    for (std::size_t b = 0; b < branches_.size(); ++b) {
        const CompactBranch& branch = branches_[b];
        const std::uint32_t from = stage_[branch.from];
        if (from == NONE) {
            std::fill(stage_.begin(), stage_.end(), NONE);
            return std::nullopt;
        }
        std::uint32_t& to = stage_[branch.to];
        if (to == NONE) {
            to = from + 1;
            last = std::max(last, to);
        } else if (to != from + 1) {
            return false;
        }
    }
    stageCount_ = last + 1;
    return true;
}

// The stages level by level from the origin, for a list in any order.
bool NetworkBuild::stageByLevels(std::uint32_t origin) {
    const std::size_t nodes = names_.count;
    stage_[origin] = 0;
    std::vector<std::uint32_t> frontier{origin};
    std::vector<std::uint32_t> next;
    std::size_t reached = 1;
    std::uint32_t level = 0;
    while (!frontier.empty()) {
        next.clear();
        for (const std::uint32_t node : frontier) {
            const std::uint64_t begin = first_[node];
            for (std::uint64_t b = begin; b < begin + count_[node]; ++b) {
                const std::uint32_t to = branches_[b].to;
                if (stage_[to] == NONE) {
                    stage_[to] = level + 1;
                    next.push_back(to);
                } else if (stage_[to] != level + 1) {
                    return false;
                }
            }
        }
        reached += next.size();
        frontier.swap(next);
        ++level;
    }
    stageCount_ = level;
    return reached == nodes;
}

// Numbers the nodes stage by stage, and within a stage in the order of their branches in
// memory, so that the recursion reads the branches in order; each node's place in its stage
// follows the list's first mention of it.
void NetworkBuild::order(CompactNetwork& network) {
    const std::size_t nodes = names_.count;
    std::vector<std::uint32_t>& start = network.stageStart;
    start.assign(stageCount_ + 1, 0);
    for (std::size_t n = 0; n < nodes; ++n) {
        ++start[stage_[n] + 1];
    }
    for (std::size_t s = 0; s < stageCount_; ++s) {
        start[s + 1] += start[s];
    }
    network.place.resize(nodes);
    network.atPlace.resize(nodes);
    dense_.assign(nodes, NONE);
    {
        // The global numbers follow the first mentions.
        std::vector<std::uint32_t> placed(stageCount_, 0);
        std::vector<std::uint32_t> placeOf(nodes);
        for (std::size_t n = 0; n < nodes; ++n) {
            placeOf[n] = placed[stage_[n]]++;
        }
        // Nodes with branches about in the order of their runs, each thread taking the runs of a
        // part of memory; the destination, which has none, last. Which number within a stage a
        // node gets tells nothing: the views go by places.
        std::vector<std::uint32_t> numbered(start.begin(), start.end() - 1);
        const auto number = [&](std::uint32_t n) {
            const std::uint32_t d =
                std::atomic_ref(numbered[stage_[n]]).fetch_add(1, std::memory_order_relaxed);
            dense_[n] = d;
            network.place[d] = placeOf[n];
            network.atPlace[start[stage_[n]] + placeOf[n]] = d;
        };
        inPieces(threads_, branches_.size(), [&](std::size_t begin, std::size_t end) {
            // The runs that start in this part.
            std::size_t b = begin;
            while (b > 0 && b < end && branches_[b - 1].from == branches_[b].from) {
                ++b;
            }
            for (; b < end; b += count_[branches_[b].from]) {
                number(branches_[b].from);
            }
        });
        number(static_cast<std::uint32_t>(std::find(dense_.begin(), dense_.end(), NONE) -
                                          dense_.begin()));
    }
    stage_ = {};
    network.firstBranch.resize(nodes);
    network.branchCount.resize(nodes);
    inPieces(threads_, nodes, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            const std::uint32_t d = dense_[n];
            network.firstBranch[d] = first_[n] == UNSET ? 0 : first_[n];
            network.branchCount[d] = count_[n];
        }
    });
    first_ = {};
    count_ = {};
    placeNames(network);
}

// Each node's branches ascending by the place of their end; false when a branch is listed twice.
bool NetworkBuild::sortBranches(CompactNetwork& network) {
    inPieces(threads_, branches_.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; ++b) {
            CompactBranch& branch = branches_[b];
            branch.from = dense_[branch.from];
            branch.to = dense_[branch.to];
        }
    });
    dense_ = {};
    const std::vector<std::uint32_t>& place = network.place;
    std::atomic<bool> twice{false};
    inPieces(threads_, network.nodeCount(), [&](std::size_t begin, std::size_t end) {
        std::vector<CompactBranch> run;
        for (std::size_t n = begin; n < end; ++n) {
            const std::uint64_t first = network.firstBranch[n];
            const std::uint32_t count = network.branchCount[n];
            bool sorted = true;
            for (std::uint32_t k = 1; k < count && sorted; ++k) {
                sorted = place[branches_[first + k - 1].to] < place[branches_[first + k].to];
            }
            if (sorted) {
                continue;
            }
            run.clear();
            for (std::uint32_t k = 0; k < count; ++k) {
                run.push_back(branches_[first + k]);
            }
            std::sort(run.begin(), run.end(), [&](const CompactBranch& x, const CompactBranch& y) {
                return place[x.to] < place[y.to];
            });
            for (std::uint32_t k = 0; k < count; ++k) {
                if (k > 0 && run[k - 1].to == run[k].to) {
                    twice = true;
                }
                branches_[first + k] = run[k];
            }
        }
    });
    return !twice;
}

// The names in the network's numbering, out of the lanes, which are then let go.
void NetworkBuild::gatherNames() {
    const std::size_t nodes = names_.count;
    nameStart_.assign(nodes + 1, 0);
    inPieces(threads_, nodes, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            nameStart_[n + 1] = lanes_[names_.lane[n]].nodes[names_.local[n]].nameSize;
        }
    });
    for (std::size_t n = 0; n < nodes; ++n) {
        nameStart_[n + 1] += nameStart_[n];
    }
    names_.bytes.resize(nameStart_[nodes]);
    inPieces(threads_, nodes, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            const Lane& lane = lanes_[names_.lane[n]];
            const LocalNode& node = lane.nodes[names_.local[n]];
            std::memcpy(names_.bytes.data() + nameStart_[n], lane.arena.data() + node.nameAt,
                        node.nameSize);
        }
    });
    names_.lane = {};
    names_.local = {};
    lanes_.clear();
}

// The names in the order of the nodes' new numbers.
void NetworkBuild::placeNames(CompactNetwork& network) {
    const std::size_t nodes = names_.count;
    std::vector<std::uint32_t> old(nodes);
    network.nameStart.assign(nodes + 1, 0);
    inPieces(threads_, nodes, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            old[dense_[n]] = static_cast<std::uint32_t>(n);
            network.nameStart[dense_[n] + 1] = nameStart_[n + 1] - nameStart_[n];
        }
    });
    for (std::size_t d = 0; d < nodes; ++d) {
        network.nameStart[d + 1] += network.nameStart[d];
    }
    network.names.resize(network.nameStart[nodes]);
    inPieces(threads_, nodes, [&](std::size_t begin, std::size_t end) {
        for (std::size_t d = begin; d < end; ++d) {
            std::memcpy(network.names.data() + network.nameStart[d],
                        names_.bytes.data() + nameStart_[old[d]],
                        network.nameStart[d + 1] - network.nameStart[d]);
        }
    });
    names_.bytes = {};
    nameStart_ = {};
}

std::optional<CompactNetwork> NetworkBuild::build(const std::vector<Segment>& segments,
                                                  unsigned places) {
    if (branches_.size() == 0) {
        return std::nullopt;
    }
    renumber(segments);
    gatherNames();
    CompactNetwork network;
    network.costScale = places;
    if (!scale(places, network.largestCost) || !group() || !stage()) {
        return std::nullopt;
    }
    // Every sum of costs along a route must fit, as the recursion adds them in 64 bits.
    if (stageCount_ > 1 &&
        network.largestCost > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) /
                                  (stageCount_ - 1)) {
        return std::nullopt;
    }
    order(network);
    if (!sortBranches(network)) {
        return std::nullopt;
    }
    network.branches = std::move(branches_);
    return network;
}

}  // namespace

std::optional<CompactNetwork> readCompactList(const ReadAt& read, std::uint64_t size,
                                              std::size_t threads, std::uint64_t pieceBytes) {
    threads = std::max<std::size_t>(1, threads);
    BranchBlocks branches;
    std::vector<Segment> segments;
    if (pieceBytes == 0) {
        // About 32 pieces for each thread.
        pieceBytes = std::clamp<std::uint64_t>(size / (threads * 32), SMALLEST_LIST_PIECE,
                                               LARGEST_LIST_PIECE);
    }
    // No more threads read than there are pieces: a small list starts none.
    const std::uint64_t pieces = std::max<std::uint64_t>(1, (size + pieceBytes - 1) / pieceBytes);
    ListParse parse(read, size, static_cast<std::size_t>(std::min<std::uint64_t>(threads, pieces)),
                    pieceBytes);
    if (!parse.run(branches, segments)) {
        return std::nullopt;
    }
    std::optional<MergedNames> names = mergeNames(parse.lanes(), segments, threads);
    if (!names) {
        return std::nullopt;
    }
    for (Lane& lane : parse.lanes()) {
        lane.bytes = {};
        lane.slots = {};
    }
    return NetworkBuild(threads, branches, *names, parse.lanes()).build(segments, parse.places());
}

}  // namespace wayp
