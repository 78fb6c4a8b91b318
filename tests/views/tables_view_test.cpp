/*
 * Checks how solved stage networks are rendered as text, Markdown, LaTeX and CSV. Builders turn
 * label and cost tables into an ExactNetwork, view() solves it and renders it, and the tests
 * compare the result with literal output or take it apart again with small parsers for lines, CSV
 * records and table cells. For the decision tables a recursive enumeration of routes supplies the
 * expected cells without using the solver. Costs are written as integer tenths, so 15 stands for
 * 1.5 and the expected sums are exact decimals. The later tests turn to networks marked as branch
 * lists and to stage pairs too wide for a column per next node, where a table has a row for each
 * branch.
 */
#include "views/tables_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace wayp {
namespace {

// A rendering linear in the branches takes milliseconds; this bound catches one that grows
// with their square, also in a build that checks every access and runs many times slower.
#ifdef NDEBUG
constexpr auto RENDER_BOUND = std::chrono::seconds(1);
#else
constexpr auto RENDER_BOUND = std::chrono::seconds(5);
#endif

// Lies far outside the costs used here, so that zero and negative costs such as -30 remain
// ordinary branches and do not read as missing ones.
constexpr int NO_BRANCH = INT_MIN;

// Splits the value into sign and magnitude with exponent -1, so no binary fraction comes into it:
// -15 becomes negative, 15, -1, which is -1.5.
Decimal tenths(std::int64_t value) {
    const bool negative = value < 0;
    // Negating after the cast to unsigned is defined even for the lowest 64-bit value, whose
    // positive counterpart does not fit the signed type.
    const auto magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return Decimal::fromParts(negative, magnitude, -1);
}

// labels[s][j] of node j + 1 of stage s + 1; costs[s][j][k] in tenths from it to node k + 1 of
// the next stage, NO_BRANCH for none.
ExactNetwork networkOf(const std::vector<std::vector<std::string>>& labels,
                       const std::vector<std::vector<std::vector<int>>>& costs,
                       bool labelsAreNumbers = true) {
    ExactNetwork network;
    network.title = "Tables";
    network.labelsAreNumbers = labelsAreNumbers;
    for (std::size_t s = 0; s < labels.size(); ++s) {
        std::vector<ExactNode>& stage = network.stages.emplace_back();
        for (std::size_t j = 0; j < labels[s].size(); ++j) {
            ExactNode& node = stage.emplace_back();
            node.label = labels[s][j];
            // costs may hold fewer stages than labels; the stages beyond it, normally the last
            // one, get nodes without branches. Within a stage that costs does cover, there must be
            // a row for each node, even if the row is empty.
            if (s < costs.size()) {
                for (std::size_t k = 0; k < costs[s][j].size(); ++k) {
                    if (costs[s][j][k] != NO_BRANCH) {
                        // The branch keeps the index k from 0, not a label, so a target is a
                        // position in the next stage. Branches are added in ascending k, which the
                        // expected tables and route lists follow.
                        node.branches.push_back({k, tenths(costs[s][j][k])});
                    }
                }
            }
        }
    }
    return network;
}

// Attaches the result of a separate single-precision run, whose route and figure the view compares
// with the exact solution. A network without this call, such as branchList(), is rendered without
// any mark for the report's route.
void setRun(ExactNetwork& network, std::vector<std::string> labels, float minimumCost) {
    network.run = RunResult{std::move(labels), minimumCost, true};
}

// The textbook's example: 1 | 2 3 4 | 5 6 | 7, least cost 8 by 1 3 5 7, 1 4 5 7 and 1 4 6 7;
// the other three routes cost 10.
ExactNetwork example() {
    // The cost rows are grouped by stage, then by node: {70, 40} belongs to node 2 and gives 7 to
    // node 5 and 4 to node 6. Route 1 3 5 7 thus costs 4 + 3 + 1 = 8, and 1 2 5 7 costs 2 + 7 + 1
    // = 10.
    ExactNetwork network =
        networkOf({{"1"}, {"2", "3", "4"}, {"5", "6"}, {"7"}},
                  {{{20, 40, 30}}, {{70, 40}, {30, 20}, {40, 10}}, {{10}, {40}}});
    setRun(network, {"1", "3", "5", "7"}, 8.0f);
    return network;
}

// Solves anew on each call, so changes to the network between two calls show up in the second.
// With routesWanted at 0 the view counts and lists the routes tied for the best; a positive number
// asks for a ranked list of that many best routes.
std::string view(const ExactNetwork& network, TableFormat format = TableFormat::Text,
                 Goal goal = Goal::Minimum, std::size_t routesWanted = 0) {
    return tablesView(network, solveExact(network, goal, routesWanted), format);
}

// Splits at LF without the LF itself. Blank lines inside the text are kept as empty strings, while
// a final LF adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further LF, end is npos and the length is larger than what is left; substr
        // cuts it at the end of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 records with LF ends; a malformed field fails the test.
Rows parseCsv(const std::string& text) {
    Rows records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // Remembers that the current field had quotes after they have closed. It tells "" from a field
    // not yet begun, and lets the parser reject both a second opening quote and text after the
    // closing one.
    bool wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, so the second is skipped. This
            // test has to come before the one for a closing quote: the field "a""b" reads as a"b
            // and stays open between its halves.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Commas and line ends inside quotes land here as plain text and end neither the
                // field nor the record.
                field += c;
            }
        } else if (c == '"') {
            // The checks in this function are EXPECT and not ASSERT because a fatal assertion
            // returns without a value, which a function returning Rows cannot do. Parsing goes on
            // after a failure.
            EXPECT_TRUE(field.empty() && !wasQuoted) << "a quote inside a field at " << i;
            quoted = wasQuoted = true;
        } else if (c == ',' || c == '\n') {
            record.push_back(field);
            field.clear();
            wasQuoted = false;
            // A line end closes the last field as a comma does, and then the record. Even a blank
            // line therefore yields a record of one empty field, so callers can read record[0].
            if (c == '\n') {
                records.push_back(record);
                record.clear();
            }
        } else {
            EXPECT_FALSE(wasQuoted) << "text after a closing quote at " << i;
            field += c;
        }
    }
    EXPECT_FALSE(quoted);
    // Both are emptied at each LF, so anything left over means the text stopped in the middle of a
    // record.
    EXPECT_TRUE(record.empty() && field.empty()) << "no line end after the last record";
    return records;
}

