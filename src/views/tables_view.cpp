#include "views/tables_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/number_parser.h"
#include "views/escaping.h"
#include "views/view_text.h"

// The CSV form, one record a line, its first field saying what the record holds:
//   title,<title>
//   empty stage,<n>                     (then nothing more)
//   stage,s,<x labels...>,f*(s),x*(s)   the head of the decision table of a stage, then its rows:
//   <n>,<s>,<c(s,x) + f*(x) or empty...>,<f*(s) or ->,<x*(s) labels apart by blanks, or ->
// or, for a branch list or a stage pair too wide for a table, the table node by node:
//   stage,s,x,c(s,x),f*(x),c(s,x) + f*(x),best   the head, then a record for each branch:
//   <n>,<s>,<x>,<c(s,x)>,<f*(x) or ->,<c(s,x) + f*(x) or empty>,<"x*" when x is a best next node>
//   f*(s),<n>,<s>,<f*(s) or ->          after the branches of each node
//   no route                            (when the origin has none; then nothing more)
//   route count,<number of best routes> (every best route wanted) or
//   routes wanted,<K>
//   route,<rank>,<exact cost>,<one label per stage...>,<"report" for the report's route or empty>
//   more routes,<how many best routes are not listed>
//   last cost count,<routes listed at the last cost>,<"exact" or "at least">   (with K)
//   report route,<exact cost, empty when its labels make no route>,<labels...>
//   run minimum cost,<the run's single-precision figure>
//   minimum cost,<exact> or maximum cost,<exact>
// Ranks are shared by equal costs (1, 1, 3). Every field goes through csvField.

namespace wayp {
namespace {

constexpr std::string_view REPORT_MARK = "<- the report's route";
constexpr std::string_view NONE_TEXT = "-";
constexpr std::string_view INDENT = "  ";
constexpr std::string_view GAP = "  ";

// A table before its format: plain cells, escaped as they are written.
struct Table {
    std::vector<std::string> headings;
    std::vector<bool> rightAligned;
    std::vector<std::vector<std::string>> rows;
    // LaTeX's columns, when they are not an l or r for each.
    std::string latexColumns;

    void addColumn(std::string heading, bool right) {
        headings.push_back(std::move(heading));
        rightAligned.push_back(right);
    }
};

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += parts[i];
    }
    return text;
}

// The decision table of stage s (from 0), toward stage s + 1.
Table decisionTable(const ExactNetwork& network, const ExactSolution& solution, std::size_t s,
                    std::string_view separator) {
    const std::vector<ExactNode>& next = network.stages[s + 1];
    Table table;
    table.addColumn("s", network.labelsAreNumbers);
    for (const ExactNode& x : next) {
        table.addColumn(x.label, true);
    }
    table.addColumn("f*(s)", true);
    table.addColumn("x*(s)", false);
    for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
        const ExactNode& node = network.stages[s][j];
        const ExactNodeValue& value = solution.nodes[s][j];
        std::vector<std::string> row{node.label};
        row.resize(1 + next.size());
        for (std::size_t b = 0; b < node.branches.size(); ++b) {
            if (value.cells[b]) {
                row[1 + node.branches[b].to] = value.cells[b]->text();
            }
        }
        row.emplace_back(value.value ? value.value->text() : std::string(NONE_TEXT));
        std::vector<std::string> best;
        for (const std::size_t k : value.bestNext) {
            best.push_back(next[k].label);
        }
        row.emplace_back(best.empty() ? std::string(NONE_TEXT) : joined(best, separator));
        table.rows.push_back(std::move(row));
    }
    return table;
}

// More next nodes than this, or a branch list, and a stage's decision table lists each node's
// branches instead of a column for every next node: its size then grows with the branches, not
// with the pairs of nodes.
constexpr std::size_t WIDE_TABLE = 12;

bool listsBranches(const ExactNetwork& network, std::size_t s) {
    return network.fromBranchList || network.stages[s + 1].size() > WIDE_TABLE;
}

std::string valueText(const std::optional<Decimal>& value) {
    return value ? value->text() : std::string(NONE_TEXT);
}

