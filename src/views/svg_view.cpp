#include "views/svg_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "views/escaping.h"
#include "views/view_text.h"

namespace wayp {
namespace {

constexpr double MARGIN = 24;
// The header: the title, the lines under it and the key line, each from its baseline.
constexpr double TITLE_SIZE = 16;
constexpr double SUMMARY_SIZE = 12;
constexpr double SUMMARY_STEP = 18;
constexpr double KEY_SIZE = 11;
constexpr double KEY_STEP = 22;
constexpr double KEY_SAMPLE_WIDTH = 24;
constexpr double HEADER_BOTTOM = 12;
// The stage numbers over the columns, and the row for f* over the first node.
constexpr double STAGE_SIZE = 12;
constexpr double STAGE_ROW_HEIGHT = 22;
constexpr double VALUE_SIZE = 10;
constexpr double VALUE_ROW_HEIGHT = 16;
// A node: every circle grows with the widest label up to MAX_NODE_RADIUS; a label too wide for
// that gets an ellipse of that height.
constexpr double LABEL_SIZE = 11;
constexpr double NODE_RADIUS = 20;
constexpr double MAX_NODE_RADIUS = 26;
// Room from a corner of the label's box to the outline, the outline's width within.
constexpr double LABEL_INSET = 3;
// The height of digits and capitals, in ems.
constexpr double CAP_HEIGHT = 0.72;
constexpr double MIN_NODE_PITCH = 56;
constexpr double MIN_STAGE_GAP = 150;
// A cost's text: its font, its height with room around it, the room beside a circle.
constexpr double COST_SIZE = 10;
constexpr double COST_SLOT = 13;
constexpr double COST_PADDING = 6;
// More branches than this between two stages: only the best ones carry their cost.
constexpr std::size_t DENSE_BRANCHES = 20;

constexpr char BRANCH_COLOUR[] = "#9a9a9a";
constexpr char DENSE_COLOUR[] = "#c4c4c4";
constexpr char ROUTE_COLOUR[] = "#d9480f";
constexpr char REPORT_COLOUR[] = "#1c5fb8";
constexpr char VALUE_COLOUR[] = "#2b7a3d";
constexpr char SHADE_COLOUR[] = "#e4e4e4";

// Stage, node and next node, from 0.
using Branch = std::tuple<std::size_t, std::size_t, std::size_t>;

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

// The width of text as shown, in ems of a sans-serif font: a little more than the common fonts
// take, so that whatever is sized by it holds the text. A character beyond ASCII counts as wide
// as a CJK one.
double emWidth(std::string_view shown) {
    double width = 0;
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            width += (byte & 0xC0) == 0x80 ? 0 : 1.0;
        } else if (std::string_view("il.,:;'|!").find(c) != std::string_view::npos) {
            width += 0.32;
        } else if (c == ' ' || c == '-') {
            width += 0.4;
        } else if (std::string_view("mwMW@%").find(c) != std::string_view::npos) {
            width += 1.0;
        } else if (c >= 'A' && c <= 'Z') {
            width += 0.76;
        } else {
            width += 0.64;
        }
    }
    return width;
}

// Text for the picture, escaped for XML, with what it shows for measuring.
struct Text {
    std::string xml;
    std::string shown;

    Text& plain(std::string_view ascii) {
        xml += ascii;
        shown += ascii;
        return *this;
    }
    Text& escaped(std::string_view utf8) {
        xml += xmlText(utf8);
        shown += plainText(utf8);
        return *this;
    }
    double width(double size) const { return emWidth(shown) * size; }
};

// The radius that holds a label of `ems`, the corners of its box inside the circle.
double radiusFor(double ems) {
    return std::hypot(ems * LABEL_SIZE / 2, CAP_HEIGHT * LABEL_SIZE / 2) + LABEL_INSET;
}

// One radius for every node, so that the columns look alike: the circle that holds the widest
// label that fits one at all.
double nodeRadius(const ExactNetwork& network) {
    double radius = NODE_RADIUS;
    for (const auto& stage : network.stages) {
        for (const ExactNode& node : stage) {
            const double needed = radiusFor(emWidth(plainText(node.label)));
            if (needed <= MAX_NODE_RADIUS) {
                radius = std::max(radius, std::ceil(needed));
            }
        }
    }
    return radius;
}