// The text table of a stage, cut into cells where its rule line has dashes; every character
// between the columns must be a blank, and a right-aligned cell must end at its column's end.
Rows textStageTable(const std::string& text, std::size_t stage) {
    const std::vector<std::string> lines = linesOf(text);
    const auto at = std::find(lines.begin(), lines.end(), "Stage " + std::to_string(stage));
    EXPECT_NE(at, lines.end()) << text;
    // The heading, the column heads and the rule line must all exist before at + 2 is read. The
    // expectation above does not stop the function, hence the explicit return, and the caller's
    // comparison then fails on the empty result.
    if (at == lines.end() || lines.end() - at < 3) {
        return {};
    }
    const std::string& rule = *(at + 2);
    // Start and one-past-end position of each run of dashes. The rule "  -  --  -----" gives
    // (2,3), (5,7) and (9,14). Positions are bytes, which match the columns shown as long as the
    // labels are ASCII.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < rule.size(); ++i) {
        if (rule[i] == '-' && (i == 0 || rule[i - 1] == ' ')) {
            spans.emplace_back(
                i, rule.find(' ', i) == std::string::npos ? rule.size() : rule.find(' ', i));
        }
    }
    Rows rows;
    // Starts at the column heads, so they become row 0 just as in expectedTable(), and runs to the
    // blank line that ends the table. The rule line itself is skipped below.
    for (auto line = at + 1; line != lines.end() && !line->empty(); ++line) {
        EXPECT_NE(line->back(), ' ') << *line;
        if (line == at + 2) {
            continue;
        }
        // Lines carry no trailing blanks, as checked above, so a row whose last cells are empty is
        // shorter than the rule. Padding it lets each column be cut at its full width.
        std::string padded = *line;
        padded.resize(std::max(padded.size(), rule.size()), ' ');
        std::vector<std::string>& cells = rows.emplace_back();
        std::size_t from = 0;
        for (std::size_t c = 0; c < spans.size(); ++c) {
            const auto [start, end] = spans[c];
            // Looks at the gap from the end of the previous column to the start of this one; for
            // the first column that gap is the indentation. A value wider than its column would
            // spill into it and fail here.
            EXPECT_EQ(padded.substr(from, start - from).find_first_not_of(' '), std::string::npos)
                << "text between columns: " << *line;
            std::string cell = padded.substr(start, end - start);
            // The last column holds the best next nodes and is aligned to the left, so the check
            // leaves it out. Blank cells are left out too, since a missing branch has nothing to
            // align.
            const bool right = c + 1 < spans.size();
            if (right && cell.find_first_not_of(' ') != std::string::npos) {
                EXPECT_NE(cell.back(), ' ') << "not right-aligned: " << *line;
            }
            // For a blank cell find_last_not_of returns npos, and npos + 1 wraps to 0, so the
            // whole cell is erased. The next statement then has to handle the empty string.
            cell.erase(cell.find_last_not_of(' ') + 1);
            cell.erase(0, cell.find_first_not_of(' ') == std::string::npos
                              ? cell.size()
                              : cell.find_first_not_of(' '));
            cells.push_back(cell);
            from = end;
        }
        // Text past the last column would not be in any cell cut above, so the length of the line
        // is checked on its own.
        EXPECT_LE(line->size(), spans.back().second) << *line;
    }
    return rows;
}

// ---- A brute force over every route, for the decision tables ----

void routeCosts(const ExactNetwork& network, std::size_t s, std::size_t j, const Decimal& sum,
                std::vector<Decimal>& costs) {
    // Only the first node of the last stage counts as the destination. A route that ends in
    // another node there adds no cost, so such nodes count as dead ends.
    if (s + 1 == network.stages.size()) {
        if (j == 0) {
            costs.push_back(sum);
        }
        return;
    }
    for (const ExactBranch& branch : network.stages[s][j].branches) {
        // The sum is passed on by reference to a new value for each branch, so sibling branches do
        // not see each other's costs. The number of calls grows with the product of the stage
        // widths, which limits this to small networks.
        routeCosts(network, s + 1, branch.to, sum + branch.cost, costs);
    }
}

// Gives the best cost over the routes from this node to the destination, or nothing if there are
// none. For the destination itself the enumeration yields the single cost 0, which makes the last
// decision table the plain branch costs.
std::optional<Decimal> bestFrom(const ExactNetwork& network, std::size_t s, std::size_t j,
                                Goal goal) {
    std::vector<Decimal> costs;
    routeCosts(network, s, j, Decimal(), costs);
    if (costs.empty()) {
        return std::nullopt;
    }
    return goal == Goal::Minimum ? *std::min_element(costs.begin(), costs.end())
                                 : *std::max_element(costs.begin(), costs.end());
}

// Header and rows of the decision table of stage s (from 0), as the text shows them.
Rows expectedTable(const ExactNetwork& network, std::size_t s, Goal goal) {
    // Reads the stage after s, so s must not be the last one.
    const std::vector<ExactNode>& next = network.stages[s + 1];
    Rows rows{{"s"}};
    for (const ExactNode& x : next) {
        rows[0].push_back(x.label);
    }
    rows[0].insert(rows[0].end(), {"f*(s)", "x*(s)"});
    for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
        std::vector<std::string> row{network.stages[s][j].label};
        // One slot for each next node, empty at first. A slot stays empty both when the branch is
        // missing and when its target has no way on, and the table shows a blank in either case.
        std::vector<std::optional<Decimal>> cells(next.size());
        for (const ExactBranch& branch : network.stages[s][j].branches) {
            if (const auto onward = bestFrom(network, s + 1, branch.to, goal)) {
                // A cell is the branch cost plus the best cost onward. From node 2 of the example
                // to node 5 that is 7 + 1 = 8, and to node 6 it is 4 + 4 = 8, so both become best
                // next nodes.
                cells[branch.to] = branch.cost + *onward;
            }
        }
        const std::optional<Decimal> best = bestFrom(network, s, j, goal);
        std::string bestNext;
        for (std::size_t k = 0; k < next.size(); ++k) {
            row.push_back(cells[k] ? cells[k]->text() : "");
            // Exact decimals make this equality a true test for ties. A filled cell means that the
            // node has a route on, so best holds a value whenever it is read here.
            if (cells[k] && *cells[k] == *best) {
                bestNext += (bestNext.empty() ? "" : " ") + next[k].label;
            }
        }
        // A node with no route on shows a dash for both its cost and its best next node, unlike
        // the blanks of its single cells.
        row.push_back(best ? best->text() : "-");
        row.push_back(best ? bestNext : "-");
        rows.push_back(row);
    }
    return rows;
}

