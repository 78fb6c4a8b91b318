/*
 * Builds the JSON text by hand, from the inside out: small helpers turn numbers, nodes and routes
 * into strings, array and block join these into lists, and jsonView wraps the finished members in
 * the outer braces. No text is escaped, which holds as long as string values are fixed words such
 * as those of roleName. Indents are handed down as literal blanks, so a nested block must be given
 * the depth at which its closing bracket is to stand.
 */
#include "views/json_view.h"

#include <charconv>
#include <cstddef>
#include <vector>

#include "views/view_text.h"

namespace wayp {
namespace {

const char* roleName(NodeRole role) {
    switch (role) {
        case NodeRole::Destination:
            return "destination";
        case NodeRole::Reachable:
            return "reachable";
        case NodeRole::Unreachable:
            return "unreachable";
        case NodeRole::Outside:
            return "outside";
    }
    // Reached only for a value that none of the cases names; without it the function could run off
    // its end without a return.
    return "outside";
}

// `text` turns one value into its JSON text and must return a std::string, because the separator
// before it is a plain character pointer. {1, 2, 3} gives "[1, 2, 3]", an empty vector "[]".
template <typename Value, typename Text>
std::string array(const std::vector<Value>& values, Text text) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? "" : ", ") + text(values[i]);
    }
    return out + "]";
}

std::string integer(long value) {
    return std::to_string(value);
}

std::string nodeObject(const ModelNode& node) {
    return "{\"label\": " + integer(node.label) + ", \"costToGo\": " + jsonNumber(node.costToGo) +
           ", \"role\": \"" + roleName(node.role) +
           "\", \"bestNext\": " + array(node.bestNext, [](int k) { return integer(k); }) + "}";
}

// Items of a list, one a line at `indent`, the list closed on a line of its own.
std::string block(const std::vector<std::string>& items, const std::string& indent, char open,
                  char close) {
    if (items.empty()) {
        // The braces make a string of these two characters; with parentheses the first would be
        // taken as a repeat count, as is meant for `out` below.
        return std::string{open, close};
    }
    std::string out(1, open);
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += "\n" + indent + "  " + items[i] + (i + 1 < items.size() ? "," : "");
    }
    return out + "\n" + indent + close;
}

std::string stagesValue(const SolutionModel& model) {
    std::vector<std::string> stages;
    for (std::size_t s = 0; s < model.stages.size(); ++s) {
        std::vector<std::string> nodes;
        for (const ModelNode& node : model.stages[s]) {
            nodes.push_back(nodeObject(node));
        }
        // The stage objects stand four blanks deep (two from the block below, two that it adds),
        // so the nodes' closing bracket gets the same four.
        stages.push_back("{\"stage\": " + integer(static_cast<long>(s + 1)) +
                         ", \"nodes\": " + block(nodes, "    ", '[', ']') + "}");
    }
    return block(stages, "  ", '[', ']');
}

// branchCosts[s][j][k]: from node j + 1 of stage s + 1 to node k + 1 of the next stage.
std::string branchCostsValue(const StageProblem& problem, const SolutionModel& model) {
    std::vector<std::string> stages;
    // Written as s + 1 < size because size() - 1 would wrap round for a model without stages.
    for (std::size_t s = 0; s + 1 < model.stages.size(); ++s) {
        std::vector<std::string> rows;
        for (std::size_t j = 1; j <= model.stages[s].size(); ++j) {
            std::vector<float> costs;
            for (std::size_t k = 1; k <= model.stages[s + 1].size(); ++k) {
                // branchCost counts stage and nodes from 1, the model's vectors from 0. A missing
                // branch keeps its place in the row with the cost stored for it, so positions
                // still match node numbers.
                costs.push_back(problem.branchCost[s + 1][j][k]);
            }
            rows.push_back(array(costs, jsonNumber));
        }
        stages.push_back(block(rows, "    ", '[', ']'));
    }
    return block(stages, "  ", '[', ']');
}

std::string routesValue(const SolutionModel& model) {
    std::vector<std::string> routes;
    for (const ModelRoute& route : model.routes) {
        const std::vector<std::int16_t> shown = routeLabels(model, route);
        const std::vector<long> labels(shown.begin(), shown.end());
        routes.push_back("{\"nodes\": " + array(route, [](int k) { return integer(k); }) +
                         ", \"labels\": " + array(labels, integer) + "}");
    }
    return block(routes, "  ", '[', ']');
}

}  // namespace

std::string jsonNumber(float value) {
    char text[32];
    // to_chars without a precision picks the shortest text that reads back the same. It writes no
    // terminating zero, so the string must end at result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string jsonView(const StageProblem& problem, const SolutionModel& model) {
    // These are labels already, not node numbers, so they do not go through routeLabels.
    std::vector<long> reportRoute(model.reportRoute.begin(), model.reportRoute.end());
    // The order here is the order in the output. The true/false members start from a std::string
    // because two character pointers cannot be added.
    const std::vector<std::string> members{
        "\"stageCount\": " + integer(static_cast<long>(model.stages.size())),
        "\"stages\": " + stagesValue(model),
        "\"branchCosts\": " + branchCostsValue(problem, model),
        "\"routeCount\": " + std::to_string(model.routeCount),
        "\"routes\": " + routesValue(model),
        "\"reportRoute\": " + array(reportRoute, integer),
        std::string("\"reportRouteListed\": ") + (model.reportRouteListed ? "true" : "false"),
        "\"minimumCost\": " + jsonNumber(model.minimumCost),
        std::string("\"minimumCostReachable\": ") + (model.minimumReachable ? "true" : "false"),
    };
    return block(members, "", '{', '}') + "\n";
}

}  // namespace wayp
