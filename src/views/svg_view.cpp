/*
 * Draws the network as SVG text once its geometry is settled. svgView first gathers the branches
 * of the least-cost routes, since both the choice of branches to draw and the width of the gaps
 * depend on them; layOut then fixes the coordinates, and the add functions append elements to one
 * output string. SVG paints in document order, so the order of the calls is the stacking order:
 * background, title and key, lines, costs, and last the nodes, whose filled circles cover the line
 * ends. Stages count from 1 in a Branch and in branchCost, but from 0 in columnX, topY and
 * model.stages.
 */
#include "views/svg_view.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <set>
#include <tuple>
#include <vector>

#include "views/view_text.h"

namespace wayp {
namespace {

constexpr double MARGIN = 24;
// The title line and the key line under it.
constexpr double TITLE_HEIGHT = 52;
// No font is measured here: the width of a text is reckoned as its length times an assumed
// character width. A larger font size in the markup therefore needs a larger constant too.
constexpr double TITLE_CHAR_WIDTH = 9;
constexpr double KEY_CHAR_WIDTH = 6.2;
constexpr double KEY_SAMPLE_WIDTH = 24;
constexpr double STAGE_ROW_HEIGHT = 26;
constexpr double NODE_RADIUS = 20;
constexpr double MIN_NODE_PITCH = 56;
constexpr double MIN_STAGE_GAP = 150;
// A cost's text: its height with room around it, and the width of one character.
constexpr double COST_SLOT = 13;
constexpr double COST_CHAR_WIDTH = 6;
constexpr double COST_PADDING = 6;

constexpr char BRANCH_COLOUR[] = "#9a9a9a";
constexpr char ROUTE_COLOUR[] = "#d9480f";
constexpr char REPORT_COLOUR[] = "#1c5fb8";

using Branch = std::tuple<std::size_t, int, int>;  // stage (from 1), from node, to node

// A coordinate with at most one decimal, always with a point whatever the locale: 44 gives "44",
// 12.34 gives "12.3". A small negative such as -0.04 comes out as "-0.0", is cut to "-0" and
// returned as "0".
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    std::string out(text, result.ptr);
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) {
        out.resize(out.size() - 2);
    }
    return out == "-0" ? "0" : out;
}

// Positions shared by lines, costs and circles, so that they meet. One pitch serves all stages;
// columns differ only in where their first node stands.
struct Layout {
    std::vector<double> columnX;  // the centre of each stage's column
    std::vector<double> topY;     // the centre of node 1 of each stage
    double nodePitch = MIN_NODE_PITCH;
    double width = 0;
    double height = 0;

    // `s` counts from 0 but `node` from 1, so node 1 stands exactly at topY[s].
    double nodeY(std::size_t s, int node) const { return topY[s] + (node - 1) * nodePitch; }
};

// Pairs each node of the route with its successor: the route 1, 3, 2 gives the branches (1, 1, 3)
// and (2, 3, 2). A route of fewer than two nodes gives none.
std::set<Branch> routeBranches(const ModelRoute& route) {
    std::set<Branch> branches;
    for (std::size_t s = 0; s + 1 < route.size(); ++s) {
        branches.emplace(s + 1, route[s], route[s + 1]);
    }
    return branches;
}

// A branch shared by several routes is kept once, and the set's sorted order keeps the output the
// same from run to run. Only the routes listed in the model count; where routeCount is larger,
// branches used only by unlisted routes are not included.
std::set<Branch> leastCostBranches(const SolutionModel& model) {
    std::set<Branch> branches;
    for (const ModelRoute& route : model.routes) {
        const std::set<Branch> more = routeBranches(route);
        branches.insert(more.begin(), more.end());
    }
    return branches;
}

// A missing branch is left out, unless a least-cost route takes it (negative costs can make up
// for it).
bool drawn(const StageProblem& problem, const std::set<Branch>& onRoute, const Branch& branch) {
    const auto [stage, j, k] = branch;
    return onRoute.count(branch) != 0 || !isNoBranchCost(problem.branchCost[stage][j][k]);
}