// Builds two to five stages of one to four nodes. The first and last stage may also have several
// nodes, which exercises table rows besides the origin and final nodes that are not the
// destination.
ExactNetwork randomNetwork(std::mt19937& random) {
    const std::vector<std::string> labelPool = {"-32768", "1", "42", "7", "100", "-5", "32767"};
    const int stageCount = std::uniform_int_distribution<int>(2, 5)(random);
    std::vector<std::vector<std::string>> labels;
    std::vector<std::vector<std::vector<int>>> costs;
    for (int s = 0; s < stageCount; ++s) {
        std::vector<std::string> pool = labelPool;
        // Shuffling the pool and cutting it short draws labels without repeats, so no two nodes of
        // a stage share a name. The pool mixes widths and signs to strain the column alignment.
        std::shuffle(pool.begin(), pool.end(), random);
        pool.resize(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 4)(random)));
        labels.push_back(pool);
    }
    for (int s = 0; s + 1 < stageCount; ++s) {
        std::vector<std::vector<int>>& stage = costs.emplace_back();
        for (std::size_t j = 0; j < labels[s].size(); ++j) {
            std::vector<int>& row = stage.emplace_back();
            for (std::size_t k = 0; k < labels[s + 1].size(); ++k) {
                // Few distinct halves, so that ties are common; a fifth of the branches missing.
                const bool missing = std::uniform_int_distribution<int>(0, 4)(random) == 0;
                // The draw from -3 to 6 times 5 tenths gives costs from -1.5 to 3 in steps of a
                // half, zero included.
                row.push_back(missing ? NO_BRANCH
                                      : 5 * std::uniform_int_distribution<int>(-3, 6)(random));
            }
        }
    }
    return networkOf(labels, costs);
}

// Compares the text and the CSV of each random network with the same expected rows, for both
// goals. The fixed seed repeats the same networks on one standard library; the distributions and
// shuffle may draw others on another.
TEST(TablesView, DecisionTablesMatchEveryRouteEnumerated) {
    std::mt19937 random(20240611);
    for (int n = 0; n < 40; ++n) {
        const ExactNetwork network = randomNetwork(random);
        for (const Goal goal : {Goal::Minimum, Goal::Maximum}) {
            const std::string text = view(network, TableFormat::Text, goal);
            const Rows csv = parseCsv(view(network, TableFormat::Csv, goal));
            for (std::size_t s = 0; s + 1 < network.stages.size(); ++s) {
                SCOPED_TRACE("network " + std::to_string(n) + ", stage " + std::to_string(s + 1));
                const Rows expected = expectedTable(network, s, goal);
                EXPECT_EQ(textStageTable(text, s + 1), expected) << text;
                Rows fromCsv;
                for (std::size_t r = 0; r < csv.size(); ++r) {
                    // Finds the head record of the wanted stage. The head does not carry the stage
                    // number, so the record after it is looked at, whose first field does.
                    if (csv[r][0] == "stage" && r + 1 < csv.size() &&
                        csv[r + 1][0] == std::to_string(s + 1)) {
                        // Drops the first field, "stage" or the number, so that the remaining
                        // fields line up with the text table's columns.
                        fromCsv.emplace_back(csv[r].begin() + 1, csv[r].end());
                        for (++r; r < csv.size() && csv[r][0] == std::to_string(s + 1); ++r) {
                            fromCsv.emplace_back(csv[r].begin() + 1, csv[r].end());
                        }
                        break;
                    }
                }
                EXPECT_EQ(fromCsv, expected);
            }
        }
    }
}

// Pins the whole output, with the stages from last to first as the recursion solves them. In stage
// 1 the cells are 2 + 8 = 10, 4 + 4 = 8 and 3 + 5 = 8, so nodes 3 and 4 tie and each of their best
// continuations is listed as a route.
TEST(TablesView, TheExampleInAlignedColumns) {
    EXPECT_EQ(view(example()),
              "Tables\n"
              "\n"
              "Stage 3\n"
              "  s  7  f*(s)  x*(s)\n"
              "  -  -  -----  -----\n"
              "  5  1      1  7\n"
              "  6  4      4  7\n"
              "\n"
              "Stage 2\n"
              "  s  5  6  f*(s)  x*(s)\n"
              "  -  -  -  -----  -----\n"
              "  2  8  8      8  5 6\n"
              "  3  4  6      4  5\n"
              "  4  5  5      5  5 6\n"
              "\n"
              "Stage 1\n"
              "  s   2  3  4  f*(s)  x*(s)\n"
              "  -  --  -  -  -----  -----\n"
              "  1  10  8  8      8  3 4\n"
              "\n"
              "Least-cost routes: 3\n"
              "  1  3  5  7  <- the report's route\n"
              "  1  4  5  7\n"
              "  1  4  6  7\n"
              "\n"
              "Minimum cost: 8\n");
}

TEST(TablesView, ColumnsKeepAlignedWhenLabelsDifferInWidth) {
    // The last stage's second node leads nowhere: its column stays blank.
    ExactNetwork network =
        networkOf({{"1"}, {"-32768", "1"}, {"1", "2"}}, {{{5, 92}}, {{10, 0}, {-30, 0}}});
    setRun(network, {"1", "-32768", "1"}, 1.5f);
    // A column is as wide as its widest entry, be it the head or a cell. The column of node 1 in
    // stage 1 is three wide because of 6.2, which is 9.2 + (-3), and that of -32768 takes its
    // width from the label.
    EXPECT_EQ(view(network),
              "Tables\n"
              "\n"
              "Stage 2\n"
              "       s   1  2  f*(s)  x*(s)\n"
              "  ------  --  -  -----  -----\n"
              "  -32768   1         1  1\n"
              "       1  -3        -3  1\n"
              "\n"
              "Stage 1\n"
              "  s  -32768    1  f*(s)  x*(s)\n"
              "  -  ------  ---  -----  ------\n"
              "  1     1.5  6.2    1.5  -32768\n"
              "\n"
              "Least-cost routes: 1\n"
              "  1  -32768  1  <- the report's route\n"
              "\n"
              "Minimum cost: 1.5\n");
}

// Cells of a Markdown table row: the pipes not escaped with a backslash, less one.
std::size_t markdownCells(const std::string& line) {
    std::size_t pipes = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The comparison adds 0 or 1. A row such as "| a\|b | c |" has three bare pipes and so two
        // cells; at least one bare pipe is needed, since the result is unsigned.
        pipes += line[i] == '|' && (i == 0 || line[i - 1] != '\\');
    }
    return pipes - 1;
}

// Labels that need escaping in every format.
ExactNetwork awkwardNetwork() {
    // Has the shape and costs of example(), so the expected numbers carry over and only the labels
    // and the title differ. The pipe, ampersand, comma, percent sign and underscore each mean
    // something in one of the formats.
    ExactNetwork network =
        networkOf({{"o"}, {"a|b", "c&d", "e,f"}, {"5 %", "_6"}, {"7"}},
                  {{{20, 40, 30}}, {{70, 40}, {30, 20}, {40, 10}}, {{10}, {40}}}, false);
    network.title = "Tables, \"quoted\" & 50% | *so*";
    setRun(network, {"o", "c&d", "5 %", "7"}, 8.0f);
    return network;
}