// The decision table of stage s (from 0) node by node: a row for each branch, the node with
// f*(s) and x*(s) on its first row; a node without branches gets a row of its own.
Table branchTable(const ExactNetwork& network, const ExactSolution& solution, std::size_t s,
                  std::string_view separator) {
    const std::vector<ExactNode>& next = network.stages[s + 1];
    const std::vector<ExactNodeValue>& onward = solution.nodes[s + 1];
    Table table;
    table.addColumn("s", network.labelsAreNumbers);
    table.addColumn("x", network.labelsAreNumbers);
    table.addColumn("c(s,x)", true);
    table.addColumn("f*(x)", true);
    table.addColumn("c(s,x) + f*(x)", true);
    table.addColumn("f*(s)", true);
    table.addColumn("x*(s)", false);
    // Names may hold blanks: apart by commas, numbers as the tables of a data file show them.
    const std::string_view apart = network.labelsAreNumbers ? separator : ", ";
    for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
        const ExactNode& node = network.stages[s][j];
        const ExactNodeValue& value = solution.nodes[s][j];
        std::string best;
        for (const std::size_t k : value.bestNext) {
            if (!best.empty()) {
                best += apart;
            }
            best += next[k].label;
        }
        if (best.empty()) {
            best = NONE_TEXT;
        }
        if (node.branches.empty()) {
            table.rows.push_back({node.label, "", "", "", "", valueText(value.value), best});
            continue;
        }
        for (std::size_t b = 0; b < node.branches.size(); ++b) {
            const ExactBranch& branch = node.branches[b];
            const bool first = b == 0;
            table.rows.push_back({first ? node.label : std::string(), next[branch.to].label,
                                  branch.cost.text(), valueText(onward[branch.to].value),
                                  value.cells[b] ? value.cells[b]->text() : std::string(),
                                  first ? valueText(value.value) : std::string(),
                                  first ? best : std::string()});
        }
    }
    return table;
}

// Ranks in order of cost, equal costs sharing one: 1, 1, 3.
std::vector<std::string> rankTexts(const std::vector<ExactRoute>& routes) {
    std::vector<std::string> ranks;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        const bool tied = r > 0 && routes[r].cost == routes[r - 1].cost;
        ranks.push_back(tied ? ranks.back() : std::to_string(r + 1));
    }
    return ranks;
}

std::vector<std::string> routeLabels(const ExactNetwork& network, const ExactRoute& route) {
    std::vector<std::string> labels;
    for (std::size_t s = 0; s < route.nodes.size(); ++s) {
        labels.push_back(network.stages[s][route.nodes[s]].label);
    }
    return labels;
}

// Whether the run's figure, as the report writes it, is another value than the exact one.
bool differsInValue(float runCost, const Decimal& exact) {
    NumberScanner scanner;
    scanner.take(costText(runCost));
    return scanner.exactValue() != exact;
}

// The facts below the tables, in words, shared by every format.
struct RouteFacts {
    bool maximum = false;
    const ExactNodeValue* origin = nullptr;
    std::vector<std::string> ranks;
    // The report's route, not among the listed ones, is shown apart.
    bool reportApart = false;
    // The run's figure is shown: beside the report's route, or where it differs in value.
    bool runFigure = false;
};

RouteFacts routeFacts(const ExactNetwork& network, const ExactSolution& solution) {
    RouteFacts facts;
    facts.maximum = solution.goal == Goal::Maximum;
    facts.origin = &solution.nodes[0][0];
    facts.ranks = rankTexts(solution.routes);
    facts.reportApart = network.run && !solution.runRouteListed;
    facts.runFigure =
        facts.reportApart || (network.run && !facts.maximum &&
                              differsInValue(network.run->minimumCost, *facts.origin->value));
    return facts;
}

std::string wantedHeading(const ExactSolution& solution, bool maximum) {
    const std::size_t wanted = solution.routesWanted;
    const std::string kind = maximum ? "most costly" : "cheapest";
    std::string text = wanted == 1 ? "The " + kind + " route"
                                   : "The " + std::to_string(wanted) + " " + kind + " routes";
    if (solution.routesCut) {
        text += ": the first " + std::to_string(solution.routes.size()) +
                " listed, as routes of so many stages fill memory";
    } else if (solution.routes.size() < wanted) {
        text += ": the network has only " + std::to_string(solution.routes.size());
    }
    return text;
}

