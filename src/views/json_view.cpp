#include "views/json_view.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "views/escaping.h"

namespace wayp {
namespace {

// Everything is appended to one string, so that a network of many nodes and branches costs no
// more than its output.
class JsonWriter {
  public:
    JsonWriter(const ExactNetwork& network, const ExactSolution& solution)
        : network_(network), solution_(solution) {}

    std::string document();

  private:
    void boolean(bool value) { out_ += value ? "true" : "false"; }
    void integer(std::size_t value) { out_ += std::to_string(value); }
    void decimal(const std::optional<Decimal>& value) {
        out_ += value ? value->text() : std::string("null");
    }
    void label(const std::string& text);
    // The next member of the object: its name after a comma and a line end at two blanks.
    void member(std::string_view name) {
        out_ += firstMember_ ? "\n  \"" : ",\n  \"";
        firstMember_ = false;
        out_ += name;
        out_ += "\": ";
    }
    // `count` items, each written by `item(i)`, one a line at `indent` and two blanks, the list
    // closed on a line of its own; [] when there is none.
    template <typename Item>
    void block(std::size_t count, std::string_view indent, Item item) {
        if (count == 0) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        for (std::size_t i = 0; i < count; ++i) {
            out_ += '\n';
            out_ += indent;
            out_ += "  ";
            item(i);
            if (i + 1 < count) {
                out_ += ',';
            }
        }
        out_ += '\n';
        out_ += indent;
        out_ += ']';
    }
    // `count` items on one line, ", " apart.
    template <typename Item>
    void array(std::size_t count, Item item) {
        out_ += '[';
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                out_ += ", ";
            }
            item(i);
        }
        out_ += ']';
    }

    void node(std::size_t s, std::size_t j);
    void cells(std::size_t s, std::size_t j);
    void branches(std::size_t s, std::size_t j);
    void stages();
    void branchCosts();
    void routes();
    void noRoute();
    std::size_t sizeGuess() const;

    const ExactNetwork& network_;
    const ExactSolution& solution_;
    std::string out_;
    bool firstMember_ = true;
};

// Whether text is an integer as JSON writes one: an optional minus, then 0 or digits without a
// leading zero.
bool isJsonInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    if (text.empty() || (text.front() == '0' && text.size() > 1)) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A label as a number when the network's labels are numbers; a text that JSON would not read as
// one stays a string, so that the output is valid whatever the label holds.
void JsonWriter::label(const std::string& text) {
    if (network_.labelsAreNumbers && isJsonInteger(text)) {
        out_ += text;
    } else {
        out_ += jsonString(text);
    }
}

// The recursion's values of node j of stage s; none when an empty stage left them unsolved.
const ExactNodeValue* nodeValue(const ExactSolution& solution, std::size_t s, std::size_t j) {
    if (s >= solution.nodes.size() || j >= solution.nodes[s].size()) {
        return nullptr;
    }
    return &solution.nodes[s][j];
}

const char* roleName(const ExactNetwork& network, const ExactNodeValue* value, std::size_t s,
                     std::size_t j) {
    if (s + 1 == network.stages.size()) {
        return j == 0 ? "destination" : "outside";
    }
    return value && value->value ? "reachable" : "unreachable";
}

// One entry for each node of the next stage: c(s,x) + f*(x), null where there is no branch or
// no route on from x.
void JsonWriter::cells(std::size_t s, std::size_t j) {
    if (s + 1 >= network_.stages.size()) {
        out_ += "[]";
        return;
    }
    std::vector<std::optional<Decimal>> byNext(network_.stages[s + 1].size());
    if (const ExactNodeValue* value = nodeValue(solution_, s, j)) {
        const std::vector<ExactBranch>& branches = network_.stages[s][j].branches;
        for (std::size_t b = 0; b < branches.size() && b < value->cells.size(); ++b) {
            if (branches[b].to < byNext.size()) {
                byNext[branches[b].to] = value->cells[b];
            }
        }
    }
    array(byNext.size(), [&](std::size_t k) { decimal(byNext[k]); });
}

// A branch list's node: its own branches, each with its next node, cost and cell.
void JsonWriter::branches(std::size_t s, std::size_t j) {
    if (s + 1 >= network_.stages.size()) {
        out_ += "[]";
        return;
    }
    const std::vector<ExactBranch>& list = network_.stages[s][j].branches;
    const ExactNodeValue* value = nodeValue(solution_, s, j);
    array(list.size(), [&](std::size_t b) {
        const ExactBranch& branch = list[b];
        out_ += "{\"to\": ";
        label(network_.stages[s + 1][branch.to].label);
        out_ += ", \"next\": ";
        integer(branch.to + 1);
        out_ += ", \"cost\": ";
        out_ += branch.cost.text();
        out_ += ", \"cell\": ";
        decimal(value && b < value->cells.size() ? value->cells[b] : std::nullopt);
        out_ += '}';
    });
}

void JsonWriter::node(std::size_t s, std::size_t j) {
    const ExactNodeValue* value = nodeValue(solution_, s, j);
    static const std::vector<std::size_t> NONE;
    const std::vector<std::size_t>& bestNext = value ? value->bestNext : NONE;
    out_ += "{\"label\": ";
    label(network_.stages[s][j].label);
    out_ += ", \"costToGo\": ";
    decimal(value ? value->value : std::nullopt);
    out_ += ", \"role\": \"";
    out_ += roleName(network_, value, s, j);
    out_ += "\", \"bestNext\": ";
    array(bestNext.size(), [&](std::size_t i) { integer(bestNext[i] + 1); });
    out_ += ", \"bestNextLabels\": ";
    array(bestNext.size(),
          [&](std::size_t i) { label(network_.stages[s + 1][bestNext[i]].label); });
    if (network_.fromBranchList) {
        out_ += ", \"branches\": ";
        branches(s, j);
    } else {
        out_ += ", \"cells\": ";
        cells(s, j);
    }
    out_ += '}';
}