TEST(TablesView, CsvRecordsParseBackWithTheirFields) {
    const ExactNetwork network = awkwardNetwork();
    const Rows records = parseCsv(view(network, TableFormat::Csv));
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"title", network.title}));
    const std::vector<std::string> stageHead{"stage", "s", "7", "f*(s)", "x*(s)"};
    EXPECT_EQ(records[1], stageHead);
    EXPECT_EQ(records[2], (std::vector<std::string>{"3", "5 %", "1", "1", "7"}));
    EXPECT_EQ(records[4], (std::vector<std::string>{"stage", "s", "5 %", "_6", "f*(s)", "x*(s)"}));
    EXPECT_EQ(records[5], (std::vector<std::string>{"2", "a|b", "8", "8", "8", "5 % _6"}));
    EXPECT_EQ(records[8],
              (std::vector<std::string>{"stage", "s", "a|b", "c&d", "e,f", "f*(s)", "x*(s)"}));
    EXPECT_EQ(records[9], (std::vector<std::string>{"1", "o", "10", "8", "8", "8", "c&d e,f"}));
    const std::vector<std::string> tail[] = {
        {"route count", "3"},
        {"route", "1", "8", "o", "c&d", "5 %", "7", "report"},
        {"route", "1", "8", "o", "e,f", "5 %", "7", ""},
        {"route", "1", "8", "o", "e,f", "_6", "7", ""},
        {"minimum cost", "8"},
    };
    // The ten records before the tail are the title and, for stages 3, 2 and 1, a head with two,
    // three and one node rows: 1 + 3 + 4 + 2. Checking the size first keeps the comparison below
    // within the records.
    ASSERT_EQ(records.size(), 10 + std::size(tail));
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), records.begin() + 10));
}

TEST(TablesView, MarkdownTablesKeepTheirColumnCount) {
    const std::string text = view(awkwardNetwork(), TableFormat::Markdown);
    const std::vector<std::string> lines = linesOf(text);
    // Columns of each table in order: the decision tables of stages 3, 2, 1, then the routes.
    const std::vector<std::size_t> columns = {4, 5, 6, 5};
    std::vector<std::size_t> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '|') {
            continue;
        }
        const std::size_t count = markdownCells(lines[i]);
        seen.push_back(count);
        EXPECT_EQ(markdownCells(lines[i + 1]), count);
        // The line under the column heads may consist of nothing but pipes, dashes and alignment
        // colons, or Markdown would not take the block for a table.
        EXPECT_EQ(lines[i + 1].find_first_not_of("|-:"), std::string::npos) << lines[i + 1];
        // Goes on from the separator line to the blank line that ends the table, moving the outer
        // index along so that the rows are not counted as new tables.
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            ASSERT_EQ(lines[i][0], '|') << text;
            EXPECT_EQ(markdownCells(lines[i]), count) << lines[i];
        }
    }
    EXPECT_EQ(seen, columns) << text;
    for (const char* heading : {"### Stage 3", "### Stage 2", "### Stage 1"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << text;
    }
    EXPECT_NE(text.find("\nLeast-cost routes: 3\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 17), "\nMinimum cost: 8\n");
}

// Column separators of a LaTeX row: the & not escaped with a backslash.
std::size_t latexCells(const std::string& line) {
    // Starts at 1 because separators stand between cells. "5 & R\&D" has one bare ampersand and so
    // two cells.
    std::size_t cells = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        cells += line[i] == '&' && (i == 0 || line[i - 1] != '\\');
    }
    return cells;
}

TEST(TablesView, LatexIsOneDocumentWithBalancedTables) {
    ExactNetwork network = awkwardNetwork();
    // Glyphs of code page 437 beyond Latin-1, and one beyond it, get a meaning in the preamble.
    network.title += " \u2554\u2550\u2557 \u03B1 \u65E5 \u00E9";
    const std::string text = view(network, TableFormat::Latex);
    // Only the part before the document begins is searched, because that is where the declarations
    // have to stand; the characters themselves occur in the title after it.
    const std::string preamble = text.substr(0, text.find("\\begin{document}"));
    for (const char* code : {"{2554}{+}", "{2550}{=}", "{2557}{+}", "{03B1}{$\\alpha$}",
                             "{65E5}{\\texttt{[U+65E5]}}"}) {
        EXPECT_NE(preamble.find(std::string("\n\\DeclareUnicodeCharacter") + code + "\n"),
                  std::string::npos)
            << code << "\n"
            << preamble;
    }
    // A Latin-1 letter such as this one must not get a declaration of its own, unlike the box
    // glyphs, the Greek letter and the ideograph above.
    EXPECT_EQ(preamble.find("{00E9}"), std::string::npos) << preamble;
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "\\documentclass{article}");
    EXPECT_EQ(lines.back(), "\\end{document}");
    // A stack of the environments still open. Each end must name the one opened last, and since
    // the document environment goes on it too, an empty stack at the end also proves that the
    // document was closed.
    std::vector<std::string> open;
    std::vector<std::size_t> columns;
    std::size_t sections = 0;
    for (const std::string& line : lines) {
        sections += line.rfind("\\section*{Stage ", 0) == 0;
        if (line.rfind("\\begin{", 0) == 0) {
            // The opening "\begin{" is seven characters long, so the name runs from there to the
            // first closing brace.
            const std::string name = line.substr(7, line.find('}') - 7);
            open.push_back(name);
            if (name == "tabular" || name == "longtable") {
                // Skips the closing brace and the opening one after it to reach the column format,
                // where each l or r stands for one column; the rules between them are not counted.
                const std::string format = line.substr(line.find('}') + 2);
                columns.push_back(static_cast<std::size_t>(std::count_if(
                    format.begin(), format.end(), [](char c) { return c == 'l' || c == 'r'; })));
            }
        } else if (line.rfind("\\end{", 0) == 0) {
            ASSERT_FALSE(open.empty()) << line;
            EXPECT_EQ("\\end{" + open.back() + "}", line);
            open.pop_back();
        } else if (line.size() > 2 && line.substr(line.size() - 2) == "\\\\") {
            ASSERT_FALSE(columns.empty()) << line;
            EXPECT_EQ(latexCells(line), columns.back()) << line;
        }
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(sections, 3u);
    EXPECT_EQ(columns, (std::vector<std::size_t>{4, 5, 6, 5}));
    EXPECT_NE(text.find("\\begin{document}\n"), std::string::npos);
}

// 1 | ten | ten | ten | ten | 1, every branch free: 10000 routes of cost 0.
ExactNetwork allTies() {
    std::vector<std::vector<std::string>> labels{{"1"}};
    for (int s = 0; s < 4; ++s) {
        labels.push_back({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    }
    labels.push_back({"1"});
    std::vector<std::vector<std::vector<int>>> costs;
    for (std::size_t s = 0; s + 1 < labels.size(); ++s) {
        // One row for each node of the stage, with a zero for each node of the next. Zero is a
        // real cost and not NO_BRANCH, so each node leads to the whole next stage.
        costs.emplace_back(labels[s].size(), std::vector<int>(labels[s + 1].size(), 0));
    }
    return networkOf(labels, costs);
}

// Ties at the last cost are listed beyond the number asked for. Asking for 4 gives the three
// routes of cost 8 and then all three of cost 10, six rows in all. Equal costs share a rank and
// the next rank skips past them, hence 1, 1, 1, 4, 4, 4.
TEST(TablesView, KBestRoutesWithRanksCostsAndTheLastTie) {
    EXPECT_NE(view(example(), TableFormat::Text, Goal::Minimum, 4)
                  .find("The 4 cheapest routes\n"
                        "  rank  cost  route\n"
                        "     1     8  1  3  5  7  <- the report's route\n"
                        "     1     8  1  4  5  7\n"
                        "     1     8  1  4  6  7\n"
                        "     4    10  1  2  5  7\n"
                        "     4    10  1  2  6  7\n"
                        "     4    10  1  3  6  7\n"
                        "The last cost, 10, is shared by 3 routes\n"
                        "\n"
                        "Minimum cost: 8\n"),
              std::string::npos);

    // All 10000 routes tie here, far more than are counted in this mode: the line says "at least
    // 1001", where the smaller example above has an exact number.
    const std::string many = view(allTies(), TableFormat::Text, Goal::Minimum, 1);
    EXPECT_NE(many.find("The cheapest route\n"), std::string::npos);
    EXPECT_NE(many.find("\nThe last cost, 0, is shared by at least 1001 routes\n"),
              std::string::npos);

    // Asks for seven although the example has only six routes. The list then simply ends with the
    // last route, and the count of the last cost is still marked as exact.
    const Rows csv = parseCsv(view(example(), TableFormat::Csv, Goal::Minimum, 7));
    const std::vector<std::string> tail[] = {
        {"routes wanted", "7"},
        {"route", "1", "8", "1", "3", "5", "7", "report"},
        {"route", "1", "8", "1", "4", "5", "7", ""},
        {"route", "1", "8", "1", "4", "6", "7", ""},
        {"route", "4", "10", "1", "2", "5", "7", ""},
        {"route", "4", "10", "1", "2", "6", "7", ""},
        {"route", "4", "10", "1", "3", "6", "7", ""},
        {"last cost count", "3", "exact"},
        {"minimum cost", "8"},
    };
    // The tail is compared from the end of the records, so their number must be checked first or
    // the iterator would start before the beginning.
    ASSERT_GE(csv.size(), std::size(tail));
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), csv.end() - std::size(tail)));
}

