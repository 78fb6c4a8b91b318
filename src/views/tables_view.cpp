/*
 * Writes the solution as aligned plain text in three parts: the stage tables, the routes and the
 * minimum cost. The cells of all stages are turned into strings before the first table line is
 * written, because the column widths are taken over the whole model and shared by its tables.
 * Lines reach the output through addLine, which trims and ends them, so the other functions may
 * pad freely.
 */
#include "views/tables_view.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "views/view_text.h"

namespace wayp {
namespace {

constexpr char NODE_HEADING[] = "Node";
constexpr char COST_HEADING[] = "Cost";
constexpr char NEXT_HEADING[] = "Best next";
constexpr char UNREACHABLE_TEXT[] = "unreachable";
constexpr char REPORT_MARK[] = "  <- the report's route";
constexpr char INDENT[] = "  ";
constexpr char GAP[] = "  ";

struct Row {
    std::string node;
    std::string cost;
    std::string next;
};

Row rowOf(const SolutionModel& model, std::size_t stage, const ModelNode& node) {
    // Both cells start as "-" and a role changes only what it has to say: an Outside node keeps
    // both dashes, an Unreachable one keeps the dash for its next node.
    Row row{labelText(node.label), "-", "-"};
    switch (node.role) {
        case NodeRole::Destination:
            row.cost = costText(node.costToGo);
            row.next = "destination";
            break;
        case NodeRole::Reachable:
            row.cost = costText(node.costToGo);
            row.next.clear();
            // bestNext holds node numbers counted from 1 within the next stage, so a node with
            // entries here must not be in the last stage.
            for (const int k : node.bestNext) {
                if (!row.next.empty()) {
                    row.next += ' ';
                }
                row.next +=
                    labelText(model.stages[stage + 1][static_cast<std::size_t>(k - 1)].label);
            }
            if (row.next.empty()) {
                row.next = "-";
            }
            break;
        case NodeRole::Unreachable:
            row.cost = UNREACHABLE_TEXT;
            break;
        case NodeRole::Outside:
            break;
    }
    return row;
}

// Text that is already wider is returned uncut; the comparison also keeps the unsigned subtraction
// from wrapping. "7" at width 4 becomes three blanks and "7".
std::string padLeft(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Blanks at the end of a line help no reader.
void addLine(std::string& out, std::string line) {
    // For a line that is empty or all blanks the search gives npos, and npos + 1 is 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
}

void addStageTables(std::string& out, const SolutionModel& model) {
    std::vector<std::vector<Row>> rows(model.stages.size());
    // sizeof counts the terminating zero of the heading, hence the 1 taken off: "Node" starts the
    // column at 4.
    std::size_t nodeWidth = sizeof NODE_HEADING - 1;
    std::size_t costWidth = sizeof COST_HEADING - 1;
    for (std::size_t s = 0; s < model.stages.size(); ++s) {
        for (const ModelNode& node : model.stages[s]) {
            rows[s].push_back(rowOf(model, s, node));
            nodeWidth = std::max(nodeWidth, rows[s].back().node.size());
            costWidth = std::max(costWidth, rows[s].back().cost.size());
        }
    }
    // Counts down to stage 0 and stops there: the test comes before the decrement, so the unsigned
    // index is not used after wrapping, and no stages means no pass.
    for (std::size_t s = rows.size(); s-- > 0;) {
        addLine(out, "Stage " + std::to_string(s + 1));
        addLine(out, INDENT + padLeft(NODE_HEADING, nodeWidth) + GAP +
                         padLeft(COST_HEADING, costWidth) + GAP + NEXT_HEADING);
        for (const Row& row : rows[s]) {
            addLine(out, INDENT + padLeft(row.node, nodeWidth) + GAP +
                             padLeft(row.cost, costWidth) + GAP + row.next);
        }
        addLine(out, "");
    }
}

// Each stage's labels in a column as wide as its widest label.
std::string routeLine(const SolutionModel& model, const std::vector<std::int16_t>& labels) {
    std::string line = INDENT;
    for (std::size_t s = 0; s < labels.size(); ++s) {
        // The width comes from the stage's nodes rather than from this route, so that all route
        // lines align under each other.
        std::size_t width = 1;
        for (const ModelNode& node : model.stages[s]) {
            width = std::max(width, labelText(node.label).size());
        }
        line += (s == 0 ? "" : GAP) + padLeft(labelText(labels[s]), width);
    }
    return line;
}

void addRoutes(std::string& out, const SolutionModel& model) {
    if (model.routeCount == 0) {
        addLine(out, "Least-cost routes: none without a missing branch");
    } else {
        addLine(out, "Least-cost routes: " + std::to_string(model.routeCount));
    }
    for (std::size_t r = 0; r < model.routes.size(); ++r) {
        // The report's route can only be the first in the list, so the mark is tied to r == 0.
        const bool report = r == 0 && model.reportRouteListed;
        addLine(out, routeLine(model, routeLabels(model, model.routes[r])) +
                         (report ? REPORT_MARK : ""));
    }
    // The list may hold fewer routes than were counted: 120 counted and 100 listed gives "... and
    // 20 more". The test also guards the unsigned subtraction.
    if (model.routeCount > model.routes.size()) {
        addLine(out, INDENT + std::string("... and ") +
                         std::to_string(model.routeCount - model.routes.size()) + " more");
    }
    if (!model.reportRouteListed) {
        addLine(out, "The report's route, not one of them:");
        // reportRoute holds labels already, so it goes straight to routeLine, unlike the listed
        // routes, which hold node numbers.
        addLine(out, routeLine(model, model.reportRoute));
    }
    addLine(out, "");
}

}  // namespace

std::string tablesView(const SolutionModel& model) {
    std::string out;
    addStageTables(out, model);
    addRoutes(out, model);
    addLine(out, "Minimum cost: " + (model.minimumReachable ? costText(model.minimumCost)
                                                            : std::string(UNREACHABLE_TEXT)));
    return out;
}

}  // namespace wayp