// A cost at 1/(n+1) of the way along a gap into n nodes stands at a height that no other
// branch of the gap gives (n*j + k differ), at least nodePitch/(n+1) from the next one; the gap
// is wide enough that the widest cost there clears the circle it starts from.
Layout layOut(const StageProblem& problem, const SolutionModel& model,
              const std::set<Branch>& onRoute) {
    Layout layout;
    std::size_t tallest = 0;
    for (const auto& stage : model.stages) {
        tallest = std::max(tallest, stage.size());
        // The largest stage decides the pitch for all. Three nodes need 13 * 4 = 52 and keep the
        // minimum of 56; ten need 13 * 11 = 143, which leaves 143 / 11 = 13 between neighbouring
        // costs, one full slot.
        layout.nodePitch =
            std::max(layout.nodePitch, COST_SLOT * static_cast<double>(stage.size() + 1));
    }
    double x = MARGIN + NODE_RADIUS;
    for (std::size_t s = 0; s < model.stages.size(); ++s) {
        layout.columnX.push_back(x);
        // Centres a shorter column against the tallest: with 3 nodes beside 5, spare is 2 and the
        // column starts one pitch lower. `tallest` is final by now, so the unsigned subtraction
        // cannot wrap.
        const double spare = static_cast<double>(tallest - model.stages[s].size());
        layout.topY.push_back(MARGIN + TITLE_HEIGHT + STAGE_ROW_HEIGHT + NODE_RADIUS +
                              spare * layout.nodePitch / 2);
        // The last stage has no gap to its right. Stopping here keeps stages[s + 1] in range and
        // leaves x at the last column's centre, from which the width is taken.
        if (s + 1 == model.stages.size()) {
            break;
        }
        std::size_t widest = 1;
        for (int j = 1; j <= static_cast<int>(model.stages[s].size()); ++j) {
            for (int k = 1; k <= static_cast<int>(model.stages[s + 1].size()); ++k) {
                // Must be the same test as in addBranches, or a cost could be written that the gap
                // was not measured for.
                if (drawn(problem, onRoute, {s + 1, j, k})) {
                    widest = std::max(widest, costText(problem.branchCost[s + 1][j][k]).size());
                }
            }
        }
        // The least distance from the circle's centre to the cost's centre. The cost stands at
        // 1/(n+1) of the gap, so the gap must be n+1 times as wide: a four-character cost gives 20
        // + 6 + 12 = 38, hence 418 before ten nodes, while two nodes would need only 114 and get
        // the minimum of 150.
        const double shift =
            NODE_RADIUS + COST_PADDING + COST_CHAR_WIDTH * static_cast<double>(widest) / 2;
        x += std::max(MIN_STAGE_GAP, shift * static_cast<double>(model.stages[s + 1].size() + 1));
    }
    layout.width = x + NODE_RADIUS + MARGIN;
    // At least one row is allowed for, so a model without stages still gets a picture of positive
    // size.
    layout.height = MARGIN + TITLE_HEIGHT + STAGE_ROW_HEIGHT +
                    static_cast<double>(std::max<std::size_t>(tallest, 1)) * layout.nodePitch +
                    MARGIN;
    return layout;
}

// The line runs from centre to centre and relies on addNodes painting the circles over its ends
// later. The stage must not be the last one, since columnX[s + 1] is read.
void addBranch(std::string& out, const Layout& layout, const Branch& branch, const char* kind,
               const char* colour, double strokeWidth) {
    const auto [stage, j, k] = branch;
    const std::size_t s = stage - 1;
    out += "<line id=\"b" + std::to_string(stage) + "-" + std::to_string(j) + "-" +
           std::to_string(k) + "\" class=\"" + kind + "\" x1=\"" + number(layout.columnX[s]) +
           "\" y1=\"" + number(layout.nodeY(s, j)) + "\" x2=\"" + number(layout.columnX[s + 1]) +
           "\" y2=\"" + number(layout.nodeY(s + 1, k)) + "\" stroke=\"" + colour +
           "\" stroke-width=\"" + number(strokeWidth) + "\"/>\n";
}