// Without a wanted number the total is exact, but only the first 1000 routes are written out. They
// run in the order of the nodes, so the last one shown is number 999 counted from 0, with middle
// stages 0 9 9 9.
TEST(TablesView, RoutesBeyondTheListAreCounted) {
    const std::string text = view(allTies());
    EXPECT_NE(text.find("\nLeast-cost routes: 10000\n"), std::string::npos);
    EXPECT_NE(text.find("\n  1  0  9  9  9  1\n  ... and 9000 more\n\nMinimum cost: 0\n"),
              std::string::npos);
}

TEST(TablesView, MaximizeSpeaksOfTheMostCostly) {
    const std::string all = view(example(), TableFormat::Text, Goal::Maximum);
    EXPECT_NE(all.find("\nMost costly routes: 3\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\nMaximum cost: 10\n"), std::string::npos) << all;
    // With the maximum as goal the costs onward change as well: node 3 now goes by 6 for 2 + 4 =
    // 6. The row therefore reads 2 + 8 = 10, 4 + 6 = 10 and 3 + 5 = 8, with nodes 2 and 3 tied.
    EXPECT_NE(all.find("  1  10  10  8     10  2 3\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("Minimum"), std::string::npos) << all;
    EXPECT_EQ(all.find("Least"), std::string::npos) << all;

    const std::string two = view(example(), TableFormat::Text, Goal::Maximum, 2);
    EXPECT_NE(two.find("\nThe 2 most costly routes\n"), std::string::npos) << two;
    EXPECT_NE(two.find("\nThe last cost, 10, is shared by 3 routes\n"), std::string::npos);
    EXPECT_EQ(parseCsv(view(example(), TableFormat::Csv, Goal::Maximum)).back(),
              (std::vector<std::string>{"maximum cost", "10"}));
}

TEST(TablesView, AnEmptyStageShowsNoRoute) {
    // Stage 3 has no nodes, so the one node of stage 2 gets an empty row of costs and nothing can
    // lead on to stage 4.
    const ExactNetwork network = networkOf({{"1"}, {"2"}, {}, {"4"}}, {{{10}}, {{}}});
    const struct {
        TableFormat format;
        std::string expected;
    } cases[] = {
        {TableFormat::Text, "Tables\n\nstage 3 has no nodes: there is no route\n"},
        {TableFormat::Markdown, "# Tables\n\nstage 3 has no nodes: there is no route\n"},
        {TableFormat::Csv, "title,Tables\nempty stage,3\n"},
    };
    // Whole outputs are compared, so besides the title and the message nothing may appear: no
    // decision table, route list or cost line.
    for (const auto& c : cases) {
        EXPECT_EQ(view(network, c.format), c.expected);
    }
    const std::string latex = view(network, TableFormat::Latex);
    EXPECT_NE(latex.find("\nstage 3 has no nodes: there is no route\n"), std::string::npos);
    EXPECT_EQ(latex.find("tabular"), std::string::npos) << latex;
    // The closing "\end{document}" has 14 characters and the line end makes 15, so this proves
    // that nothing follows the end of the document.
    EXPECT_EQ(latex.substr(latex.size() - 15), "\\end{document}\n");
}

// The origin's only branch goes to node 2, which leads nowhere, while node 3 has a route on but
// cannot be reached. The tables are still drawn, with dashes for the nodes that have no way on.
TEST(TablesView, NoRouteFromTheOriginAfterTheTables) {
    ExactNetwork network =
        networkOf({{"1"}, {"2", "3"}, {"4"}}, {{{10, NO_BRANCH}}, {{NO_BRANCH}, {5}}});
    setRun(network, {"1", "2", "4"}, 1e10f);
    const std::string text = view(network);
    EXPECT_NE(text.find("Stage 2\n"), std::string::npos);
    EXPECT_NE(text.find("  2           -  -\n  3  0.5    0.5  4\n"), std::string::npos) << text;
    // Compares everything from the last table to the end of the text, which also shows that
    // neither the route nor the cost of the attached run is mentioned when there is no exact
    // route.
    EXPECT_EQ(text.substr(text.find("Stage 1\n")),
              "Stage 1\n"
              "  s  2  3  f*(s)  x*(s)\n"
              "  -  -  -  -----  -----\n"
              "  1            -  -\n"
              "\n"
              "No route leads from the origin to the destination\n");
    EXPECT_EQ(parseCsv(view(network, TableFormat::Csv)).back(),
              (std::vector<std::string>{"no route"}));
}

TEST(TablesView, TheReportsRouteOffTheExactBestIsShownWithBothCosts) {
    // Each line is the expected end of the output. The first route costs 2 + 7 + 1 = 10, the
    // second names a node 9 that stage 3 does not have, and the third is among the best but comes
    // with a figure that differs slightly from 8.
    const struct {
        std::vector<std::string> labels;
        float minimumCost;
        std::string line;
    } cases[] = {
        // The run's sums chose a route that costs more in exact terms.
        {{"1", "2", "5", "7"},
         10.0f,
         "\nThe report's route is not one of them: 1 2 5 7, exact cost 10; the run's minimum "
         "cost in single precision: 10\n\nMinimum cost: 8\n"},
        {{"1", "2", "9", "7"},
         8.0f,
         "\nThe report's route is not one of them: 1 2 9 7, not a route of the network; the "
         "run's minimum cost in single precision: 8\n\nMinimum cost: 8\n"},
        // Listed, but the run's figure is another value.
        {{"1", "4", "6", "7"},
         8.000001f,
         "\n\nMinimum cost: 8\nThe run's minimum cost in "
         "single precision: 8.000001\n"},
    };
    for (const auto& c : cases) {
        ExactNetwork network = example();
        setRun(network, c.labels, c.minimumCost);
        const std::string text = view(network);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        // The only such character in these outputs is the one in the arrow beside the report's
        // route. Exactly one is expected when that route is listed, which is the case with 6 as
        // its third label, and none otherwise; the comparison converts to 1 or 0.
        EXPECT_EQ(std::count(text.begin(), text.end(), '<'), c.labels[2] == "6") << text;
        EXPECT_EQ(text.substr(text.size() - c.line.size()), c.line);
    }
    ExactNetwork network = example();
    setRun(network, {"1", "2", "5", "7"}, 10.0f);
    // In CSV an unlisted route gets a record of its own, and the run's figure another, both ahead
    // of the exact minimum, which remains the last record.
    const Rows csv = parseCsv(view(network, TableFormat::Csv));
    const std::vector<std::string> tail[] = {
        {"report route", "10", "1", "2", "5", "7"},
        {"run minimum cost", "10"},
        {"minimum cost", "8"},
    };
    ASSERT_GE(csv.size(), std::size(tail));
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), csv.end() - std::size(tail)));
}