std::string lastCostLine(const ExactSolution& solution) {
    return "The last cost, " + solution.routes.back().cost.text() + ", is shared by " +
           (solution.lastCostCountComplete ? "" : "at least ") +
           std::to_string(solution.lastCostCount) + " routes";
}

// ---- Text, Markdown and LaTeX ----

// Characters, not bytes, for the width of a column.
std::size_t displayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Cells in columns of the given widths, two blanks apart; nothing after the last text.
std::string alignedLine(const std::vector<std::string>& cells,
                        const std::vector<std::size_t>& widths, const std::vector<bool>& right) {
    std::string line(INDENT);
    std::size_t end = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            line += GAP;
        }
        const std::size_t width = displayWidth(cells[i]);
        const std::size_t pad = widths[i] > width ? widths[i] - width : 0;
        if (right[i]) {
            line.append(pad, ' ');
        }
        line += cells[i];
        if (!cells[i].empty()) {
            end = line.size();
        }
        if (!right[i]) {
            line.append(pad, ' ');
        }
    }
    line.resize(end);
    return line;
}

// The code points of UTF-8 text (the escaped text is valid UTF-8).
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// How LaTeX prints a character beyond Latin-1, which its UTF-8 input may know no glyph for:
// the code page 437 glyphs of a title as symbols or their nearest ASCII, any other as its code.
std::string latexGlyph(char32_t point) {
    struct Glyph {
        char32_t point;
        const char* text;
    };
    static constexpr Glyph GLYPHS[] = {
        {0x0192, "\\textit{f}"},
        {0x0393, "$\\Gamma$"},
        {0x0398, "$\\Theta$"},
        {0x03A3, "$\\Sigma$"},
        {0x03A6, "$\\Phi$"},
        {0x03A9, "$\\Omega$"},
        {0x03B1, "$\\alpha$"},
        {0x03B4, "$\\delta$"},
        {0x03B5, "$\\varepsilon$"},
        {0x03C0, "$\\pi$"},
        {0x03C3, "$\\sigma$"},
        {0x03C4, "$\\tau$"},
        {0x03C6, "$\\varphi$"},
        {0x207F, "$^n$"},
        {0x20A7, "Pts"},
        {0x2192, "$\\rightarrow$"},
        {0x2219, "$\\bullet$"},
        {0x221A, "$\\surd$"},
        {0x221E, "$\\infty$"},
        {0x2229, "$\\cap$"},
        {0x2248, "$\\approx$"},
        {0x2261, "$\\equiv$"},
        {0x2264, "$\\leq$"},
        {0x2265, "$\\geq$"},
        {0x2310, "$\\neg$"},
        {0x2320, "$\\int$"},
        {0x2321, "$\\int$"},
        {0x2500, "-"},
        {0x2502, "|"},
        {0x2550, "="},
        {0x2551, "|"},
        {0x25A0, "\\rule{1ex}{1ex}"},
    };
    for (const Glyph& glyph : GLYPHS) {
        if (glyph.point == point) {
            return glyph.text;
        }
    }
    if (point >= 0x2500 && point < 0x2580) {
        return "+";
    }
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(point));
    return std::string("\\texttt{[U+") + code + "]}";
}

// A declaration for each character beyond Latin-1 in the body, so that the document compiles
// whatever glyphs a title holds; engines that read Unicode themselves skip them.
std::string unicodeDeclarations(std::string_view body) {
    std::vector<char32_t> points = codePoints(body);
    // Only those beyond Latin-1 matter; a long body is mostly ASCII.
    points.erase(
        std::remove_if(points.begin(), points.end(), [](char32_t point) { return point <= 0xFF; }),
        points.end());
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::string text;
    for (const char32_t point : points) {
        if (point > 0xFF) {
            char code[16];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(point));
            text +=
                std::string("\\DeclareUnicodeCharacter{") + code + "}{" + latexGlyph(point) + "}\n";
        }
    }
    return text.empty() ? text : "\\ifdefined\\DeclareUnicodeCharacter\n" + text + "\\fi\n";
}