// The half width of a node: the radius, or an ellipse's that holds the corners of a wider label.
double nodeHalfWidth(const ExactNode& node, double radius) {
    const double ems = emWidth(plainText(node.label));
    if (radiusFor(ems) <= radius) {
        return radius;
    }
    const double halfWidth = ems * LABEL_SIZE / 2 + LABEL_INSET;
    const double halfHeight = CAP_HEIGHT * LABEL_SIZE / 2 + LABEL_INSET;
    return std::ceil(halfWidth / std::sqrt(1 - (halfHeight / radius) * (halfHeight / radius)));
}

const ExactNodeValue* valueOf(const ExactSolution& solution, std::size_t s, std::size_t j) {
    if (s >= solution.nodes.size() || j >= solution.nodes[s].size()) {
        return nullptr;
    }
    return &solution.nodes[s][j];
}

bool hasRoute(const ExactSolution& solution) {
    const ExactNodeValue* origin = valueOf(solution, 0, 0);
    return !solution.emptyStage && origin != nullptr && origin->value.has_value();
}

void addRoute(std::set<Branch>& branches, const ExactRoute& route) {
    for (std::size_t s = 0; s + 1 < route.nodes.size(); ++s) {
        branches.emplace(s, route.nodes[s], route.nodes[s + 1]);
    }
}

// The branches of the routes the solution stands for: without routesWanted every best route,
// also those beyond the listed ones (the best next nodes of each node a best route reaches);
// with it the listed routes.
std::set<Branch> bestBranches(const ExactSolution& solution) {
    std::set<Branch> branches;
    if (!hasRoute(solution)) {
        return branches;
    }
    if (solution.routesWanted != 0) {
        for (const ExactRoute& route : solution.routes) {
            addRoute(branches, route);
        }
        return branches;
    }
    std::vector<bool> reached{true};
    for (std::size_t s = 0; s + 1 < solution.nodes.size(); ++s) {
        std::vector<bool> next(solution.nodes[s + 1].size(), false);
        for (std::size_t j = 0; j < reached.size(); ++j) {
            if (!reached[j]) {
                continue;
            }
            for (const std::size_t k : solution.nodes[s][j].bestNext) {
                branches.emplace(s, j, k);
                next[k] = true;
            }
        }
        reached = std::move(next);
    }
    return branches;
}

enum class Kind { Plain, Route, Report };

struct Line {
    Branch branch;
    const Decimal* cost = nullptr;
    Kind kind = Kind::Plain;
    bool labelled = true;
    bool dense = false;
};

// Every branch of the network with its kind, stage pair by stage pair.
std::vector<std::vector<Line>> branchLines(const ExactNetwork& network,
                                           const ExactSolution& solution) {
    const std::set<Branch> best = bestBranches(solution);
    std::set<Branch> report;
    if (hasRoute(solution) && solution.runRoute) {
        addRoute(report, *solution.runRoute);
    }
    std::vector<std::vector<Line>> pairs;
    for (std::size_t s = 0; s + 1 < network.stages.size(); ++s) {
        std::vector<Line>& lines = pairs.emplace_back();
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            for (const ExactBranch& branch : network.stages[s][j].branches) {
                if (branch.to >= network.stages[s + 1].size()) {
                    continue;
                }
                Line line{{s, j, branch.to}, &branch.cost};
                if (report.count(line.branch) != 0) {
                    line.kind = Kind::Report;
                } else if (best.count(line.branch) != 0) {
                    line.kind = Kind::Route;
                }
                lines.push_back(line);
            }
        }
        if (lines.size() > DENSE_BRANCHES) {
            for (Line& line : lines) {
                line.dense = line.kind == Kind::Plain;
                line.labelled = !line.dense;
            }
        }
    }
    return pairs;
}

// f* of a node as the picture shows it: "-" without a route, nothing where the recursion did
// not run.
std::string valueText(const ExactSolution& solution, std::size_t s, std::size_t j) {
    const ExactNodeValue* value = valueOf(solution, s, j);
    if (value == nullptr) {
        return {};
    }
    return value->value ? value->value->text() : "-";
}

