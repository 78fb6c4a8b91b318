#include "report/result_report.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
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

// Rows close with an empty plain item and a line end.
void closeRow(TextChannel& channel) {
    channel.writeItem("");
    channel.endLine();
}

void writeHead(TextChannel& channel, float stageCount) {
    writeLine(channel, SEPARATOR_LINE);
    printTemplate(channel, TITLE_TEMPLATE, {stageCount});
    channel.endLine();
    writeLine(channel, SEPARATOR_LINE);
    writeLine(channel, NODE_HEADER);
}

// A template's text goes to both channels, `first` first; it is filled only once.
void printToBoth(TextChannel& first, TextChannel& second, const NumericTemplate& tmpl,
                 std::initializer_list<TemplateValue> values) {
    const TemplateText text =
        fillTemplate(tmpl, std::span<const TemplateValue>(values.begin(), values.size()));
    first.writeTemplateText(text);
    second.writeTemplateText(text);
}

// A cost too large to be a branch shows as blanks: a plain item, which the fit rule may move.
void writeCost(TextChannel& first, TextChannel& second, float cost) {
    if (static_cast<double>(cost) > NO_BRANCH_THRESHOLD) {
        first.writeItem(BLANK_COST);
        second.writeItem(BLANK_COST);
    } else {
        printToBoth(first, second, COST_TEMPLATE, {cost});
    }
}

void writeTail(TextChannel& channel, float minimumCost) {
    closeRow(channel);
    channel.writeItem(COST_HEADING);
    channel.writeItem(formatFreeNumber(minimumCost));
    channel.endLine();
    writeLine(channel, SEPARATOR_LINE);
}

}  // namespace

void writeReport(const StageProblem& problem, const StageSolution& solution,
                 TextChannel& resultFile, TextChannel& console) {
    const float stages = problem.stageCount;
    writeHead(resultFile, stages);
    writeHead(console, stages);

    for (float i = 1; i <= stages; i += 1) {
        const int stage = tableIndex(i);
        printToBoth(resultFile, console, STAGE_TEMPLATE, {i});
        for (float j = 1; j <= problem.nodeCount[stage]; j += 1) {
            const std::int16_t label = problem.nodeLabel[stage][tableIndex(j)];
            printToBoth(resultFile, console, LABEL_TEMPLATE, {label});
        }
        closeRow(resultFile);
        closeRow(console);
    }

    writeLine(resultFile, SEPARATOR_LINE);
    writeLine(resultFile, BRANCH_HEADER);
    writeLine(console, SEPARATOR_LINE);
    writeLine(console, BRANCH_HEADER);

    for (float i = 1; i <= stages - 1; i += 1) {
        const int stage = tableIndex(i);
        for (float j = 1; j <= problem.nodeCount[stage]; j += 1) {
            const int from = tableIndex(j);
            printToBoth(resultFile, console, BRANCH_ROW_TEMPLATE, {i, j});
            // The costs and the row's end go to the console first, so that a cost the result
            // file fails to take is already shown.
            for (float k = 1; k <= problem.nodeCount[stage + 1]; k += 1) {
                const float cost = problem.branchCost[stage][from][tableIndex(k)];
                writeCost(console, resultFile, cost);
            }
            closeRow(console);
            closeRow(resultFile);
        }
    }

    // The route and the minimum cost are shown on the console before the file takes them.
    writeLine(console, SEPARATOR_LINE);
    console.writeItem(ROUTE_HEADING);
    writeLine(resultFile, SEPARATOR_LINE);
    resultFile.writeItem(ROUTE_HEADING);
    for (float i = 1; i <= stages; i += 1) {
        const std::int16_t label = solution.route[tableIndex(i)];
        printToBoth(console, resultFile, ROUTE_TEMPLATE, {label});
    }
    writeTail(console, solution.costToGo[1][1]);
    writeTail(resultFile, solution.costToGo[1][1]);
}

}  // namespace wayp