// `targets` is the number of nodes in the next stage. With 3 of them the cost stands a quarter of
// the way along, and the heights follow 3*j + k: branch 1-3 gives 6 and branch 2-1 gives 7, so the
// two stay apart.
void addCost(std::string& out, const Layout& layout, const StageProblem& problem,
             std::size_t targets, const Branch& branch) {
    const auto [stage, j, k] = branch;
    const std::size_t s = stage - 1;
    const double along = 1 / static_cast<double>(targets + 1);
    const double x = layout.columnX[s] + along * (layout.columnX[s + 1] - layout.columnX[s]);
    const double y = layout.nodeY(s, j) + along * (layout.nodeY(s + 1, k) - layout.nodeY(s, j));
    const std::string text = costText(problem.branchCost[stage][j][k]);
    // Sizes a nearly opaque white box behind the figures, so that lines passing there do not
    // strike through them; it must be written before the text to lie beneath it.
    const double width = COST_CHAR_WIDTH * static_cast<double>(text.size()) + 2;
    out += "<rect x=\"" + number(x - width / 2) + "\" y=\"" + number(y - 6) + "\" width=\"" +
           number(width) + "\" height=\"12\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
    out += "<text class=\"cost\" x=\"" + number(x) + "\" y=\"" + number(y + 3.5) +
           "\" font-size=\"10\" text-anchor=\"middle\">" + text + "</text>\n";
}

// Sorts the branches into groups that do not overlap, so each drawn branch gets exactly one line
// and its id stays unique in the document.
void addBranches(std::string& out, const Layout& layout, const StageProblem& problem,
                 const SolutionModel& model, const std::set<Branch>& onRoute) {
    // When the report's route is listed, it is the first of model.routes. Its branches are then
    // also in onRoute, which is why the loop over onRoute skips them.
    const std::set<Branch> report =
        model.reportRouteListed ? routeBranches(model.routes[0]) : std::set<Branch>{};
    // With a single route there is nothing to tell apart, so the report's route takes the common
    // colour, though its class is still "route report". keyLine explains the second colour under
    // the matching condition.
    const char* reportColour = model.routeCount > 1 ? REPORT_COLOUR : ROUTE_COLOUR;
    std::vector<Branch> plain;
    std::vector<Branch> labelled;
    for (std::size_t s = 0; s + 1 < model.stages.size(); ++s) {
        for (int j = 1; j <= static_cast<int>(model.stages[s].size()); ++j) {
            for (int k = 1; k <= static_cast<int>(model.stages[s + 1].size()); ++k) {
                const Branch branch{s + 1, j, k};
                if (!drawn(problem, onRoute, branch)) {
                    continue;
                }
                // Costs wait in a list of their own until all lines are out; written along with
                // their lines, they would be crossed by later ones.
                labelled.push_back(branch);
                if (onRoute.count(branch) == 0) {
                    plain.push_back(branch);
                }
            }
        }
    }
    // Plain branches first, the routes over them, the report's route on top.
    for (const Branch& branch : plain) {
        addBranch(out, layout, branch, "branch", BRANCH_COLOUR, 1);
    }
    for (const Branch& branch : onRoute) {
        if (report.count(branch) == 0) {
            addBranch(out, layout, branch, "route", ROUTE_COLOUR, 4);
        }
    }
    for (const Branch& branch : report) {
        addBranch(out, layout, branch, "route report", reportColour, 4);
    }
    for (const Branch& branch : labelled) {
        // The branch's stage counts from 1, so used as an index from 0 it names the next stage,
        // whose size addCost needs.
        addCost(out, layout, problem, model.stages[std::get<0>(branch)].size(), branch);
    }
}

// A node from which no route without a missing branch runs to the destination.
bool shaded(const ModelNode& node) {
    return node.role == NodeRole::Unreachable || node.role == NodeRole::Outside;
}

// Runs after addBranches, so that the circles hide the line ends. Shaded nodes are told apart by a
// dashed outline as well as by the grey fill.
void addNodes(std::string& out, const Layout& layout, const SolutionModel& model) {
    for (std::size_t s = 0; s < model.stages.size(); ++s) {
        out += "<text class=\"stage\" x=\"" + number(layout.columnX[s]) + "\" y=\"" +
               number(MARGIN + TITLE_HEIGHT + 12) +
               "\" font-size=\"12\" font-weight=\"bold\" text-anchor=\"middle\">Stage " +
               std::to_string(s + 1) + "</text>\n";
        for (std::size_t j = 0; j < model.stages[s].size(); ++j) {
            const ModelNode& node = model.stages[s][j];
            const bool grey = shaded(node);
            const double y = layout.nodeY(s, static_cast<int>(j + 1));
            out += "<circle class=\"node\" cx=\"" + number(layout.columnX[s]) + "\" cy=\"" +
                   number(y) + "\" r=\"" + number(NODE_RADIUS) + "\" fill=\"" +
                   (grey ? "#e4e4e4" : "#ffffff") + "\" stroke=\"#222222\" stroke-width=\"1.5\"" +
                   (grey ? " stroke-dasharray=\"4,3\"" : "") + "/>\n";
            out += "<text class=\"label\" x=\"" + number(layout.columnX[s]) + "\" y=\"" +
                   number(y + 4) + "\" font-size=\"11\" text-anchor=\"middle\">" +
                   labelText(node.label) + "</text>\n";
        }
    }
}