// A node without a route to the destination (known only where the recursion ran).
bool shaded(const ExactSolution& solution, std::size_t s, std::size_t j) {
    const ExactNodeValue* value = valueOf(solution, s, j);
    return value != nullptr && !value->value;
}

struct HeaderLine {
    const char* kind;
    double size;
    Text text;
};

std::string routesText(const std::string& count, const char* kind) {
    return count + " " + kind + (count == "1" ? " route" : " routes");
}

std::vector<HeaderLine> summaryLines(const ExactNetwork& network, const ExactSolution& solution) {
    std::vector<HeaderLine> lines;
    auto add = [&lines]() -> Text& {
        lines.push_back({"summary", SUMMARY_SIZE, {}});
        return lines.back().text;
    };
    if (solution.emptyStage) {
        add().plain("stage " + std::to_string(*solution.emptyStage + 1) +
                    " has no nodes: there is no route");
        return lines;
    }
    if (!hasRoute(solution)) {
        add().plain("No route leads from the origin to the destination");
        return lines;
    }
    const bool maximum = solution.goal == Goal::Maximum;
    const std::string best = std::string(maximum ? "Maximum" : "Minimum") + " cost " +
                             solution.nodes[0][0].value->text();
    const std::size_t wanted = solution.routesWanted;
    if (wanted == 0) {
        add().plain(best + ", " +
                    routesText(solution.routeCount.text(), maximum ? "most costly" : "least-cost"));
    } else {
        const std::string kind = maximum ? "most costly" : "cheapest";
        std::string text = best + "; " +
                           (wanted == 1 ? "the " + kind + " route"
                                        : "the " + std::to_string(wanted) + " " + kind + " routes");
        if (solution.routes.size() < wanted) {
            text += ": the network has only " + std::to_string(solution.routes.size());
        }
        add().plain(text);
        if (!solution.routes.empty()) {
            const std::string count = (solution.lastCostCountComplete ? "" : "at least ") +
                                      std::to_string(solution.lastCostCount);
            add().plain(count +
                        (solution.lastCostCount == 1 && solution.lastCostCountComplete
                             ? " route has the last cost, "
                             : " routes share the last cost, ") +
                        solution.routes.back().cost.text());
        }
    }
    if (network.run && !solution.runRouteListed) {
        Text& text = add();
        text.plain("The report's route is not one of them:");
        for (const std::string& label : network.run->labels) {
            text.plain(" ").escaped(label);
        }
        text.plain(solution.runRoute ? ", exact cost " + solution.runRoute->cost.text()
                                     : ", not a route of the network");
        text.plain(network.run->reachable ? "; the run's minimum cost in single precision: " +
                                                costText(network.run->minimumCost)
                                          : "; the run found no route");
    }
    return lines;
}

struct Layout {
    double radius = NODE_RADIUS;
    // rx[s][j]: the half width of each node, the radius for a circle.
    std::vector<std::vector<double>> rx;
    std::vector<double> columnX;
    // The centre of node 1 of each stage; the stages stand centred on the tallest.
    std::vector<double> topY;
    double pitch = MIN_NODE_PITCH;
    // Halfway down the tallest stage, where an empty stage says so.
    double middleY = 0;
    double headerBottom = 0;
    double width = 0;
    double height = 0;
    // numbers[s][j]: the node of the whole network that node j of a sub-network drawn alone
    // stands for, so that ids name the same node in every view; none when the whole is drawn.
    const std::vector<std::vector<std::size_t>>* numbers = nullptr;

    double nodeY(std::size_t s, std::size_t j) const {
        return topY[s] + static_cast<double>(j) * pitch;
    }
    std::size_t number(std::size_t s, std::size_t j) const {
        return numbers != nullptr ? (*numbers)[s][j] : j;
    }
};

std::string stageHeading(std::size_t s) {
    return "Stage " + std::to_string(s + 1);
}

constexpr char EMPTY_STAGE_TEXT[] = "no nodes";