class Document {
  public:
    explicit Document(TableFormat format) : format_(format) {}

    std::string escaped(std::string_view text) const {
        switch (format_) {
            case TableFormat::Markdown:
                return markdownText(text);
            case TableFormat::Latex:
                return latexText(text);
            case TableFormat::Text:
            case TableFormat::Csv:
                break;
        }
        return plainText(text);
    }

    bool isText() const { return format_ == TableFormat::Text; }

    void title(std::string_view text) {
        if (text.empty()) {
            return;
        }
        switch (format_) {
            case TableFormat::Markdown:
                out_ += "# " + escaped(text) + "\n\n";
                break;
            case TableFormat::Latex:
                out_ += "\\begin{center}\n\\Large " + escaped(text) + "\n\\end{center}\n\n";
                break;
            case TableFormat::Text:
            case TableFormat::Csv:
                out_ += escaped(text) + "\n\n";
                break;
        }
    }

    void heading(const std::string& text) {
        switch (format_) {
            case TableFormat::Markdown:
                out_ += "### " + text + "\n\n";
                break;
            case TableFormat::Latex:
                out_ += "\\section*{" + text + "}\n\n";
                break;
            case TableFormat::Text:
            case TableFormat::Csv:
                out_ += text + "\n";
                break;
        }
    }

    // A table with its headings; LaTeX sets a long one across pages.
    void table(const Table& table, bool longTable) {
        std::vector<std::string> headings;
        for (const std::string& heading : table.headings) {
            headings.push_back(escaped(heading));
        }
        std::vector<std::vector<std::string>> rows;
        for (const std::vector<std::string>& row : table.rows) {
            std::vector<std::string>& cells = rows.emplace_back();
            for (const std::string& cell : row) {
                cells.push_back(escaped(cell));
            }
        }
        switch (format_) {
            case TableFormat::Markdown:
                markdownTable(headings, rows, table.rightAligned);
                break;
            case TableFormat::Latex:
                latexTable(headings, rows, table.rightAligned, table.latexColumns, longTable);
                break;
            case TableFormat::Text:
            case TableFormat::Csv:
                textTable(headings, rows, table.rightAligned);
                break;
        }
    }

    // A sentence, already escaped: a line of text, a paragraph elsewhere.
    void line(const std::string& text) { out_ += text + (isText() ? "\n" : "\n\n"); }
    // Text alone needs a blank line between parts; the other formats have paragraphs.
    void blankLine() {
        if (isText()) {
            out_ += "\n";
        }
    }
    // Plain text added as it is, for the text format's own lines.
    void raw(const std::string& text) { out_ += text; }

    std::string finish() {
        while (out_.size() >= 2 && out_[out_.size() - 1] == '\n' && out_[out_.size() - 2] == '\n') {
            out_.pop_back();
        }
        if (format_ == TableFormat::Latex) {
            return "\\documentclass{article}\n"
                   "\\usepackage[T1]{fontenc}\n"
                   "\\usepackage{longtable}\n" +
                   unicodeDeclarations(out_) + "\\begin{document}\n\n" + out_ +
                   "\n\\end{document}\n";
        }
        return std::move(out_);
    }

