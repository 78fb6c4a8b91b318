/*
 * Writes a solved compact network as one JSON document, handed to a callback in order and piece by
 * piece. The labels are turned into JSON text first; then come the opening members, the stages,
 * the routes and the closing members. For the stages, the places are cut into pieces, Formatter
 * writes each piece into a Text of its own on some thread, and the finished texts are passed on in
 * place order. Network, solution and labels are only read by then, so the threads share them
 * without locks. The writing goes through raw pointers, so the room asked for beforehand must
 * cover all that follows.
 */
#include "views/compact_json_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numbers/powers.h"
#include "threads/parallel.h"
#include "views/escaping.h"

namespace wayp {
namespace {

constexpr auto POWERS_OF_TEN = powersOf<std::uint64_t, 20>(10);
// A piece of the view formatted by one thread holds about this many branches or nodes.
constexpr std::size_t PIECE_BRANCHES = 8192;
constexpr std::size_t PIECE_NODES = 4096;
// Room enough for the parts of a node or a branch that are not labels: fixed words, and numbers
// of at most 40 characters.
constexpr std::size_t NODE_ROOM = 256;
constexpr std::size_t BRANCH_ROOM = 160;

// Bytes written through a pointer, into room made beforehand, as many small appends to a
// string would each check their room.
class Text {
  public:
    // Covers only the bytes up to the last setEnd, and holds until the next room() call that grows
    // the buffer.
    std::string_view view() const { return {data_.get(), size_}; }
    // Keeps the buffer, so that the next batch can fill it again without allocating.
    void clear() { size_ = 0; }
    // Room for `count` more bytes from here.
    char* room(std::size_t count) {
        // At least doubles, so that copying stays rare, but goes straight to the needed size when
        // that is more: with capacity 100, size 90 and count 300 the new capacity is 390. Growing
        // moves the bytes, so pointers from an earlier call are then dead, and anything written
        // since the last setEnd is lost.
        if (capacity_ - size_ < count) {
            const std::size_t capacity = std::max(capacity_ * 2, size_ + count);
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (size_ > 0) {
                std::memcpy(grown.get(), data_.get(), size_);
            }
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    // `end` must come from writing on from the last room() result, and within the room asked for;
    // nothing here checks it.
    void setEnd(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// For literals: N counts the closing zero byte, which is left out of the copy.
template <std::size_t N>
char* put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The caller must have 20 bytes free, enough for the largest 64-bit value, so to_chars cannot run
// out of room and its error code is not looked at.
char* putInteger(char* at, std::uint64_t value) {
    return std::to_chars(at, at + 20, value).ptr;
}

// An amount of the cost unit 10^-SCALE as the exact decimal's text: no exponent, no trailing
// zeros after the point, "0." before a fraction below one.
template <unsigned SCALE>
char* putAmount(char* at, std::int64_t value) {
    if (value < 0) {
        *at++ = '-';
    }
    // Negated as unsigned, since the lowest int64_t has no positive counterpart in its own type.
    const std::uint64_t size =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    if constexpr (SCALE == 0) {
        return putInteger(at, size);
    } else {
        constexpr std::uint64_t UNIT = POWERS_OF_TEN[SCALE];
        at = putInteger(at, size / UNIT);
        std::uint64_t fraction = size % UNIT;
        if (fraction == 0) {
            return at;
        }
        unsigned shown = SCALE;
        // Ends because the fraction is not zero here; `shown` keeps count of the digits left after
        // the point.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --shown;
        }
        *at = '.';
        // Filled from the right, so that zeros just after the point, lost in the number itself,
        // are written back as digits.
        for (unsigned k = shown; k > 0; --k) {
            at[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        return at + shown + 1;
    }
}

using PutAmount = char* (*)(char*, std::int64_t);

template <unsigned... SCALES>
constexpr std::array<PutAmount, sizeof...(SCALES)> amountWriters(
    std::integer_sequence<unsigned, SCALES...>) {
    return {&putAmount<SCALES>...};
}

// One writer for each scale from 0 to 18, at the index of that scale, so the scale is looked up
// once and each writer divides by a constant. 10^18 is the largest unit used, and fits the table
// of powers.
constexpr auto AMOUNT_WRITERS = amountWriters(std::make_integer_sequence<unsigned, 19>());

// Every node's label as JSON text, quotes and all, made once.
struct Labels {
    std::vector<char> text;
    // One entry more than there are nodes: label n runs from start[n] to start[n + 1], so sizes 3,
    // 4 and 5 give 0, 3, 7, 12.
    std::vector<std::uint64_t> start;

    std::string_view operator[](std::uint32_t node) const {
        return {text.data() + start[node], start[node + 1] - start[node]};
    }
};

// True when jsonString would only add the quotes. Bytes from 0x80 up fail whether char is signed
// or not: they are either negative or above 0x7F. 0x7F itself is left out because jsonString
// escapes it.
bool isPlainJson(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

// Works in two passes, sizes first and then bytes, so that the text is allocated once and each
// thread knows where its labels go.
Labels makeLabels(const CompactNetwork& network, std::size_t threads) {
    const std::size_t nodes = network.nodeCount();
    Labels labels;
    labels.start.assign(nodes + 1, 0);
    const std::size_t pieces = std::min<std::size_t>(nodes, threads * 4);
    // A label's size; a name that needs escapes is escaped twice, as such names are few.
    parallelFor(threads, pieces, [&](std::size_t p) {
        // The bounds of neighbouring pieces meet exactly: 10 nodes in 4 pieces are cut at 0, 2, 5,
        // 7 and 10. No two pieces therefore touch the same entry.
        for (std::size_t n = nodes * p / pieces; n < nodes * (p + 1) / pieces; ++n) {
            const std::string_view name = network.name(n);
            labels.start[n + 1] = isPlainJson(name) ? name.size() + 2 : jsonString(name).size();
        }
    });
    // Turns sizes into offsets. Each sum needs the one before it, so this runs on one thread,
    // between the two passes.
    for (std::size_t n = 0; n < nodes; ++n) {
        labels.start[n + 1] += labels.start[n];
    }
    labels.text.resize(labels.start[nodes]);
    parallelFor(threads, pieces, [&](std::size_t p) {
        for (std::size_t n = nodes * p / pieces; n < nodes * (p + 1) / pieces; ++n) {
            const std::string_view name = network.name(n);
            char* at = labels.text.data() + labels.start[n];
            if (isPlainJson(name)) {
                *at++ = '"';
                at = put(at, name);
                *at = '"';
            } else {
                // Must give the same length as in the first pass, or it would run into the next
                // label.
                put(at, jsonString(name));
            }
        }
    });
    return labels;
}

// Keeps references only, so network, solution and labels must outlive it. Its methods are const
// and write only to the caller's buffer, which lets several threads use one object. The network's
// costScale must be at most 18, as it indexes the table of writers unchecked.
class Formatter {
  public:
    Formatter(const CompactNetwork& network, const CompactSolution& solution, const Labels& labels)
        : network_(network),
          solution_(solution),
          labels_(labels),
          amount_(AMOUNT_WRITERS[network.costScale]) {}

    // The nodes at the places from `begin` to `end` (counted over all stages), with the lines
    // that open and close their stages.
    void nodes(std::uint32_t begin, std::uint32_t end, Text& out) const;
    char* amount(char* at, std::int64_t value) const { return amount_(at, value); }

  private:
    char* node(char* at, std::uint32_t node, std::size_t stage) const;
    std::size_t nodeRoom(std::uint32_t node) const;

    const CompactNetwork& network_;
    const CompactSolution& solution_;
    const Labels& labels_;
    PutAmount amount_;
};

// An upper bound, not the exact size. A target's label can appear twice, under bestNextLabels and
// under branches, hence the factor 2. The rest of a branch takes at most 126 bytes: 40 of fixed
// words, 4 of separators, two integers of 20 and two amounts of 21. Anyone adding a member to the
// node's text must check these bounds again.
std::size_t Formatter::nodeRoom(std::uint32_t node) const {
    std::size_t room = NODE_ROOM + labels_[node].size();
    const std::uint64_t first = network_.firstBranch[node];
    for (std::uint64_t b = first; b < first + network_.branchCount[node]; ++b) {
        room += BRANCH_ROOM + 2 * labels_[network_.branches[b].to].size();
    }
    return room;
}

char* Formatter::node(char* at, std::uint32_t node, std::size_t stage) const {
    const bool last = stage + 1 == network_.stageCount();
    const std::uint64_t first = network_.firstBranch[node];
    const std::uint64_t end = first + network_.branchCount[node];
    at = put(at, "{\"label\": ");
    at = put(at, labels_[node]);
    at = put(at, ", \"costToGo\": ");
    at = amount(at, solution_.value[node]);
    at = last ? put(at, ", \"role\": \"destination\", \"bestNext\": [")
              : put(at, ", \"role\": \"reachable\", \"bestNext\": [");
    bool any = false;
    for (std::uint64_t b = first; b < end; ++b) {
        const CompactBranch& branch = network_.branches[b];
        if (solution_.isBest(node, branch)) {
            // exchange returns the old value, so the comma is skipped before the first best branch
            // only.
            if (std::exchange(any, true)) {
                at = put(at, ", ");
            }
            // Places count from 0 in the network and from 1 in the view.
            at = putInteger(at, network_.place[branch.to] + 1);
        }
    }
    at = put(at, "], \"bestNextLabels\": [");
    any = false;
    // The same test in the same order as above, so entry i of bestNextLabels names the node at
    // entry i of bestNext.
    for (std::uint64_t b = first; b < end; ++b) {
        const CompactBranch& branch = network_.branches[b];
        if (solution_.isBest(node, branch)) {
            if (std::exchange(any, true)) {
                at = put(at, ", ");
            }
            at = put(at, labels_[branch.to]);
        }
    }
    at = put(at, "], \"branches\": [");
    for (std::uint64_t b = first; b < end; ++b) {
        const CompactBranch& branch = network_.branches[b];
        at = b == first ? put(at, "{\"to\": ") : put(at, ", {\"to\": ");
        at = put(at, labels_[branch.to]);
        at = put(at, ", \"next\": ");
        at = putInteger(at, network_.place[branch.to] + 1);
        at = put(at, ", \"cost\": ");
        at = amount(at, branch.cost);
        at = put(at, ", \"cell\": ");
        // The cost of going on by this branch: its own cost plus the target's cost to go.
        at = amount(at, branch.cost + solution_.value[branch.to]);
        *at++ = '}';
    }
    return put(at, "]}");
}

// Pieces may start or end inside a stage and still join up, as the opening and closing lines hang
// on the place alone. With stageStart 0, 1, 4, 6, a piece of places 3 and 4 writes the last node
// of the second stage, closes it, then opens the third.
void Formatter::nodes(std::uint32_t begin, std::uint32_t end, Text& out) const {
    std::size_t stage = network_.stageOf(begin);
    for (std::uint32_t p = begin; p < end; ++p) {
        while (network_.stageStart[stage + 1] <= p) {
            ++stage;
        }
        const std::uint32_t node = network_.atPlace[p];
        char* at = out.room(nodeRoom(node));
        if (p == network_.stageStart[stage]) {
            // The comma between stages belongs to the later stage's opening, so a closing line
            // need not know whether more follows.
            at = stage == 0 ? put(at, "\n    {\"stage\": ") : put(at, ",\n    {\"stage\": ");
            at = putInteger(at, stage + 1);
            at = put(at, ", \"nodes\": [");
        }
        at = put(at, "\n      ");
        at = this->node(at, node, stage);
        if (p + 1 == network_.stageStart[stage + 1]) {
            at = put(at, "\n    ]}");
        } else {
            *at++ = ',';
        }
        // Must come before the next room() call, which keeps only the bytes recorded here.
        out.setEnd(at);
    }
}

// The members of the top object, each after a comma and a line end at two blanks.
class Document {
  public:
    // Writes the name only; the caller appends the value to `out` next.
    void member(std::string_view name) {
        out += first_ ? "\n  \"" : ",\n  \"";
        first_ = false;
        out += name;
        out += "\": ";
    }
    void integer(std::uint64_t value) {
        char text[24];
        out.append(text, putInteger(text, value));
    }

    std::string out;

  private:
    // Kept apart from `out`, which is emptied after each write, so an empty string does not mean
    // that no member came before.
    bool first_ = true;
};

}  // namespace

void writeCompactJson(const CompactNetwork& network, const CompactSolution& solution,
                      std::string_view title, std::size_t threads,
                      const std::function<void(std::string_view)>& write) {
    // With 0 threads the batch size below would be 0 and the loop over the pieces would never move
    // on.
    threads = std::max<std::size_t>(1, threads);
    const Labels labels = makeLabels(network, threads);
    const Formatter format(network, solution, labels);
    Document document;
    std::string& out = document.out;
    out += '{';
    document.member("title");
    out += jsonString(title);
    document.member("goal");
    out += solution.goal == Goal::Maximum ? "\"maximum\"" : "\"minimum\"";
    document.member("routesWanted");
    out += '0';
    document.member("stageCount");
    document.integer(network.stageCount());
    document.member("emptyStage");
    out += "null";
    document.member("noRoute");
    out += "null";
    document.member("stages");
    out += '[';
    write(out);
    // The pieces of the stages go straight to `write`, so what came before them has to be sent
    // first.
    out.clear();

    // The nodes in pieces of about the same size, formatted a batch at a time.
    std::vector<std::uint32_t> cuts{0};
    std::size_t branches = 0;
    // A cut falls after the node that reaches either limit, and a node is never split. With 3
    // branches each, the first piece ends after 2731 nodes, at 8193 branches.
    for (std::uint32_t p = 0; p < network.nodeCount(); ++p) {
        branches += network.branchCount[network.atPlace[p]];
        if (branches >= PIECE_BRANCHES || p + 1 - cuts.back() >= PIECE_NODES) {
            cuts.push_back(p + 1);
            branches = 0;
        }
    }
    // Adds the unfinished last piece; with no nodes at all, cuts stays {0} and there are no
    // pieces.
    if (cuts.back() != network.nodeCount()) {
        cuts.push_back(static_cast<std::uint32_t>(network.nodeCount()));
    }
    const std::size_t pieces = cuts.size() - 1;
    // Bounds the memory held: no more than this many pieces exist as text at a time. With 3
    // threads, 8 pieces go as 6 and then 2.
    const std::size_t batch = threads * 2;
    std::vector<Text> texts(std::min(batch, pieces));
    for (std::size_t p = 0; p < pieces; p += batch) {
        const std::size_t count = std::min(batch, pieces - p);
        parallelFor(threads, count, [&](std::size_t k) {
            texts[k].clear();
            format.nodes(cuts[p + k], cuts[p + k + 1], texts[k]);
        });
        // Sent only after the whole batch is formatted and from outside the parallel part, so the
        // order holds whichever thread finishes first and the calls to `write` do not overlap.
        for (std::size_t k = 0; k < count; ++k) {
            write(texts[k].view());
        }
    }
    std::vector<Text>().swap(texts);

    out += "\n  ]";
    document.member("routeCount");
    out += solution.routeCount.text();
    document.member("routes");
    out += '[';
    char number[48];
    for (std::size_t r = 0; r < solution.routes.size(); ++r) {
        const std::vector<std::uint32_t>& route = solution.routes[r];
        out += "\n    {\"nodes\": [";
        for (std::size_t s = 0; s < route.size(); ++s) {
            out += s == 0 ? "" : ", ";
            document.integer(network.place[route[s]] + 1);
        }
        out += "], \"labels\": [";
        for (std::size_t s = 0; s < route.size(); ++s) {
            out += s == 0 ? "" : ", ";
            out += labels[route[s]];
        }
        out += "], \"cost\": ";
        // Each route gets the value of node 0, so solution.routes must hold only routes that reach
        // that value.
        out.append(number, format.amount(number, solution.value[0]));
        out += ", \"isReportRoute\": false}";
        if (r + 1 < solution.routes.size()) {
            out += ',';
        }
        // Checked after the route and its comma are complete; a piece can pass 1 MiB by the length
        // of one route.
        if (out.size() >= (std::size_t{1} << 20)) {
            write(out);
            out.clear();
        }
    }
    out += solution.routes.empty() ? "]" : "\n  ]";
    document.member("routesCut");
    out += solution.routesCut ? "true" : "false";
    // This and the other members with fixed text are written all the same, because the bytes must
    // match those of jsonView.
    document.member("reportRoute");
    out += "[]";
    document.member("reportRouteListed");
    out += "false";
    document.member("reportRouteCost");
    out += "null";
    document.member("minimumCost");
    out.append(number, format.amount(number, solution.value[0]));
    document.member("minimumCostReachable");
    out += "true";
    document.member("reportMinimumCost");
    out += "null";
    out += "\n}\n";
    write(out);
}

}  // namespace wayp