// How far from a column's centre its own drawing reaches on either side: the nodes, their f*,
// the stage heading.
double halfWidth(const ExactNetwork& network, const ExactSolution& solution, const Layout& layout,
                 std::size_t s) {
    // Bold text a little wider.
    double half = 1.1 * emWidth(stageHeading(s)) * STAGE_SIZE / 2;
    for (const double rx : layout.rx[s]) {
        half = std::max(half, rx);
    }
    if (network.stages[s].empty()) {
        half = std::max(half, emWidth(EMPTY_STAGE_TEXT) * LABEL_SIZE / 2);
    }
    for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
        half = std::max(half, emWidth(valueText(solution, s, j)) * VALUE_SIZE / 2 + 2);
    }
    return half;
}

// A cost at 1/(n+1) of the way along a gap into n nodes stands at a height that no other branch
// of the gap gives ((n*j + k) differ), at least pitch/(n+1) >= COST_SLOT from the next one; the
// gap is wide enough that the widest cost there clears what is drawn around either column.
Layout layOut(const ExactNetwork& network, const ExactSolution& solution,
              const std::vector<std::vector<Line>>& pairs, double headerBottom) {
    Layout layout;
    layout.radius = nodeRadius(network);
    for (const auto& stage : network.stages) {
        std::vector<double>& widths = layout.rx.emplace_back();
        for (const ExactNode& node : stage) {
            widths.push_back(nodeHalfWidth(node, layout.radius));
        }
    }
    layout.headerBottom = headerBottom;
    std::size_t tallest = 0;
    for (const auto& stage : network.stages) {
        tallest = std::max(tallest, stage.size());
    }
    layout.pitch = std::max({MIN_NODE_PITCH, 2 * layout.radius + VALUE_ROW_HEIGHT + 4,
                             COST_SLOT * static_cast<double>(tallest + 1)});
    const double top = headerBottom + STAGE_ROW_HEIGHT + VALUE_ROW_HEIGHT + layout.radius;
    layout.middleY =
        top + static_cast<double>(std::max<std::size_t>(tallest, 1) - 1) * layout.pitch / 2;
    std::vector<double> halves;
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        halves.push_back(halfWidth(network, solution, layout, s));
    }
    double x = MARGIN;
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        if (s == 0) {
            x += halves[0];
        } else {
            double widest = 0;
            for (const Line& line : pairs[s - 1]) {
                if (line.labelled) {
                    widest = std::max(widest, emWidth(line.cost->text()) * COST_SIZE);
                }
            }
            const double shift = std::max(halves[s - 1], halves[s]) + COST_PADDING + widest / 2;
            const auto targets =
                static_cast<double>(std::max<std::size_t>(network.stages[s].size(), 1));
            x += std::max(MIN_STAGE_GAP, shift * (targets + 1));
        }
        layout.columnX.push_back(x);
        const double spare = static_cast<double>(tallest - network.stages[s].size());
        layout.topY.push_back(top + spare * layout.pitch / 2);
    }
    layout.width = network.stages.empty() ? MARGIN : x + halves.back() + MARGIN;
    if (network.stages.empty()) {
        layout.height = headerBottom + MARGIN;
    } else if (tallest == 0) {
        layout.height = top + MARGIN;
    } else {
        layout.height =
            top + static_cast<double>(tallest - 1) * layout.pitch + layout.radius + MARGIN;
    }
    return layout;
}

const char* colourOf(const Line& line) {
    switch (line.kind) {
        case Kind::Report:
            return REPORT_COLOUR;
        case Kind::Route:
            return ROUTE_COLOUR;
        case Kind::Plain:
            break;
    }
    return line.dense ? DENSE_COLOUR : BRANCH_COLOUR;
}

std::string branchId(char prefix, const Layout& layout, const Branch& branch) {
    const auto [s, j, k] = branch;
    return prefix + std::to_string(s + 1) + "-" + std::to_string(layout.number(s, j) + 1) + "-" +
           std::to_string(layout.number(s + 1, k) + 1);
}