  private:
    void textTable(const std::vector<std::string>& headings,
                   const std::vector<std::vector<std::string>>& rows,
                   const std::vector<bool>& right) {
        std::vector<std::size_t> widths;
        for (const std::string& heading : headings) {
            widths.push_back(displayWidth(heading));
        }
        for (const std::vector<std::string>& row : rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                widths[c] = std::max(widths[c], displayWidth(row[c]));
            }
        }
        std::vector<std::string> rule;
        for (const std::size_t width : widths) {
            rule.emplace_back(width, '-');
        }
        out_ += alignedLine(headings, widths, right) + "\n";
        out_ += alignedLine(rule, widths, right) + "\n";
        for (const std::vector<std::string>& row : rows) {
            out_ += alignedLine(row, widths, right) + "\n";
        }
        out_ += "\n";
    }

    void markdownTable(const std::vector<std::string>& headings,
                       const std::vector<std::vector<std::string>>& rows,
                       const std::vector<bool>& right) {
        auto addRow = [this](const std::vector<std::string>& cells) {
            out_ += "|";
            for (const std::string& cell : cells) {
                out_ += " " + cell + " |";
            }
            out_ += "\n";
        };
        addRow(headings);
        out_ += "|";
        for (const bool r : right) {
            out_ += r ? "---:|" : "---|";
        }
        out_ += "\n";
        for (const std::vector<std::string>& row : rows) {
            addRow(row);
        }
        out_ += "\n";
    }

    void latexTable(const std::vector<std::string>& headings,
                    const std::vector<std::vector<std::string>>& rows,
                    const std::vector<bool>& right, const std::string& layout, bool longTable) {
        const std::string environment = longTable ? "longtable" : "tabular";
        std::string columns = layout.empty() ? "|" : layout;
        for (std::size_t c = 0; layout.empty() && c < right.size(); ++c) {
            columns += right[c] ? "r|" : "l|";
        }
        out_ += "\\begin{" + environment + "}{" + columns + "}\n\\hline\n";
        out_ += joined(headings, " & ") + " \\\\\n\\hline\n";
        if (longTable) {
            out_ += "\\endhead\n";
        }
        for (const std::vector<std::string>& row : rows) {
            out_ += joined(row, " & ") + " \\\\\n";
        }
        out_ += "\\hline\n\\end{" + environment + "}\n\n";
    }

    TableFormat format_;
    std::string out_;
};

// The text format's routes: each stage's labels in a column as wide as its widest label, with
// the rank and the cost in front when K routes are wanted.
void textRoutes(Document& document, const ExactNetwork& network, const ExactSolution& solution,
                const RouteFacts& facts) {
    const bool ranked = solution.routesWanted > 0;
    std::vector<std::size_t> widths;
    std::vector<bool> right;
    if (ranked) {
        std::size_t rankWidth = 4;
        std::size_t costWidth = 4;
        for (std::size_t r = 0; r < solution.routes.size(); ++r) {
            rankWidth = std::max(rankWidth, facts.ranks[r].size());
            costWidth = std::max(costWidth, solution.routes[r].cost.text().size());
        }
        widths = {rankWidth, costWidth};
        right = {true, true};
        document.raw(
            alignedLine({"rank", "cost", "route"}, {rankWidth, costWidth, 0}, {true, true, false}) +
            "\n");
    }
    for (const std::vector<ExactNode>& stage : network.stages) {
        std::size_t width = 0;
        for (const ExactNode& node : stage) {
            width = std::max(width, displayWidth(document.escaped(node.label)));
        }
        widths.push_back(width);
        right.push_back(network.labelsAreNumbers);
    }
    widths.push_back(0);
    right.push_back(false);
    for (std::size_t r = 0; r < solution.routes.size(); ++r) {
        const ExactRoute& route = solution.routes[r];
        std::vector<std::string> cells;
        if (ranked) {
            cells = {facts.ranks[r], route.cost.text()};
        }
        for (const std::string& label : routeLabels(network, route)) {
            cells.push_back(document.escaped(label));
        }
        cells.emplace_back(route.isRunRoute ? REPORT_MARK : "");
        document.raw(alignedLine(cells, widths, right) + "\n");
    }
}

// More stages than this, and a route is one cell of labels in a row instead of a column for
// each stage, which no page or screen would hold.
constexpr std::size_t LONG_ROUTE = 12;

