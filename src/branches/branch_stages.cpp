#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "branches/branch_fields.h"
#include "branches/branch_table.h"

namespace wayp {
namespace {

// A message names this many nodes at most.
constexpr std::size_t NAMED_NODES = 5;

// `items` in the order of key(item), those with the same key in their order in `items`: a
// counting sort, linear in the items and the keys.
template <typename Key>
std::vector<std::size_t> stableOrder(const std::vector<std::size_t>& items, std::size_t keyCount,
                                     Key key) {
    std::vector<std::size_t> start(keyCount + 1, 0);
    for (const std::size_t item : items) {
        ++start[key(item) + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::size_t> ordered(items.size());
    for (const std::size_t item : items) {
        ordered[start[key(item)]++] = item;
    }
    return ordered;
}

// The branches of a list as a graph: each node's branches, each pair of nodes once.
class BranchGraph {
  public:
    BranchGraph(const BranchTable& table, std::vector<BranchListError>& errors);

    std::size_t nodeCount() const { return firstOut_.size() - 1; }
    // The branches (their numbers in the table) that leave `node`, ascending by their target.
    std::span<const std::size_t> out(std::size_t node) const {
        return std::span(out_).subspan(firstOut_[node], firstOut_[node + 1] - firstOut_[node]);
    }
    const std::vector<std::size_t>& inCounts() const { return inCounts_; }

  private:
    std::vector<std::size_t> firstOut_;
    std::vector<std::size_t> out_;
    std::vector<std::size_t> inCounts_;
};

std::string branchText(const BranchTable& table, const ListedBranch& branch) {
    return "the branch from " + shownText(table.nodes[branch.from].name) + " to " +
           shownText(table.nodes[branch.to].name);
}

BranchListError errorAt(ListPlace place, std::string text) {
    return {place.line, place.column, std::move(text)};
}

BranchGraph::BranchGraph(const BranchTable& table, std::vector<BranchListError>& errors)
    : firstOut_(table.nodes.size() + 1, 0), inCounts_(table.nodes.size(), 0) {
    const std::vector<ListedBranch>& branches = table.branches;
    std::vector<std::size_t> order(branches.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // By their start, then their target, then their place in the list.
    order = stableOrder(order, table.nodes.size(), [&](std::size_t b) { return branches[b].to; });
    order = stableOrder(order, table.nodes.size(), [&](std::size_t b) { return branches[b].from; });

    out_.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ListedBranch& branch = branches[order[k]];
        if (k > 0) {
            const ListedBranch& before = branches[order[k - 1]];
            if (before.from == branch.from && before.to == branch.to) {
                // The first of them stays: the one before is it or the same as it.
                const ListedBranch& first = branches[out_.back()];
                errors.push_back(errorAt(branch.place, branchText(table, branch) +
                                                           " is listed twice: first on line " +
                                                           std::to_string(first.place.line)));
                continue;
            }
        }
        out_.push_back(order[k]);
        ++firstOut_[branch.from + 1];
        ++inCounts_[branch.to];
    }
    std::partial_sum(firstOut_.begin(), firstOut_.end(), firstOut_.begin());
}

// "A", "B", "C" and 4 more.
std::string namesOf(const BranchTable& table, const std::vector<std::size_t>& nodes) {
    std::string names;
    const std::size_t named = std::min(nodes.size(), NAMED_NODES);
    for (std::size_t k = 0; k < named; ++k) {
        if (k > 0) {
            names += k + 1 == named && named == nodes.size() ? " and " : ", ";
        }
        names += shownText(table.nodes[nodes[k]].name);
    }
    if (named < nodes.size()) {
        names += " and " + std::to_string(nodes.size() - named) + " more";
    }
    return names;
}

// The errors of the ends: one origin and one destination, and where there is none, what shows
// it. The first branch names a node with a branch into it, and one with a branch out of it.
void checkEnds(const BranchTable& table, const BranchGraph& graph,
               std::vector<BranchListError>& errors) {
    std::vector<std::size_t> origins;
    std::vector<std::size_t> destinations;
    for (std::size_t node = 0; node < graph.nodeCount(); ++node) {
        if (graph.inCounts()[node] == 0) {
            origins.push_back(node);
        }
        if (graph.out(node).size() == 0) {
            destinations.push_back(node);
        }
    }
    const ListedBranch& first = table.branches.front();
    if (origins.empty() && destinations.empty()) {
        errors.push_back(errorAt(first.place,
                                 "no origin and no destination: every node has a branch into it "
                                 "and a branch out of it"));
        return;
    }
    if (origins.empty()) {
        errors.push_back(
            errorAt(table.nodes[first.to].first, "no origin: every node has a branch into it"));
    } else if (origins.size() > 1) {
        errors.push_back(errorAt(
            table.nodes[origins.front()].first,
            "more than one origin, a node with no branch into it: " + namesOf(table, origins)));
    }
    if (destinations.empty()) {
        errors.push_back(errorAt(table.nodes[first.from].first,
                                 "no destination: every node has a branch out of it"));
    } else if (destinations.size() > 1) {
        errors.push_back(errorAt(table.nodes[destinations.front()].first,
                                 "more than one destination, a node with no branch out of it: " +
                                     namesOf(table, destinations)));
    }
}

// The branches that close a cycle among the nodes left out of the stages (those with a branch
// into them from a cycle, or from a node after one). A depth-first search from each of them in
// turn finds a branch back to a node on its path for each cycle it closes; removing every such
// branch leaves no cycle, so none is named that only follows from another.
void findCycles(const BranchTable& table, const BranchGraph& graph,
                const std::vector<std::size_t>& inCountsLeft,
                std::vector<BranchListError>& errors) {
    enum : std::uint8_t { UNSEEN, ON_PATH, DONE };
    const std::size_t nodes = graph.nodeCount();
    std::vector<std::uint8_t> state(nodes, UNSEEN);
    // The place of each node of the path, from 0 for its first.
    std::vector<std::size_t> depth(nodes, 0);
    struct Step {
        std::size_t node;
        // How many of its branches the search has taken.
        std::size_t taken;
    };
    std::vector<Step> path;
    for (std::size_t root = 0; root < nodes; ++root) {
        if (inCountsLeft[root] == 0 || state[root] != UNSEEN) {
            continue;
        }
        state[root] = ON_PATH;
        path.push_back({root, 0});
        while (!path.empty()) {
            Step& step = path.back();
            const std::span<const std::size_t> out = graph.out(step.node);
            if (step.taken == out.size()) {
                state[step.node] = DONE;
                path.pop_back();
                continue;
            }
            const std::size_t b = out[step.taken++];
            const ListedBranch& branch = table.branches[b];
            if (state[branch.to] == ON_PATH) {
                const std::size_t length = path.size() - depth[branch.to];
                errors.push_back(
                    errorAt(branch.place, branchText(table, branch) + " closes a cycle of " +
                                              std::to_string(length) +
                                              (length == 1 ? " branch" : " branches")));
            } else if (state[branch.to] == UNSEEN) {
                state[branch.to] = ON_PATH;
                depth[branch.to] = path.size();
                path.push_back({branch.to, 0});
            }
        }
    }
}

std::string stagesText(std::size_t from, std::size_t to) {
    // Stages from 1 in the text: those between from + 1 and to + 1.
    if (to == from + 2) {
        return "stage " + std::to_string(from + 2);
    }
    return "stages " + std::to_string(from + 2) + " to " + std::to_string(to);
}

ExactNetwork networkOf(BranchTable& table, const BranchGraph& graph,
                       const std::vector<std::size_t>& stage) {
    const std::size_t stageCount = *std::max_element(stage.begin(), stage.end()) + 1;
    // Each node's place in its stage, in the order the list first names them.
    std::vector<std::size_t> place(graph.nodeCount());
    std::vector<std::size_t> stageSize(stageCount, 0);
    for (std::size_t node = 0; node < graph.nodeCount(); ++node) {
        place[node] = stageSize[stage[node]]++;
    }
    ExactNetwork network;
    network.fromBranchList = true;
    network.labelsAreNumbers = false;
    network.stages.resize(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        network.stages[s].reserve(stageSize[s]);
    }
    for (std::size_t node = 0; node < graph.nodeCount(); ++node) {
        ExactNode& exact = network.stages[stage[node]].emplace_back();
        exact.label = std::string(table.nodes[node].name);
        exact.branches.reserve(graph.out(node).size());
        // Ascending by target already: within a stage the numbers follow the places.
        for (const std::size_t b : graph.out(node)) {
            exact.branches.push_back({place[table.branches[b].to], std::move(table.costs[b])});
        }
    }
    return network;
}

}  // namespace

std::optional<ExactNetwork> arrangeStages(BranchTable& table,
                                          std::vector<BranchListError>& errors) {
    if (table.branches.empty()) {
        return std::nullopt;
    }
    const BranchGraph graph(table, errors);
    const std::size_t nodes = graph.nodeCount();

    // Kahn's order from the nodes without a branch into them: each node's stage is one more
    // than the highest of the nodes its branches come from; a branch from a lower one skips.
    std::vector<std::size_t> inCountsLeft = graph.inCounts();
    std::vector<std::size_t> stage(nodes, 0);
    std::vector<std::size_t> ready;
    ready.reserve(nodes);
    for (std::size_t node = 0; node < nodes; ++node) {
        if (inCountsLeft[node] == 0) {
            ready.push_back(node);
        }
    }
    const std::size_t originCount = ready.size();
    for (std::size_t k = 0; k < ready.size(); ++k) {
        const std::size_t node = ready[k];
        for (const std::size_t b : graph.out(node)) {
            const std::size_t to = table.branches[b].to;
            stage[to] = std::max(stage[to], stage[node] + 1);
            if (--inCountsLeft[to] == 0) {
                ready.push_back(to);
            }
        }
    }
    const bool cycle = ready.size() < nodes;
    if (cycle) {
        findCycles(table, graph, inCountsLeft, errors);
    }
    // A missing branch could make or take away an origin or a destination.
    if (table.endsMissing) {
        return std::nullopt;
    }
    checkEnds(table, graph, errors);
    // The stages count from the one origin, and without a cycle each node has one.
    if (cycle || originCount != 1) {
        return std::nullopt;
    }
    bool skips = false;
    for (std::size_t node = 0; node < nodes; ++node) {
        for (const std::size_t b : graph.out(node)) {
            const ListedBranch& branch = table.branches[b];
            if (stage[branch.to] != stage[node] + 1) {
                skips = true;
                errors.push_back(
                    errorAt(branch.place, branchText(table, branch) + " skips " +
                                              stagesText(stage[node], stage[branch.to]) + ": " +
                                              shownText(table.nodes[node].name) + " is in stage " +
                                              std::to_string(stage[node] + 1) + ", " +
                                              shownText(table.nodes[branch.to].name) +
                                              " in stage " + std::to_string(stage[branch.to] + 1)));
            }
        }
    }
    if (skips || !errors.empty()) {
        return std::nullopt;
    }
    return networkOf(table, graph, stage);
}

}  // namespace wayp