void addLine(std::string& out, const Layout& layout, const Line& line) {
    static constexpr const char* CLASSES[] = {"branch", "route", "route report"};
    const auto [s, j, k] = line.branch;
    const double strokeWidth = line.kind != Kind::Plain ? 4 : line.dense ? 0.6 : 1;
    out += "<line id=\"" + branchId('b', layout, line.branch) + "\" class=\"" +
           CLASSES[static_cast<int>(line.kind)] + "\" x1=\"" + number(layout.columnX[s]) +
           "\" y1=\"" + number(layout.nodeY(s, j)) + "\" x2=\"" + number(layout.columnX[s + 1]) +
           "\" y2=\"" + number(layout.nodeY(s + 1, k)) + "\" stroke=\"" + colourOf(line) +
           "\" stroke-width=\"" + number(strokeWidth) + "\"/>\n";
}

void addCost(std::string& out, const Layout& layout, std::size_t targets, const Line& line) {
    const auto [s, j, k] = line.branch;
    const double along = 1 / static_cast<double>(targets + 1);
    const double x = layout.columnX[s] + along * (layout.columnX[s + 1] - layout.columnX[s]);
    const double y = layout.nodeY(s, j) + along * (layout.nodeY(s + 1, k) - layout.nodeY(s, j));
    const std::string text = line.cost->text();
    const double width = emWidth(text) * COST_SIZE + 2;
    out += "<rect x=\"" + number(x - width / 2) + "\" y=\"" + number(y - 6) + "\" width=\"" +
           number(width) + "\" height=\"12\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
    out += "<text id=\"" + branchId('c', layout, line.branch) + "\" class=\"cost\" x=\"" +
           number(x) + "\" y=\"" + number(y + 3.5) + "\" font-size=\"" + number(COST_SIZE) +
           "\" text-anchor=\"middle\">" + text + "</text>\n";
}

void addBranches(std::string& out, const Layout& layout, const ExactNetwork& network,
                 const std::vector<std::vector<Line>>& pairs) {
    // Plain branches first, the routes over them, the report's route on top, the costs over all.
    for (const Kind kind : {Kind::Plain, Kind::Route, Kind::Report}) {
        for (const auto& lines : pairs) {
            for (const Line& line : lines) {
                if (line.kind == kind) {
                    addLine(out, layout, line);
                }
            }
        }
    }
    for (std::size_t s = 0; s < pairs.size(); ++s) {
        for (const Line& line : pairs[s]) {
            if (line.labelled) {
                addCost(out, layout, network.stages[s + 1].size(), line);
            }
        }
    }
}

void addNodes(std::string& out, const Layout& layout, const ExactNetwork& network,
              const ExactSolution& solution) {
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        const std::string x = number(layout.columnX[s]);
        out += "<text class=\"stage\" x=\"" + x + "\" y=\"" +
               number(layout.headerBottom + STAGE_SIZE + 2) + "\" font-size=\"" +
               number(STAGE_SIZE) + "\" font-weight=\"bold\" text-anchor=\"middle\">" +
               stageHeading(s) + "</text>\n";
        if (network.stages[s].empty()) {
            out += "<text class=\"empty\" x=\"" + x + "\" y=\"" +
                   number(layout.middleY + CAP_HEIGHT * LABEL_SIZE / 2) + "\" font-size=\"" +
                   number(LABEL_SIZE) + "\" font-style=\"italic\" fill=\"#666666\" " +
                   "text-anchor=\"middle\">" + EMPTY_STAGE_TEXT + "</text>\n";
        }
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            const std::string id =
                std::to_string(s + 1) + "-" + std::to_string(layout.number(s, j) + 1);
            const double y = layout.nodeY(s, j);
            const bool grey = shaded(solution, s, j);
            const double rx = layout.rx[s][j];
            const bool circle = rx == layout.radius;
            out += std::string(circle ? "<circle" : "<ellipse") + " id=\"n" + id +
                   "\" class=\"node\" cx=\"" + x + "\" cy=\"" + number(y) +
                   (circle ? "\" r=\"" + number(rx)
                           : "\" rx=\"" + number(rx) + "\" ry=\"" + number(layout.radius)) +
                   "\" fill=\"" + (grey ? SHADE_COLOUR : "#ffffff") +
                   "\" stroke=\"#222222\" stroke-width=\"1.5\"" +
                   (grey ? " stroke-dasharray=\"4,3\"" : "") + "/>\n";
            out += "<text class=\"label\" x=\"" + x + "\" y=\"" +
                   number(y + CAP_HEIGHT * LABEL_SIZE / 2) + "\" font-size=\"" +
                   number(LABEL_SIZE) + "\" text-anchor=\"middle\">" +
                   xmlText(network.stages[s][j].label) + "</text>\n";
            const std::string value = valueText(solution, s, j);
            if (value.empty()) {
                continue;
            }
            const double width = emWidth(value) * VALUE_SIZE + 4;
            const double baseline = y - layout.radius - 4;
            out += "<rect x=\"" + number(layout.columnX[s] - width / 2) + "\" y=\"" +
                   number(baseline - VALUE_SIZE) + "\" width=\"" + number(width) + "\" height=\"" +
                   number(VALUE_SIZE + 3) + "\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
            out += "<text id=\"v" + id + "\" class=\"value\" x=\"" + x + "\" y=\"" +
                   number(baseline) + "\" font-size=\"" + number(VALUE_SIZE) +
                   "\" font-style=\"italic\" fill=\"" + VALUE_COLOUR +
                   "\" text-anchor=\"middle\">" + value + "</text>\n";
        }
    }
}