// The other formats' routes: a table with a column for each stage (or one for the whole route
// when there are many stages), and one for the mark when the report's route is among them.
Table routeTable(const ExactNetwork& network, const ExactSolution& solution,
                 const RouteFacts& facts) {
    const bool ranked = solution.routesWanted > 0;
    const bool marked = solution.runRouteListed;
    Table table;
    if (ranked) {
        table.addColumn("Rank", true);
        table.addColumn("Cost", true);
    }
    const bool longRoutes = network.stages.size() > LONG_ROUTE;
    if (longRoutes) {
        table.addColumn("Route", false);
        // The route wraps within the page's width.
        table.latexColumns =
            std::string(ranked ? "|r|r|" : "|") + "p{0.7\\linewidth}|" + (marked ? "l|" : "");
    } else {
        for (std::size_t s = 0; s < network.stages.size(); ++s) {
            table.addColumn("Stage " + std::to_string(s + 1), network.labelsAreNumbers);
        }
    }
    if (marked) {
        table.addColumn("", false);
    }
    for (std::size_t r = 0; r < solution.routes.size(); ++r) {
        const ExactRoute& route = solution.routes[r];
        std::vector<std::string>& row = table.rows.emplace_back();
        if (ranked) {
            row = {facts.ranks[r], route.cost.text()};
        }
        std::vector<std::string> labels = routeLabels(network, route);
        if (longRoutes) {
            row.push_back(joined(labels, " \u2192 "));
        } else {
            row.insert(row.end(), labels.begin(), labels.end());
        }
        if (marked) {
            row.emplace_back(route.isRunRoute ? REPORT_MARK : "");
        }
    }
    return table;
}

std::string documentView(const ExactNetwork& network, const ExactSolution& solution,
                         TableFormat format) {
    Document document(format);
    document.title(network.title);
    if (solution.emptyStage) {
        document.line("stage " + std::to_string(*solution.emptyStage + 1) +
                      " has no nodes: there is no route");
        return document.finish();
    }
    const std::string_view separator = document.isText() ? " " : ", ";
    for (std::size_t s = network.stages.size() - 1; s-- > 0;) {
        document.heading("Stage " + std::to_string(s + 1));
        if (listsBranches(network, s)) {
            document.table(branchTable(network, solution, s, separator), true);
        } else {
            document.table(decisionTable(network, solution, s, separator), false);
        }
    }
    if (!solution.nodes[0][0].value) {
        document.line("No route leads from the origin to the destination");
        return document.finish();
    }
    const RouteFacts facts = routeFacts(network, solution);
    if (solution.routesWanted == 0) {
        document.line(std::string(facts.maximum ? "Most costly" : "Least-cost") +
                      " routes: " + solution.routeCount.text());
    } else {
        document.line(wantedHeading(solution, facts.maximum));
    }
    if (document.isText()) {
        textRoutes(document, network, solution, facts);
    } else {
        document.table(routeTable(network, solution, facts), true);
    }
    BigUnsigned unlisted = solution.routeCount;
    if (solution.routesWanted == 0 && unlisted > BigUnsigned(solution.routes.size())) {
        unlisted -= BigUnsigned(solution.routes.size());
        document.line(std::string(document.isText() ? INDENT : "") + "... and " + unlisted.text() +
                      " more");
    }
    if (solution.routesWanted > 0 && solution.lastCostCount > 1) {
        document.line(lastCostLine(solution));
    }
    const std::string runFigure = network.run
                                      ? "run's minimum cost in single precision: " +
                                            document.escaped(costText(network.run->minimumCost))
                                      : std::string();
    if (facts.reportApart) {
        std::vector<std::string> labels;
        for (const std::string& label : network.run->labels) {
            labels.push_back(document.escaped(label));
        }
        document.line("The report's route is not one of them: " + joined(labels, " ") +
                      (solution.runRoute ? ", exact cost " + solution.runRoute->cost.text()
                                         : ", not a route of the network") +
                      "; the " + runFigure);
    }
    document.blankLine();
    document.line(std::string(facts.maximum ? "Maximum" : "Minimum") +
                  " cost: " + facts.origin->value->text());
    if (facts.runFigure && !facts.reportApart) {
        document.line("The " + runFigure);
    }
    return document.finish();
}

// ---- CSV ----

void csvRecord(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += csvField(fields[i]);
    }
    out += '\n';
}

