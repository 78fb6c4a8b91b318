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

std::string boolean(bool value) {
    return value ? "true" : "false";
}

std::string integer(std::size_t value) {
    return std::to_string(value);
}

std::string decimal(const std::optional<Decimal>& value) {
    return value ? value->text() : "null";
}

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
std::string label(const ExactNetwork& network, const std::string& text) {
    return network.labelsAreNumbers && isJsonInteger(text) ? text : jsonString(text);
}

template <typename Value, typename Text>
std::string array(const std::vector<Value>& values, Text text) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ", ") + text(values[i]);
    }
    return out + "]";
}

// Items of a list, one a line at `indent`, the list closed on a line of its own.
std::string block(const std::vector<std::string>& items, const std::string& indent, char open,
                  char close) {
    if (items.empty()) {
        return std::string{open, close};
    }
    std::string out(1, open);
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += "\n" + indent + "  " + items[i] + (i + 1 < items.size() ? "," : "");
    }
    return out + "\n" + indent + close;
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
std::vector<std::optional<Decimal>> cellsByNextNode(const ExactNetwork& network,
                                                    const ExactNodeValue* value, std::size_t s,
                                                    std::size_t j) {
    if (s + 1 >= network.stages.size()) {
        return {};
    }
    std::vector<std::optional<Decimal>> cells(network.stages[s + 1].size());
    if (value) {
        const std::vector<ExactBranch>& branches = network.stages[s][j].branches;
        for (std::size_t b = 0; b < branches.size() && b < value->cells.size(); ++b) {
            if (branches[b].to < cells.size()) {
                cells[branches[b].to] = value->cells[b];
            }
        }
    }
    return cells;
}

std::string nodeObject(const ExactNetwork& network, const ExactSolution& solution, std::size_t s,
                       std::size_t j) {
    const ExactNodeValue* value = nodeValue(solution, s, j);
    const std::vector<std::size_t> bestNext = value ? value->bestNext : std::vector<std::size_t>{};
    return "{\"label\": " + label(network, network.stages[s][j].label) +
           ", \"costToGo\": " + (value ? decimal(value->value) : "null") + ", \"role\": \"" +
           roleName(network, value, s, j) +
           "\", \"bestNext\": " + array(bestNext, [](std::size_t k) { return integer(k + 1); }) +
           ", \"bestNextLabels\": " +
           array(bestNext,
                 [&](std::size_t k) { return label(network, network.stages[s + 1][k].label); }) +
           ", \"cells\": " + array(cellsByNextNode(network, value, s, j), decimal) + "}";
}

std::string stagesValue(const ExactNetwork& network, const ExactSolution& solution) {
    std::vector<std::string> stages;
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        std::vector<std::string> nodes;
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            nodes.push_back(nodeObject(network, solution, s, j));
        }
        stages.push_back("{\"stage\": " + integer(s + 1) +
                         ", \"nodes\": " + block(nodes, "    ", '[', ']') + "}");
    }
    return block(stages, "  ", '[', ']');
}

// branchCosts[s][j][k]: from node j + 1 of stage s + 1 to node k + 1 of the next stage.
std::string branchCostsValue(const ExactNetwork& network) {
    std::vector<std::string> stages;
    for (std::size_t s = 0; s + 1 < network.stages.size(); ++s) {
        std::vector<std::string> rows;
        for (const ExactNode& node : network.stages[s]) {
            std::vector<std::optional<Decimal>> costs(network.stages[s + 1].size());
            for (const ExactBranch& branch : node.branches) {
                if (branch.to < costs.size()) {
                    costs[branch.to] = branch.cost;
                }
            }
            rows.push_back(array(costs, decimal));
        }
        stages.push_back(block(rows, "    ", '[', ']'));
    }
    return block(stages, "  ", '[', ']');
}

std::string routesValue(const ExactNetwork& network, const ExactSolution& solution) {
    std::vector<std::string> routes;
    for (const ExactRoute& route : solution.routes) {
        std::vector<std::string> labels;
        for (std::size_t s = 0; s < route.nodes.size(); ++s) {
            labels.push_back(label(network, network.stages[s][route.nodes[s]].label));
        }
        routes.push_back(
            "{\"nodes\": " + array(route.nodes, [](std::size_t k) { return integer(k + 1); }) +
            ", \"labels\": " + array(labels, [](const std::string& text) { return text; }) +
            ", \"cost\": " + route.cost.text() +
            ", \"isReportRoute\": " + boolean(route.isRunRoute) + "}");
    }
    return block(routes, "  ", '[', ']');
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

std::string noRouteValue(const ExactSolution& solution, const ExactNodeValue* origin) {
    if (solution.emptyStage) {
        return jsonString("stage " + std::to_string(*solution.emptyStage + 1) +
                          " has no nodes: there is no route");
    }
    if (origin == nullptr || !origin->value) {
        return jsonString("no route leads from the origin to the destination");
    }
    return "null";
}

}  // namespace

std::string jsonView(const ExactNetwork& network, const ExactSolution& solution) {
    const ExactNodeValue* origin = solution.emptyStage ? nullptr : nodeValue(solution, 0, 0);
    const std::optional<Decimal> minimum = origin ? origin->value : std::nullopt;
    const std::vector<std::string> runLabels =
        network.run ? network.run->labels : std::vector<std::string>{};

    std::vector<std::string> members{
        "\"title\": " + jsonString(network.title),
        std::string("\"goal\": \"") + (solution.goal == Goal::Maximum ? "maximum" : "minimum") +
            "\"",
        "\"routesWanted\": " + integer(solution.routesWanted),
        "\"stageCount\": " + integer(network.stages.size()),
        "\"emptyStage\": " + (solution.emptyStage ? integer(*solution.emptyStage + 1) : "null"),
        // Why no route is listed, in the words the other views use; null when routes exist.
        "\"noRoute\": " + noRouteValue(solution, origin),
        "\"stages\": " + stagesValue(network, solution),
        "\"branchCosts\": " + branchCostsValue(network),
        "\"routeCount\": " + solution.routeCount.text(),
        "\"routes\": " + routesValue(network, solution),
    };
    if (solution.routesWanted > 0) {
        members.push_back("\"lastCostCount\": " + integer(solution.lastCostCount));
        members.push_back("\"lastCostCountComplete\": " + boolean(solution.lastCostCountComplete));
    }
    members.push_back("\"reportRoute\": " + array(runLabels, [&](const std::string& text) {
                          return label(network, text);
                      }));
    members.push_back("\"reportRouteListed\": " + boolean(solution.runRouteListed));
    members.push_back("\"reportRouteCost\": " +
                      (solution.runRoute ? solution.runRoute->cost.text() : "null"));
    members.push_back("\"minimumCost\": " + decimal(minimum));
    members.push_back("\"minimumCostReachable\": " + boolean(minimum.has_value()));
    members.push_back("\"reportMinimumCost\": " +
                      (network.run ? floatNumber(network.run->minimumCost) : "null"));
    return block(members, "", '{', '}') + "\n";
}

}  // namespace wayp