// What the colours and the dashed circles mean, for those the picture shows; `width` grows to
// the end of the line.
std::string keyLine(const SolutionModel& model, double& width) {
    std::string out;
    double x = MARGIN;
    const double y = MARGIN + 38;
    // Appends one sample with its text and moves x past both. The sample is built as an argument,
    // before x moves, so it stands at the current place. "least-cost route" has 16 characters and
    // moves x by 24 + 6 + 99.2 + 18 = 147.2.
    auto item = [&](const std::string& sample, const std::string& text) {
        out += sample + "<text class=\"key\" x=\"" + number(x + KEY_SAMPLE_WIDTH + 6) + "\" y=\"" +
               number(y + 4) + "\" font-size=\"11\">" + text + "</text>\n";
        x += KEY_SAMPLE_WIDTH + 6 + KEY_CHAR_WIDTH * static_cast<double>(text.size()) + 18;
    };
    auto line = [&](const char* colour) {
        return "<line class=\"key\" x1=\"" + number(x) + "\" y1=\"" + number(y) + "\" x2=\"" +
               number(x + KEY_SAMPLE_WIDTH) + "\" y2=\"" + number(y) + "\" stroke=\"" + colour +
               "\" stroke-width=\"4\"/>";
    };
    if (model.routeCount > 0) {
        item(line(ROUTE_COLOUR), "least-cost route");
    }
    if (model.routeCount > 1 && model.reportRouteListed) {
        item(line(REPORT_COLOUR), "the report's route");
    }
    bool anyShaded = false;
    for (const auto& stage : model.stages) {
        anyShaded = anyShaded || std::any_of(stage.begin(), stage.end(), shaded);
    }
    if (anyShaded) {
        item("<circle class=\"key\" cx=\"" + number(x + KEY_SAMPLE_WIDTH / 2) + "\" cy=\"" +
                 number(y) + "\" r=\"6\" fill=\"#e4e4e4\" stroke=\"#222222\" " +
                 "stroke-dasharray=\"2,2\"/>",
             "no route to the destination");
    }
    // x already stands behind the last item, so only the margin is added. The width is never
    // reduced.
    width = std::max(width, x + MARGIN);
    return out;
}

// svgView puts this text into the markup as it is, twice, so it must stay free of characters such
// as & and <.
std::string titleText(const SolutionModel& model) {
    if (!model.minimumReachable || model.routeCount == 0) {
        return "No route reaches the destination without a missing branch";
    }
    return "Minimum cost " + costText(model.minimumCost) + ", " + std::to_string(model.routeCount) +
           (model.routeCount == 1 ? " least-cost route" : " least-cost routes");
}

}  // namespace

std::string svgView(const StageProblem& problem, const SolutionModel& model) {
    const std::set<Branch> onRoute = leastCostBranches(model);
    const Layout layout = layOut(problem, model, onRoute);
    const std::string title = titleText(model);
    double width =
        std::max(layout.width, 2 * MARGIN + TITLE_CHAR_WIDTH * static_cast<double>(title.size()));
    // Has to come before the header is put together, because the key may widen `width`, which the
    // header writes in two places.
    const std::string key = keyLine(model, width);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        number(width) + "\" height=\"" + number(layout.height) + "\" viewBox=\"0 0 " +
        number(width) + " " + number(layout.height) + "\" font-family=\"sans-serif\">\n<title>" +
        title + "</title>\n" + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
        "<text class=\"title\" x=\"" + number(MARGIN) + "\" y=\"" + number(MARGIN + 16) +
        "\" font-size=\"16\">" + title + "</text>\n" + key;
    addBranches(out, layout, problem, model, onRoute);
    addNodes(out, layout, model);
    return out + "</svg>\n";
}

}  // namespace wayp