// The decision table of stage s node by node: a record for each branch, each label a field of
// its own, then f*(s).
void csvBranches(std::string& out, const ExactNetwork& network, const ExactSolution& solution,
                 std::size_t s) {
    const std::vector<ExactNode>& next = network.stages[s + 1];
    const std::vector<ExactNodeValue>& onward = solution.nodes[s + 1];
    const std::string stage = std::to_string(s + 1);
    csvRecord(out, {"stage", "s", "x", "c(s,x)", "f*(x)", "c(s,x) + f*(x)", "best"});
    for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
        const ExactNode& node = network.stages[s][j];
        const ExactNodeValue& value = solution.nodes[s][j];
        std::size_t best = 0;
        for (std::size_t b = 0; b < node.branches.size(); ++b) {
            const ExactBranch& branch = node.branches[b];
            // bestNext is ascending, as the branches are.
            const bool isBest = best < value.bestNext.size() && value.bestNext[best] == branch.to;
            best += isBest ? 1 : 0;
            csvRecord(
                out, {stage, node.label, next[branch.to].label, branch.cost.text(),
                      valueText(onward[branch.to].value),
                      value.cells[b] ? value.cells[b]->text() : std::string(), isBest ? "x*" : ""});
        }
        csvRecord(out, {"f*(s)", stage, node.label, valueText(value.value)});
    }
}

std::string csvView(const ExactNetwork& network, const ExactSolution& solution) {
    std::string out;
    csvRecord(out, {"title", network.title});
    if (solution.emptyStage) {
        csvRecord(out, {"empty stage", std::to_string(*solution.emptyStage + 1)});
        return out;
    }
    for (std::size_t s = network.stages.size() - 1; s-- > 0;) {
        if (listsBranches(network, s)) {
            csvBranches(out, network, solution, s);
            continue;
        }
        const Table table = decisionTable(network, solution, s, " ");
        std::vector<std::string> head{"stage"};
        head.insert(head.end(), table.headings.begin(), table.headings.end());
        csvRecord(out, head);
        for (const std::vector<std::string>& row : table.rows) {
            std::vector<std::string> record{std::to_string(s + 1)};
            record.insert(record.end(), row.begin(), row.end());
            csvRecord(out, record);
        }
    }
    if (!solution.nodes[0][0].value) {
        csvRecord(out, {"no route"});
        return out;
    }
    const RouteFacts facts = routeFacts(network, solution);
    if (solution.routesWanted == 0) {
        csvRecord(out, {"route count", solution.routeCount.text()});
    } else {
        csvRecord(out, {"routes wanted", std::to_string(solution.routesWanted)});
    }
    for (std::size_t r = 0; r < solution.routes.size(); ++r) {
        const ExactRoute& route = solution.routes[r];
        std::vector<std::string> record{"route", facts.ranks[r], route.cost.text()};
        for (const std::string& label : routeLabels(network, route)) {
            record.push_back(label);
        }
        record.emplace_back(route.isRunRoute ? "report" : "");
        csvRecord(out, record);
    }
    BigUnsigned unlisted = solution.routeCount;
    if (solution.routesWanted == 0 && unlisted > BigUnsigned(solution.routes.size())) {
        unlisted -= BigUnsigned(solution.routes.size());
        csvRecord(out, {"more routes", unlisted.text()});
    }
    if (solution.routesWanted > 0) {
        csvRecord(out, {"last cost count", std::to_string(solution.lastCostCount),
                        solution.lastCostCountComplete ? "exact" : "at least"});
    }
    if (facts.reportApart) {
        std::vector<std::string> record{
            "report route", solution.runRoute ? solution.runRoute->cost.text() : std::string()};
        record.insert(record.end(), network.run->labels.begin(), network.run->labels.end());
        csvRecord(out, record);
    }
    if (facts.runFigure) {
        csvRecord(out, {"run minimum cost", costText(network.run->minimumCost)});
    }
    csvRecord(out, {facts.maximum ? "maximum cost" : "minimum cost", facts.origin->value->text()});
    return out;
}

}  // namespace

std::string tablesView(const ExactNetwork& network, const ExactSolution& solution,
                       TableFormat format) {
    if (format == TableFormat::Csv) {
        return csvView(network, solution);
    }
    return documentView(network, solution, format);
}

}  // namespace wayp
