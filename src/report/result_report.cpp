#include "report/result_report.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "numbers/free_format.h"
#include "numbers/numeric_template.h"

namespace wayp {
namespace {

const std::string SEPARATOR_LINE(80, '\xC4');
constexpr std::string_view NODE_HEADER =
    "#  of NODEs = 1     2     3     4     5     6     7     8     9";
constexpr std::string_view BRANCH_HEADER =
    "# of Branches =   1       2       3       4       5       6       7       8";
constexpr std::string_view BLANK_COST = "        ";
constexpr std::string_view ROUTE_HEADING = "THE OPTIMUM ROUTE IS : ";
constexpr std::string_view COST_HEADING = "THE MINIMUM COST  IS :  ";

const NumericTemplate& titleTemplate() {
    static const NumericTemplate tmpl("StageCoach problem with ### stages ");
    return tmpl;
}
const NumericTemplate& stageTemplate() {
    static const NumericTemplate tmpl("Stage ##  : ");
    return tmpl;
}
const NumericTemplate& labelTemplate() {
    static const NumericTemplate tmpl(" ##   ");
    return tmpl;
}
const NumericTemplate& branchRowTemplate() {
    static const NumericTemplate tmpl("C(## ,## ,K)  =");
    return tmpl;
}
const NumericTemplate& costTemplate() {
    static const NumericTemplate tmpl("####.## ");
    return tmpl;
}
const NumericTemplate& routeTemplate() {
    static const NumericTemplate tmpl(" ### ");
    return tmpl;
}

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
    printTemplate(channel, titleTemplate(), {stageCount});
    channel.endLine();
    writeLine(channel, SEPARATOR_LINE);
    writeLine(channel, NODE_HEADER);
}

// A template's text goes to both channels, `first` first; it is filled only once.
void printToBoth(TextChannel& first, TextChannel& second, const NumericTemplate& tmpl,
                 std::initializer_list<TemplateValue> values) {
    const std::string text =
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
        printToBoth(first, second, costTemplate(), {cost});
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
        printToBoth(resultFile, console, stageTemplate(), {i});
        for (float j = 1; j <= problem.nodeCount[stage]; j += 1) {
            const std::int16_t label = problem.nodeLabel[stage][tableIndex(j)];
            printToBoth(resultFile, console, labelTemplate(), {label});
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
            printToBoth(resultFile, console, branchRowTemplate(), {i, j});
            for (float k = 1; k <= problem.nodeCount[stage + 1]; k += 1) {
                const float cost = problem.branchCost[stage][from][tableIndex(k)];
                writeCost(console, resultFile, cost);
            }
            closeRow(console);
            closeRow(resultFile);
        }
    }

    writeLine(console, SEPARATOR_LINE);
    console.writeItem(ROUTE_HEADING);
    writeLine(resultFile, SEPARATOR_LINE);
    resultFile.writeItem(ROUTE_HEADING);
    for (float i = 1; i <= stages; i += 1) {
        const std::int16_t label = solution.route[tableIndex(i)];
        printToBoth(console, resultFile, routeTemplate(), {label});
    }
    writeTail(console, solution.costToGo[1][1]);
    writeTail(resultFile, solution.costToGo[1][1]);
}

}  // namespace wayp
