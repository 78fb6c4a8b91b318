// Branch list bytes through the reader that gives the views their network.
//
// Properties: the reader throws nothing but std::bad_alloc; it gives a network or errors, never
// both; the errors stand one a line, in the order of the lines, each at a byte of a line of the
// data or just past its last one, with a text free of control characters. A network has one
// origin alone in its first stage and one destination alone in its last; every other node has a
// branch into it and one out of it, each branch goes from one stage to the next, the branches of
// a node ascend by their target, and the names are not empty and differ. Written again as a list
// of quoted names, the network reads back as itself. Where the compact reader takes the list,
// the general one does too, and the JSON view of the compact route, in pieces of a size the
// input picks, is byte for byte that of the general route, for the least and the greatest cost.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "branches/branch_list.h"
#include "branches/compact_network.h"
#include "branches/compact_solver.h"
#include "exact/exact_network.h"
#include "exact/exact_solver.h"
#include "fuzz_check.h"
#include "views/compact_json_view.h"
#include "views/json_view.h"

namespace {

using wayp::BranchListError;
using wayp::BranchListReading;
using wayp::ExactNetwork;
using wayp::ExactNode;

// The length of each line of the data, its CR included, split at LF as the reader counts lines.
std::vector<std::size_t> lineLengths(std::string_view bytes) {
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        lengths.push_back(end - start);
        start = end + 1;
    }
    return lengths;
}

void checkErrors(const std::vector<BranchListError>& errors, std::string_view bytes) {
    const std::vector<std::size_t> lengths = lineLengths(bytes);
    std::size_t previousLine = 0;
    for (const BranchListError& error : errors) {
        FUZZ_EXPECT(error.line > previousLine);
        previousLine = error.line;
        FUZZ_EXPECT(error.column >= 1);
        if (lengths.empty()) {
            // The empty list, at the first line of no data.
            FUZZ_EXPECT(error.line == 1 && error.column == 1);
        } else {
            FUZZ_EXPECT(error.line <= lengths.size());
            FUZZ_EXPECT(error.column <= lengths[error.line - 1] + 1);
        }
        FUZZ_EXPECT(!error.text.empty());
        for (std::size_t k = 0; k < error.text.size(); ++k) {
            const auto byte = static_cast<unsigned char>(error.text[k]);
            FUZZ_EXPECT(byte >= 0x20 && byte != 0x7F);
            // No C1 control in UTF-8 either.
            FUZZ_EXPECT(!(byte == 0xC2 && k + 1 < error.text.size() &&
                          static_cast<unsigned char>(error.text[k + 1]) < 0xA0));
        }
    }
}

void checkNetwork(const ExactNetwork& network, std::string_view bytes) {
    FUZZ_EXPECT(network.fromBranchList && !network.labelsAreNumbers);
    FUZZ_EXPECT(network.title.empty() && !network.run.has_value());
    const std::size_t stages = network.stages.size();
    FUZZ_EXPECT(stages >= 2);
    FUZZ_EXPECT(network.stages.front().size() == 1 && network.stages.back().size() == 1);
    std::set<std::string_view> names;
    std::size_t branches = 0;
    for (std::size_t s = 0; s < stages; ++s) {
        std::vector<bool> reached(s + 1 < stages ? network.stages[s + 1].size() : 0, false);
        for (const ExactNode& node : network.stages[s]) {
            FUZZ_EXPECT(!node.label.empty());
            FUZZ_EXPECT(names.insert(node.label).second);
            FUZZ_EXPECT((s + 1 < stages) == !node.branches.empty());
            for (std::size_t b = 0; b < node.branches.size(); ++b) {
                const std::size_t to = node.branches[b].to;
                FUZZ_EXPECT(to < reached.size());
                FUZZ_EXPECT(b == 0 || node.branches[b - 1].to < to);
                reached[to] = true;
            }
            branches += node.branches.size();
        }
        for (const bool r : reached) {
            FUZZ_EXPECT(r);
        }
    }
    // A branch a line.
    FUZZ_EXPECT(branches <= bytes.size() / 6 + 1);
}

std::string quoted(std::string_view name) {
    std::string text = "\"";
    for (const char c : name) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    return text + "\"";
}

bool sameNetworks(const ExactNetwork& a, const ExactNetwork& b) {
    if (a.stages.size() != b.stages.size()) {
        return false;
    }
    for (std::size_t s = 0; s < a.stages.size(); ++s) {
        if (a.stages[s].size() != b.stages[s].size()) {
            return false;
        }
        for (std::size_t j = 0; j < a.stages[s].size(); ++j) {
            const ExactNode& x = a.stages[s][j];
            const ExactNode& y = b.stages[s][j];
            if (x.label != y.label || x.branches.size() != y.branches.size()) {
                return false;
            }
            for (std::size_t k = 0; k < x.branches.size(); ++k) {
                if (x.branches[k].to != y.branches[k].to ||
                    x.branches[k].cost != y.branches[k].cost) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The network as a list in the order of its stages, which keeps each node's place.
std::string listOf(const ExactNetwork& network) {
    std::string list = "from,to,cost\n";
    for (std::size_t s = 0; s + 1 < network.stages.size(); ++s) {
        for (const ExactNode& node : network.stages[s]) {
            for (const wayp::ExactBranch& branch : node.branches) {
                list += quoted(node.label) + "," + quoted(network.stages[s + 1][branch.to].label) +
                        "," + branch.cost.text() + "\n";
            }
        }
    }
    return list;
}

std::optional<wayp::CompactNetwork> readCompact(std::string_view bytes) {
    const wayp::ReadAt read = [bytes](char* to, std::size_t room,
                                      std::uint64_t offset) -> std::size_t {
        if (offset >= bytes.size()) {
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(room, bytes.size() - offset);
        std::memcpy(to, bytes.data() + offset, count);
        return count;
    };
    const std::uint64_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 32;
    return wayp::readCompactList(read, bytes.size(), 2, piece);
}

void checkCompactRoute(std::string_view bytes, const BranchListReading& reading) {
    std::optional<wayp::CompactNetwork> compact;
    try {
        compact = readCompact(bytes);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!compact) {
        return;
    }
    FUZZ_EXPECT(reading.network.has_value());
    ExactNetwork network = *reading.network;
    network.title = "list.csv";
    for (const wayp::Goal goal : {wayp::Goal::Minimum, wayp::Goal::Maximum}) {
        std::string json;
        wayp::writeCompactJson(*compact, wayp::solveCompact(*compact, goal, 2), network.title, 2,
                               [&](std::string_view piece) { json += piece; });
        FUZZ_EXPECT(json == wayp::jsonView(network, wayp::solveExact(network, goal, 0)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BranchListReading reading;
    try {
        reading = wayp::readBranchList(bytes);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (...) {
        FUZZ_EXPECT(false && "the reader throws only for want of memory");
    }
    FUZZ_EXPECT(reading.network.has_value() == reading.errors.empty());
    checkErrors(reading.errors, bytes);
    if (reading.network) {
        checkNetwork(*reading.network, bytes);
        const std::string list = listOf(*reading.network);
        const BranchListReading again = wayp::readBranchList(list);
        FUZZ_EXPECT(again.network.has_value() && sameNetworks(*again.network, *reading.network));
    }
    checkCompactRoute(bytes, reading);
    return 0;
}