void JsonWriter::stages() {
    block(network_.stages.size(), "  ", [&](std::size_t s) {
        out_ += "{\"stage\": ";
        integer(s + 1);
        out_ += ", \"nodes\": ";
        block(network_.stages[s].size(), "    ", [&](std::size_t j) { node(s, j); });
        out_ += '}';
    });
}

// branchCosts[s][j][k]: from node j + 1 of stage s + 1 to node k + 1 of the next stage.
void JsonWriter::branchCosts() {
    const std::size_t pairs = network_.stages.empty() ? 0 : network_.stages.size() - 1;
    block(pairs, "  ", [&](std::size_t s) {
        const std::vector<ExactNode>& nodes = network_.stages[s];
        block(nodes.size(), "    ", [&](std::size_t j) {
            std::vector<std::optional<Decimal>> costs(network_.stages[s + 1].size());
            for (const ExactBranch& branch : nodes[j].branches) {
                if (branch.to < costs.size()) {
                    costs[branch.to] = branch.cost;
                }
            }
            array(costs.size(), [&](std::size_t k) { decimal(costs[k]); });
        });
    });
}

void JsonWriter::routes() {
    block(solution_.routes.size(), "  ", [&](std::size_t r) {
        const ExactRoute& route = solution_.routes[r];
        out_ += "{\"nodes\": ";
        array(route.nodes.size(), [&](std::size_t s) { integer(route.nodes[s] + 1); });
        out_ += ", \"labels\": ";
        array(route.nodes.size(),
              [&](std::size_t s) { label(network_.stages[s][route.nodes[s]].label); });
        out_ += ", \"cost\": ";
        out_ += route.cost.text();
        out_ += ", \"isReportRoute\": ";
        boolean(route.isRunRoute);
        out_ += '}';
    });
}

// The shortest text that reads back to the run's single-precision figure.
std::string floatNumber(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Why no route is listed, in the words the other views use; null when routes exist.
void JsonWriter::noRoute() {
    const ExactNodeValue* origin = solution_.emptyStage ? nullptr : nodeValue(solution_, 0, 0);
    if (solution_.emptyStage) {
        out_ += jsonString("stage " + std::to_string(*solution_.emptyStage + 1) +
                           " has no nodes: there is no route");
    } else if (origin == nullptr || !origin->value) {
        out_ += jsonString("no route leads from the origin to the destination");
    } else {
        out_ += "null";
    }
}

// Enough room for most outputs at once: a line for each node, a few dozen bytes for each branch.
std::size_t JsonWriter::sizeGuess() const {
    std::size_t size = 1024;
    for (std::size_t s = 0; s < network_.stages.size(); ++s) {
        const std::size_t next = s + 1 < network_.stages.size() ? network_.stages[s + 1].size() : 0;
        for (const ExactNode& node : network_.stages[s]) {
            size += 120 + 2 * node.label.size();
            size += network_.fromBranchList ? node.branches.size() * 64 : next * 16;
        }
    }
    return size;
}

std::string JsonWriter::document() {
    out_.reserve(sizeGuess());
    const ExactNodeValue* origin = solution_.emptyStage ? nullptr : nodeValue(solution_, 0, 0);
    const std::optional<Decimal> minimum = origin ? origin->value : std::nullopt;
    out_ += '{';
    member("title");
    out_ += jsonString(network_.title);
    member("goal");
    out_ += solution_.goal == Goal::Maximum ? "\"maximum\"" : "\"minimum\"";
    member("routesWanted");
    integer(solution_.routesWanted);
    member("stageCount");
    integer(network_.stages.size());
    member("emptyStage");
    if (solution_.emptyStage) {
        integer(*solution_.emptyStage + 1);
    } else {
        out_ += "null";
    }
    member("noRoute");
    noRoute();
    member("stages");
    stages();
    // A branch list's nodes carry their own branches: a table of every pair of nodes would grow
    // with the square of its stages.
    if (!network_.fromBranchList) {
        member("branchCosts");
        branchCosts();
    }
    member("routeCount");
    out_ += solution_.routeCount.text();
    member("routes");
    routes();
    // Whether the list stopped short for the length of its routes.
    member("routesCut");
    boolean(solution_.routesCut);
    if (solution_.routesWanted > 0) {
        member("lastCostCount");
        integer(solution_.lastCostCount);
        member("lastCostCountComplete");
        boolean(solution_.lastCostCountComplete);
    }
    member("reportRoute");
    if (network_.run) {
        const std::vector<std::string>& labels = network_.run->labels;
        array(labels.size(), [&](std::size_t i) { label(labels[i]); });
    } else {
        out_ += "[]";
    }
    member("reportRouteListed");
    boolean(solution_.runRouteListed);
    member("reportRouteCost");
    out_ += solution_.runRoute ? solution_.runRoute->cost.text() : std::string("null");
    member("minimumCost");
    decimal(minimum);
    member("minimumCostReachable");
    boolean(minimum.has_value());
    member("reportMinimumCost");
    out_ += network_.run ? floatNumber(network_.run->minimumCost) : std::string("null");
    out_ += "\n}\n";
    return std::move(out_);
}

}  // namespace

std::string jsonView(const ExactNetwork& network, const ExactSolution& solution) {
    return JsonWriter(network, solution).document();
}

}  // namespace wayp