TEST(TablesView, TheRunsFigureEqualInValueIsNotRepeated) {
    // 0.1 + 0.2 is 0.3 exactly; the run's single-precision sum writes as ".3", the same value.
    ExactNetwork network = networkOf({{"1"}, {"2"}, {"3"}}, {{{1}}, {{2}}});
    setRun(network, {"1", "2", "3"}, 0.1f + 0.2f);
    const std::string text = view(network);
    // Taking the text from the cost line to its end makes the test fail if a line with the run's
    // figure follows. The comparison must therefore go by value and not by the way the number is
    // written.
    EXPECT_EQ(text.substr(text.find("\nMinimum")), "\nMinimum cost: 0.3\n");
}

// ---- Branch lists and wide stage pairs: the tables node by node ----

// Start | Zürich, "a,b", say "hi" | x|y, R&D | End, named as a branch list names them: least
// cost 3 by Zürich and by a,b, both through R&D; no run.
ExactNetwork branchList() {
    ExactNetwork network =
        networkOf({{"Start"}, {"Z\u00FCrich", "a,b", "say \"hi\""}, {"x|y", "R&D"}, {"End"}},
                  {{{10, 20, 5}}, {{20, 15}, {NO_BRANCH, 5}, {30, NO_BRANCH}}, {{10}, {5}}}, false);
    // No run is attached, so neither the route list nor the tables have a report's route to mark.
    network.title = "routes.csv";
    network.fromBranchList = true;
    return network;
}

// Each branch has a row, and the node's name, best cost and best next nodes stand only on its
// first. Zürich needs two rows, 2 + 1 = 3 and 1.5 + 0.5 = 2. Tied next nodes are joined by a comma
// here, since such names may contain blanks. Widths count characters and not bytes, or the letter
// ü, two bytes in UTF-8, would shift the columns.
TEST(TablesView, ABranchListsTablesListEachNodesBranches) {
    EXPECT_EQ(view(branchList()),
              "routes.csv\n"
              "\n"
              "Stage 3\n"
              "  s    x    c(s,x)  f*(x)  c(s,x) + f*(x)  f*(s)  x*(s)\n"
              "  ---  ---  ------  -----  --------------  -----  -----\n"
              "  x|y  End       1      0               1      1  End\n"
              "  R&D  End     0.5      0             0.5    0.5  End\n"
              "\n"
              "Stage 2\n"
              "  s         x    c(s,x)  f*(x)  c(s,x) + f*(x)  f*(s)  x*(s)\n"
              "  --------  ---  ------  -----  --------------  -----  -----\n"
              "  Z\u00FCrich    x|y       2      1               3      2  R&D\n"
              "            R&D     1.5    0.5               2\n"
              "  a,b       R&D     0.5    0.5               1      1  R&D\n"
              "  say \"hi\"  x|y       3      1               4      4  x|y\n"
              "\n"
              "Stage 1\n"
              "  s      x         c(s,x)  f*(x)  c(s,x) + f*(x)  f*(s)  x*(s)\n"
              "  -----  --------  ------  -----  --------------  -----  -----------\n"
              "  Start  Z\u00FCrich         1      2               3      3  Z\u00FCrich, a,b\n"
              "         a,b            2      1               3\n"
              "         say \"hi\"     0.5      4             4.5\n"
              "\n"
              "Least-cost routes: 2\n"
              "  Start  Z\u00FCrich    R&D  End\n"
              "  Start  a,b       R&D  End\n"
              "\n"
              "Minimum cost: 3\n");
}