// What the colours, the dashed circles and the numbers over the nodes mean, for those the
// picture shows; `width` grows to the end of the line.
std::string keyLine(const ExactNetwork& network, const ExactSolution& solution,
                    const std::vector<std::vector<Line>>& pairs, double y, double& width) {
    std::string out;
    double x = MARGIN;
    auto item = [&](const std::string& sample, const std::string& text) {
        out += sample + "<text class=\"key\" x=\"" + number(x + KEY_SAMPLE_WIDTH + 6) + "\" y=\"" +
               number(y + 4) + "\" font-size=\"" + number(KEY_SIZE) + "\">" + text + "</text>\n";
        x += KEY_SAMPLE_WIDTH + 6 + emWidth(text) * KEY_SIZE + 18;
    };
    auto line = [&](const char* colour) {
        return "<line class=\"key\" x1=\"" + number(x) + "\" y1=\"" + number(y) + "\" x2=\"" +
               number(x + KEY_SAMPLE_WIDTH) + "\" y2=\"" + number(y) + "\" stroke=\"" + colour +
               "\" stroke-width=\"4\"/>";
    };
    bool routes = false;
    bool report = false;
    for (const auto& lines : pairs) {
        for (const Line& each : lines) {
            routes = routes || each.kind == Kind::Route;
            report = report || each.kind == Kind::Report;
        }
    }
    const bool maximum = solution.goal == Goal::Maximum;
    const std::string kind = solution.routesWanted != 0 ? "listed route"
                             : maximum                  ? "most costly route"
                                                        : "least-cost route";
    if (routes) {
        item(line(ROUTE_COLOUR), kind);
    }
    if (report) {
        item(line(REPORT_COLOUR), solution.runRouteListed ? "the report's route, a " + kind
                                                          : std::string("the report's route"));
    }
    bool anyShaded = false;
    bool anyValue = false;
    for (std::size_t s = 0; s < network.stages.size(); ++s) {
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            anyShaded = anyShaded || shaded(solution, s, j);
            anyValue = anyValue || !valueText(solution, s, j).empty();
        }
    }
    if (anyShaded) {
        item("<circle class=\"key\" cx=\"" + number(x + KEY_SAMPLE_WIDTH / 2) + "\" cy=\"" +
                 number(y) + "\" r=\"6\" fill=\"" + SHADE_COLOUR + "\" stroke=\"#222222\" " +
                 "stroke-dasharray=\"2,2\"/>",
             "no route to the destination");
    }
    if (anyValue) {
        item("<text class=\"key\" x=\"" + number(x + KEY_SAMPLE_WIDTH / 2) + "\" y=\"" +
                 number(y + 4) + "\" font-size=\"" + number(VALUE_SIZE) +
                 "\" font-style=\"italic\" fill=\"" + VALUE_COLOUR +
                 "\" text-anchor=\"middle\">f*</text>",
             maximum ? "over a node: its greatest cost to the destination"
                     : "over a node: its least cost to the destination");
    }
    width = std::max(width, x + MARGIN);
    return out;
}

