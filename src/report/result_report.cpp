#include "report/result_report.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "numbers/free_format.h"
#include "numbers/numeric_template.h"

namespace wayp {
namespace {

constexpr std::size_t SEPARATOR_WIDTH = 80;
constexpr std::array<char, SEPARATOR_WIDTH> SEPARATOR_BYTES = [] {
    std::array<char, SEPARATOR_WIDTH> bytes{};
    bytes.fill('\xC4');  // the code page 437 horizontal line
    return bytes;
}();
constexpr std::string_view SEPARATOR_LINE(SEPARATOR_BYTES.data(), SEPARATOR_BYTES.size());
constexpr std::string_view NODE_HEADER =
    "#  of NODEs = 1     2     3     4     5     6     7     8     9";
constexpr std::string_view BRANCH_HEADER =
    "# of Branches =   1       2       3       4       5       6       7       8";
constexpr std::string_view BLANK_COST = "        ";
constexpr std::string_view ROUTE_HEADING = "THE OPTIMUM ROUTE IS : ";
constexpr std::string_view COST_HEADING = "THE MINIMUM COST  IS :  ";

constexpr NumericTemplate TITLE_TEMPLATE("StageCoach problem with ### stages ");
constexpr NumericTemplate STAGE_TEMPLATE("Stage ##  : ");
constexpr NumericTemplate LABEL_TEMPLATE(" ##   ");
constexpr NumericTemplate BRANCH_ROW_TEMPLATE("C(## ,## ,K)  =");
constexpr NumericTemplate COST_TEMPLATE("####.## ");
constexpr NumericTemplate ROUTE_TEMPLATE(" ### ");

void writeLine(TextChannel& channel, std::string_view text) {
    channel.writeItem(text);
    channel.endLine();
}

void writeHead(TextChannel& channel, float stageCount) {
    writeLine(channel, SEPARATOR_LINE);
    printTemplate(channel, TITLE_TEMPLATE, {stageCount});
    channel.endLine();
    writeLine(channel, SEPARATOR_LINE);
    writeLine(channel, NODE_HEADER);
}

void writeBranchHead(TextChannel& channel) {
    writeLine(channel, SEPARATOR_LINE);
    writeLine(channel, BRANCH_HEADER);
}

void writeRouteHeading(TextChannel& channel) {
    writeLine(channel, SEPARATOR_LINE);
    channel.writeItem(ROUTE_HEADING);
}

void writeTail(TextChannel& channel, float minimumCost) {
    channel.writeItem("");
    channel.endLine();
    channel.writeItem(COST_HEADING);
    channel.writeItem(formatFreeNumber(minimumCost));
    channel.endLine();
    writeLine(channel, SEPARATOR_LINE);
}

// The largest single-precision cost at or below NO_BRANCH_THRESHOLD. Floats from 2^23 to 2^24
// are the whole numbers, so the next one is 10^7, above the threshold: a float is above the
// threshold exactly when it is above this one, and the test needs no double.
constexpr float LARGEST_BRANCH_COST = 9999999.0F;
static_assert(static_cast<double>(LARGEST_BRANCH_COST) <= NO_BRANCH_THRESHOLD &&
              static_cast<double>(LARGEST_BRANCH_COST) + 1.0 > NO_BRANCH_THRESHOLD &&
              LARGEST_BRANCH_COST >= 8388608.0F && LARGEST_BRANCH_COST < 16777216.0F);

// The report's loops count in whole numbers and compare each count with the problem's
// single-precision counts, as the loops of the data file's reading do with single-precision
// counters: counting from 1 in steps of 1 is exact in single precision far beyond any table
// index, so the counts, their comparisons and the values shown are the same, and the count is
// the table index itself.

// The calls for both channels go to `first`, then to `second`: which one leads decides what
// each holds when a write to the result file fails part-way. A template is filled once for both.
void writeTemplateToBoth(TextChannel& first, TextChannel& second, const NumericTemplate& tmpl,
                         std::initializer_list<TemplateValue> values) {
    const TemplateText text = fillTemplate(tmpl, values);
    first.writeTemplateText(text);
    second.writeTemplateText(text);
}

// Each channel's row closes with an empty plain item and a line end.
void closeRows(TextChannel& first, TextChannel& second) {
    writeLine(first, "");
    writeLine(second, "");
}

// A row of the node table: the stage and its labels, the result file first.
void writeNodeRow(TextChannel& resultFile, TextChannel& console, const StageProblem& problem,
                  int i) {
    writeTemplateToBoth(resultFile, console, STAGE_TEMPLATE, {static_cast<float>(i)});
    for (int j = 1; static_cast<float>(j) <= problem.nodeCount[i]; ++j) {
        writeTemplateToBoth(resultFile, console, LABEL_TEMPLATE, {problem.nodeLabel[i][j]});
    }
    closeRows(resultFile, console);
}

// A row of the branch table. The costs and the row's end go to the console first, so that a
// cost the result file fails to take is already shown. A cost too large to be a branch shows as
// blanks: a plain item, which the fit rule may move.
void writeBranchRow(TextChannel& resultFile, TextChannel& console, const StageProblem& problem,
                    int i, int j, int branches) {
    writeTemplateToBoth(resultFile, console, BRANCH_ROW_TEMPLATE,
                        {static_cast<float>(i), static_cast<float>(j)});
    const float* const costs = problem.branchCost[i][j];
    for (int k = 1; k <= branches; ++k) {
        if (costs[k] > LARGEST_BRANCH_COST) {
            console.writeItem(BLANK_COST);
            resultFile.writeItem(BLANK_COST);
        } else {
            writeTemplateToBoth(console, resultFile, COST_TEMPLATE, {costs[k]});
        }
    }
    closeRows(console, resultFile);
}

}  // namespace

void writeReport(const StageProblem& problem, const StageSolution& solution,
                 TextChannel& resultFile, TextChannel& console) {
    const float stages = problem.stageCount;
    writeHead(resultFile, stages);
    writeHead(console, stages);

    for (int i = 1; static_cast<float>(i) <= stages; ++i) {
        writeNodeRow(resultFile, console, problem, i);
    }

    writeBranchHead(resultFile);
    writeBranchHead(console);
    for (int i = 1; static_cast<float>(i) <= stages - 1; ++i) {
        const int branches = lastCounter(problem.nodeCount[i + 1]);
        for (int j = 1; static_cast<float>(j) <= problem.nodeCount[i]; ++j) {
            writeBranchRow(resultFile, console, problem, i, j, branches);
        }
    }

    // The route and the minimum cost are shown on the console before the file takes them.
    writeRouteHeading(console);
    writeRouteHeading(resultFile);
    for (int i = 1; static_cast<float>(i) <= stages; ++i) {
        writeTemplateToBoth(console, resultFile, ROUTE_TEMPLATE, {solution.route[i]});
    }
    writeTail(console, solution.costToGo[1][1]);
    writeTail(resultFile, solution.costToGo[1][1]);
}

}  // namespace wayp