// Each branch record repeats its stage and node, so it can be read alone, and "x*" in the last
// field marks a best choice. After a node's branches comes a record with its best cost, which
// begins with "f*(s)" so that it is not taken for a branch.
TEST(TablesView, ABranchListsCsvHasARecordForEachBranch) {
    const Rows records = parseCsv(view(branchList(), TableFormat::Csv));
    const std::vector<std::string> head{"stage",          "s",   "x", "c(s,x)", "f*(x)",
                                        "c(s,x) + f*(x)", "best"};
    const Rows expected = {
        {"title", "routes.csv"},
        head,
        {"3", "x|y", "End", "1", "0", "1", "x*"},
        {"f*(s)", "3", "x|y", "1"},
        {"3", "R&D", "End", "0.5", "0", "0.5", "x*"},
        {"f*(s)", "3", "R&D", "0.5"},
        head,
        {"2", "Z\u00FCrich", "x|y", "2", "1", "3", ""},
        {"2", "Z\u00FCrich", "R&D", "1.5", "0.5", "2", "x*"},
        {"f*(s)", "2", "Z\u00FCrich", "2"},
        {"2", "a,b", "R&D", "0.5", "0.5", "1", "x*"},
        {"f*(s)", "2", "a,b", "1"},
        {"2", "say \"hi\"", "x|y", "3", "1", "4", "x*"},
        {"f*(s)", "2", "say \"hi\"", "4"},
        head,
        {"1", "Start", "Z\u00FCrich", "1", "2", "3", "x*"},
        {"1", "Start", "a,b", "2", "1", "3", "x*"},
        {"1", "Start", "say \"hi\"", "0.5", "4", "4.5", ""},
        {"f*(s)", "1", "Start", "3"},
        {"route count", "2"},
        {"route", "1", "3", "Start", "Z\u00FCrich", "R&D", "End", ""},
        {"route", "1", "3", "Start", "a,b", "R&D", "End", ""},
        {"minimum cost", "3"},
    };
    EXPECT_EQ(records, expected);
}

TEST(TablesView, ANodeWithoutARouteOnShowsItsBranchesWithoutCells) {
    // Node b of stage 2 leads only to d, which has no branch on: its cell stays empty.
    ExactNetwork network =
        networkOf({{"o"}, {"a", "b"}, {"c", "d"}, {"z"}},
                  {{{1, 1}}, {{1, NO_BRANCH}, {NO_BRANCH, 1}}, {{1}, {}}}, false);
    network.fromBranchList = true;
    const Rows records = parseCsv(view(network, TableFormat::Csv));
    // The branch cost 0.1 is known, but its target has no cost onward: that field shows a dash,
    // and the sum and the mark stay empty.
    EXPECT_NE(std::find(records.begin(), records.end(),
                        std::vector<std::string>{"2", "b", "d", "0.1", "-", "", ""}),
              records.end());
    EXPECT_NE(
        std::find(records.begin(), records.end(), std::vector<std::string>{"f*(s)", "2", "b", "-"}),
        records.end());
    // d is a node of its stage without branches: a row of its own, no route on.
    const std::string text = view(network);
    // The 40 blanks follow from the column widths. The name stands at position 2, and the f*(s)
    // column spans positions 39 to 43 with its dash aligned to the right at 43, which leaves 3 to
    // 42 blank.
    EXPECT_NE(text.find("\n  d" + std::string(40, ' ') + "-  -\n"), std::string::npos) << text;
}

TEST(TablesView, ABranchListsMarkdownAndLatexKeepTheirStructure) {
    const std::string markdown = view(branchList(), TableFormat::Markdown);
    const std::vector<std::string> lines = linesOf(markdown);
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '|') {
            continue;
        }
        columns.push_back(markdownCells(lines[i]));
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            EXPECT_EQ(markdownCells(lines[i]), columns.back()) << lines[i];
        }
    }
    // Seven columns for each decision table whatever the number of next nodes, and four for the
    // routes, one per stage. The fifth column of the earlier test is absent because there is no
    // report's route.
    EXPECT_EQ(columns, (std::vector<std::size_t>{7, 7, 7, 4})) << markdown;
    EXPECT_NE(markdown.find("\n| Z\u00FCrich | x\\|y | 2 | 1 | 3 | 2 | R&D |\n"), std::string::npos)
        << markdown;
    // A node's second branch leaves the name and the two result cells empty but keeps their
    // separators, or the row would lose columns.
    EXPECT_NE(markdown.find("\n|  | R&D | 1.5 | 0.5 | 2 |  |  |\n"), std::string::npos);
    EXPECT_EQ(markdown.find("report"), std::string::npos);

    const std::string latex = view(branchList(), TableFormat::Latex);
    std::vector<std::string> open;
    std::size_t longTables = 0;
    std::size_t tableColumns = 0;
    for (const std::string& line : linesOf(latex)) {
        if (line.rfind("\\begin{", 0) == 0) {
            open.push_back(line.substr(7, line.find('}') - 7));
            longTables += open.back() == "longtable";
            if (open.back() == "longtable" || open.back() == "tabular") {
                const std::string format = line.substr(line.find('}') + 2);
                // Here one number is enough, because tables follow one another: each new format
                // replaces the count for the rows after it.
                tableColumns = static_cast<std::size_t>(std::count_if(
                    format.begin(), format.end(), [](char c) { return c == 'l' || c == 'r'; }));
            }
        } else if (line.rfind("\\end{", 0) == 0) {
            ASSERT_FALSE(open.empty()) << line;
            EXPECT_EQ("\\end{" + open.back() + "}", line);
            open.pop_back();
        } else if (line.size() > 2 && line.substr(line.size() - 2) == "\\\\") {
            EXPECT_EQ(latexCells(line), tableColumns) << line;
        }
    }
    EXPECT_TRUE(open.empty());
    // Three decision tables and the routes, each across pages.
    EXPECT_EQ(longTables, 4u);
    // Each format escapes only its own special characters: the ampersand gets a backslash here and
    // the pipe does not, while in the Markdown rows above it is the other way round.
    EXPECT_NE(latex.find("\nZ\u00FCrich & x|y & 2 & 1 & 3 & 2 & R\\&D \\\\\n"), std::string::npos)
        << latex;
    EXPECT_EQ(latex.find("report"), std::string::npos);
}