// At most this many stages, and nodes in each, are drawn whole; a larger network is drawn as
// the sub-network of its listed routes.
constexpr std::size_t WHOLE_STAGES = 12;
constexpr std::size_t WHOLE_NODES = 12;

bool drawnWhole(const ExactNetwork& network) {
    if (network.stages.size() > WHOLE_STAGES) {
        return false;
    }
    return std::all_of(
        network.stages.begin(), network.stages.end(),
        [](const std::vector<ExactNode>& stage) { return stage.size() <= WHOLE_NODES; });
}

// The sub-network of the listed routes (and the report's): their nodes, in the
// order of the whole, and the branches between them, with the recursion's values carried over.
struct Subnetwork {
    ExactNetwork network;
    ExactSolution solution;
    // numbers[s][j]: node j of stage s in the whole network.
    std::vector<std::vector<std::size_t>> numbers;
};

constexpr std::size_t NOT_DRAWN = static_cast<std::size_t>(-1);

ExactRoute subnetworkRoute(const ExactRoute& route,
                           const std::vector<std::vector<std::size_t>>& at) {
    ExactRoute drawn = route;
    for (std::size_t s = 0; s < drawn.nodes.size(); ++s) {
        drawn.nodes[s] = at[s][drawn.nodes[s]];
    }
    return drawn;
}

Subnetwork routeSubnetwork(const ExactNetwork& network, const ExactSolution& solution) {
    Subnetwork sub;
    sub.network.title = network.title;
    sub.network.labelsAreNumbers = network.labelsAreNumbers;
    sub.network.fromBranchList = network.fromBranchList;
    sub.network.run = network.run;
    sub.solution.goal = solution.goal;
    sub.solution.routesWanted = solution.routesWanted;
    sub.solution.emptyStage = solution.emptyStage;
    sub.solution.routeCount = solution.routeCount;
    sub.solution.lastCostCount = solution.lastCostCount;
    sub.solution.lastCostCountComplete = solution.lastCostCountComplete;
    sub.solution.runRouteListed = solution.runRouteListed;
    std::vector<const ExactRoute*> routes;
    if (hasRoute(solution)) {
        for (const ExactRoute& route : solution.routes) {
            routes.push_back(&route);
        }
        if (solution.runRoute) {
            routes.push_back(&*solution.runRoute);
        }
    }
    if (routes.empty()) {
        // Nothing to draw: no stage at all rather than empty ones that would look like a fault.
        return sub;
    }
    const std::size_t stageCount = network.stages.size();
    // at[s][j]: the place of node j of stage s in the sub-network, NOT_DRAWN when it is left out.
    std::vector<std::vector<std::size_t>> at(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        at[s].assign(network.stages[s].size(), NOT_DRAWN);
    }
    for (const ExactRoute* route : routes) {
        for (std::size_t s = 0; s < route->nodes.size(); ++s) {
            at[s][route->nodes[s]] = 0;
        }
    }
    sub.numbers.resize(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        for (std::size_t j = 0; j < at[s].size(); ++j) {
            if (at[s][j] != NOT_DRAWN) {
                at[s][j] = sub.numbers[s].size();
                sub.numbers[s].push_back(j);
            }
        }
    }
    sub.network.stages.resize(stageCount);
    sub.solution.nodes.resize(stageCount);
    for (std::size_t s = 0; s < stageCount; ++s) {
        for (const std::size_t j : sub.numbers[s]) {
            const ExactNode& whole = network.stages[s][j];
            const ExactNodeValue& wholeValue = solution.nodes[s][j];
            ExactNode& node = sub.network.stages[s].emplace_back();
            ExactNodeValue& value = sub.solution.nodes[s].emplace_back();
            node.label = whole.label;
            value.value = wholeValue.value;
            if (s + 1 == stageCount) {
                continue;
            }
            for (std::size_t b = 0; b < whole.branches.size(); ++b) {
                const std::size_t to = at[s + 1][whole.branches[b].to];
                if (to != NOT_DRAWN) {
                    node.branches.push_back({to, whole.branches[b].cost});
                    value.cells.push_back(wholeValue.cells[b]);
                }
            }
            for (const std::size_t k : wholeValue.bestNext) {
                if (at[s + 1][k] != NOT_DRAWN) {
                    value.bestNext.push_back(at[s + 1][k]);
                }
            }
        }
    }
    for (const ExactRoute& route : solution.routes) {
        sub.solution.routes.push_back(subnetworkRoute(route, at));
    }
    if (solution.runRoute) {
        sub.solution.runRoute = subnetworkRoute(*solution.runRoute, at);
    }
    return sub;
}