TEST(TablesView, AStagePairTooWideForATableIsListedNodeByNode) {
    // 1 | 50 | 1 from a data file's numbers: stage 1 leads to 50 nodes, stage 2 to one.
    std::vector<std::string> middle;
    std::vector<int> fromOrigin;
    std::vector<std::vector<int>> toEnd;
    for (int k = 0; k < 50; ++k) {
        middle.push_back(std::to_string(k + 2));
        // Node k costs 100 - k tenths to reach and 2k tenths from there on, 100 + k in all. The
        // first middle node is thus the single best at 10, and the next one gives 9.9 + 0.2 =
        // 10.1.
        fromOrigin.push_back(100 - k);
        toEnd.push_back({2 * k});
    }
    const ExactNetwork network = networkOf({{"1"}, middle, {"99"}}, {{fromOrigin}, toEnd});
    const std::string text = view(network);
    const std::string first = text.substr(text.find("Stage 1\n"));
    // Cuts the text off just before the rule line, leaving the heading and the column heads that
    // tell this layout from the one with a column for each next node.
    EXPECT_EQ(first.substr(0, first.find("\n  -")),
              "Stage 1\n  s   x  c(s,x)  f*(x)  c(s,x) + f*(x)  f*(s)  x*(s)")
        << text;
    EXPECT_NE(first.find("\n  1   2      10      0              10     10  2\n"
                         "      3     9.9    0.2            10.1\n"),
              std::string::npos)
        << text;
    // The heading, the column heads and their rule, a row for each branch; then the routes.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 3 + 50 + 5) << text;
    // The narrow pair keeps its table of a column for each next node.
    EXPECT_NE(text.find("Stage 2\n   s   99  f*(s)  x*(s)\n"), std::string::npos) << text;
    const Rows csv = parseCsv(view(network, TableFormat::Csv));
    // Branch records have seven fields and start with the stage number. The node's own cost record
    // starts with "f*(s)" and has four, so it is not counted.
    const auto rows = std::count_if(csv.begin(), csv.end(), [](const std::vector<std::string>& r) {
        return r.size() == 7 && r[0] == "1";
    });
    EXPECT_EQ(rows, 50);
}

// Stages of `width` names, each node with branches to `fan` nodes of the next stage, between
// an origin and a destination.
ExactNetwork largeBranchList(std::size_t stages, std::size_t width, std::size_t fan) {
    ExactNetwork network;
    network.fromBranchList = true;
    // The stages are filled directly and not through networkOf(), whose table of costs would need
    // an entry for each pair of nodes although only a few are joined.
    network.stages.push_back({{"origin", {}}});
    for (std::size_t s = 1; s + 1 < stages; ++s) {
        std::vector<ExactNode>& stage = network.stages.emplace_back();
        for (std::size_t j = 0; j < width; ++j) {
            stage.push_back({"stop " + std::to_string(s) + "/" + std::to_string(j), {}});
        }
    }
    network.stages.push_back({{"destination", {}}});
    // Runs only after all stages exist, since the targets depend on how many nodes the next stage
    // has.
    for (std::size_t s = 0; s + 1 < stages; ++s) {
        const std::size_t next = network.stages[s + 1].size();
        for (std::size_t j = 0; j < network.stages[s].size(); ++j) {
            std::vector<std::size_t> targets;
            for (std::size_t f = 0; f < std::min(fan, next); ++f) {
                // Spreads the targets over the next stage by a fixed rule, so the network is the
                // same on each platform. Node 2 with a fan of 4 and 100 next nodes leads to 14,
                // 27, 40 and 53.
                targets.push_back((j * 7 + f * 13) % next);
            }
            // Taking the remainder leaves the targets out of order and may repeat one. Sorting
            // puts equal ones side by side, as unique needs, and gives branches in ascending
            // order, at most one for each pair of nodes.
            std::sort(targets.begin(), targets.end());
            targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
            for (const std::size_t k : targets) {
                network.stages[s][j].branches.push_back(
                    {k, tenths(static_cast<std::int64_t>((j * 31 + k * 17 + s) % 97))});
            }
        }
    }
    return network;
}

std::size_t branchCount(const ExactNetwork& network) {
    std::size_t count = 0;
    for (const auto& stage : network.stages) {
        for (const ExactNode& node : stage) {
            count += node.branches.size();
        }
    }
    return count;
}

TEST(TablesView, ALargeBranchListsTablesGrowWithItsBranches) {
    // About 10000 and 20000 branches: twice the branches, about twice the bytes.
    const ExactNetwork half = largeBranchList(28, 100, 4);
    const ExactNetwork whole = largeBranchList(54, 100, 4);
    ASSERT_GT(branchCount(whole), 20000u);
    // Solved before the clock starts, and passed to tablesView() directly instead of through
    // view(), so that the bound applies to the rendering alone.
    const ExactSolution solution = solveExact(whole, Goal::Minimum, 0);
    for (const TableFormat format :
         {TableFormat::Text, TableFormat::Markdown, TableFormat::Latex, TableFormat::Csv}) {
        const auto start = std::chrono::steady_clock::now();
        const std::string text = tablesView(whole, solution, format);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, RENDER_BOUND) << static_cast<int>(format);
        const double perBranch =
            static_cast<double>(text.size()) / static_cast<double>(branchCount(whole));
        EXPECT_LT(perBranch, 120) << static_cast<int>(format);
        const std::size_t halfSize = view(half, format).size();
        // The branches grow by a factor of about 2.03, so 2.2 leaves some room for fixed parts and
        // longer stage numbers. A size that grew with the square would come near 4.
        EXPECT_LT(static_cast<double>(text.size()) / static_cast<double>(halfSize), 2.2)
            << static_cast<int>(format);
    }
}

// With 30 stages a column for each would be too wide for a page, so a route is written into a
// single cell with arrows between its nodes.
TEST(TablesView, ManyStagesPutEachRouteInOneCell) {
    const ExactNetwork network = largeBranchList(30, 3, 2);
    const std::string markdown = view(network, TableFormat::Markdown);
    const std::string head = "| Route |\n|---|\n| origin \u2192 stop 1/";
    EXPECT_NE(markdown.find(head), std::string::npos) << markdown;
    const std::string latex = view(network, TableFormat::Latex);
    // The one column has a fixed width, a fraction of the line, so that a long route wraps inside
    // its cell. The arrow is not a Latin-1 character and therefore needs a declaration in the
    // preamble like the glyphs of the earlier test.
    EXPECT_NE(latex.find("\\begin{longtable}{|p{0.7\\linewidth}|}\n\\hline\nRoute \\\\\n"),
              std::string::npos)
        << latex;
    EXPECT_NE(latex.find("\\DeclareUnicodeCharacter{2192}{$\\rightarrow$}\n"), std::string::npos);
    EXPECT_NE(latex.find("origin \u2192 stop 1/"), std::string::npos);
}

}  // namespace
}  // namespace wayp