std::size_t nodeCount(const ExactNetwork& network) {
    std::size_t count = 0;
    for (const auto& stage : network.stages) {
        count += stage.size();
    }
    return count;
}

// The header's word for a sub-network drawn alone.
std::string subnetworkLine(const ExactNetwork& network, const ExactSolution& solution,
                           const Subnetwork& sub) {
    const std::string of = std::to_string(nodeCount(sub.network)) + " of " +
                           std::to_string(nodeCount(network)) + " nodes";
    if (sub.network.stages.empty()) {
        return "Too large to draw whole (" + std::to_string(nodeCount(network)) + " nodes in " +
               std::to_string(network.stages.size()) + " stages), and no route to draw";
    }
    if (solution.routesWanted != 0) {
        return "The listed routes only: " + of;
    }
    const std::string kind = solution.goal == Goal::Maximum ? "most costly" : "least-cost";
    if (BigUnsigned(solution.routes.size()) < solution.routeCount) {
        return "The first " + std::to_string(solution.routes.size()) + " " + kind +
               " routes only: " + of;
    }
    return "The " + kind + " routes only: " + of;
}

std::string picture(const ExactNetwork& network, const ExactSolution& solution,
                    const std::vector<HeaderLine>& summary,
                    const std::vector<std::vector<std::size_t>>* numbers) {
    const std::vector<std::vector<Line>> pairs = branchLines(network, solution);
    Text title;
    title.escaped(network.title);

    double width = 2 * MARGIN + title.width(TITLE_SIZE);
    std::string header = "<text class=\"title\" x=\"" + number(MARGIN) + "\" y=\"" +
                         number(MARGIN + TITLE_SIZE) + "\" font-size=\"" + number(TITLE_SIZE) +
                         "\" font-weight=\"bold\">" + title.xml + "</text>\n";
    double y = MARGIN + TITLE_SIZE;
    for (const HeaderLine& line : summary) {
        y += SUMMARY_STEP;
        width = std::max(width, 2 * MARGIN + line.text.width(line.size));
        header += std::string("<text class=\"") + line.kind + "\" x=\"" + number(MARGIN) +
                  "\" y=\"" + number(y) + "\" font-size=\"" + number(line.size) + "\">" +
                  line.text.xml + "</text>\n";
    }
    y += KEY_STEP;
    const std::string key = keyLine(network, solution, pairs, y - 4, width);
    if (key.empty()) {
        y -= KEY_STEP - SUMMARY_STEP;
    }
    Layout layout = layOut(network, solution, pairs, y + HEADER_BOTTOM);
    layout.numbers = numbers;
    width = std::max(width, layout.width);

    // The document's title as a window or a tab shows it: the problem's title and the best cost.
    std::string documentTitle = title.xml;
    if (!summary.empty()) {
        documentTitle += (documentTitle.empty() ? "" : ": ") + summary.front().text.xml;
    }
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        number(width) + "\" height=\"" + number(layout.height) + "\" viewBox=\"0 0 " +
        number(width) + " " + number(layout.height) + "\" font-family=\"sans-serif\">\n<title>" +
        documentTitle + "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
        header + key;
    addBranches(out, layout, network, pairs);
    addNodes(out, layout, network, solution);
    return out + "</svg>\n";
}

}  // namespace

std::string svgView(const ExactNetwork& network, const ExactSolution& solution) {
    std::vector<HeaderLine> summary = summaryLines(network, solution);
    if (drawnWhole(network)) {
        return picture(network, solution, summary, nullptr);
    }
    const Subnetwork sub = routeSubnetwork(network, solution);
    summary.push_back({"summary", SUMMARY_SIZE, {}});
    summary.back().text.plain(subnetworkLine(network, solution, sub));
    return picture(sub.network, sub.solution, summary, &sub.numbers);
}

}  // namespace wayp
