#include "report/result_report.h"

#include <array>
#include <cstddef>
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

// The report is one sequence of calls for any pair of channels: a template over their types,
// so that for the run's two channels, whose classes are final, the calls of the loops are direct
// ones and the channels' common paths are inlined into them. What is written once (the head, the
// tail, the lines between the tables) goes through TextChannel, which keeps the code small.

void writeLine(TextChannel& channel, std::string_view text) {
    channel.writeItem(text);
    channel.endLine();
}

// Rows close with an empty plain item and a line end.
template <class Channel>
void closeRow(Channel& channel) {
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

// A filled template's text goes to both channels, `first` first; it is filled only once.
template <class First, class Second>
void writeToBoth(First& first, Second& second, const TemplateText& text) {
    first.writeTemplateText(text);
    second.writeTemplateText(text);
}

// The largest single-precision cost at or below NO_BRANCH_THRESHOLD. Floats from 2^23 to 2^24
// are the whole numbers, so the next one is 10^7, above the threshold: a float is above the
// threshold exactly when it is above this one, and the test needs no double.
constexpr float LARGEST_BRANCH_COST = 9999999.0F;
static_assert(static_cast<double>(LARGEST_BRANCH_COST) <= NO_BRANCH_THRESHOLD &&
              static_cast<double>(LARGEST_BRANCH_COST) + 1.0 > NO_BRANCH_THRESHOLD &&
              LARGEST_BRANCH_COST >= 8388608.0F && LARGEST_BRANCH_COST < 16777216.0F);

// A cost too large to be a branch shows as blanks: a plain item, which the fit rule may move.
template <class First, class Second>
void writeCost(First& first, Second& second, float cost) {
    if (cost > LARGEST_BRANCH_COST) {
        first.writeItem(BLANK_COST);
        second.writeItem(BLANK_COST);
    } else {
        writeToBoth(first, second, fillTemplate(COST_TEMPLATE, cost));
    }
}

void writeTail(TextChannel& channel, float minimumCost) {
    closeRow(channel);
    channel.writeItem(COST_HEADING);
    channel.writeItem(formatFreeNumber(minimumCost));
    channel.endLine();
    writeLine(channel, SEPARATOR_LINE);
}

void writeBranchHead(TextChannel& channel) {
    writeLine(channel, SEPARATOR_LINE);
    writeLine(channel, BRANCH_HEADER);
}

void writeRouteHeading(TextChannel& channel) {
    writeLine(channel, SEPARATOR_LINE);
    channel.writeItem(ROUTE_HEADING);
}

// The report's loops count in whole numbers and compare each count with the problem's
// single-precision counts, as the loops of the data file's reading do with single-precision
// counters: counting from 1 in steps of 1 is exact in single precision far beyond any table
// index, so the counts, their comparisons and the values shown are the same, and the count is
// the table index itself. The costs of a row are counted once for the row (lastCounter), so that
// the cost loop has nothing but the costs and the channel calls in it.
template <class FileChannel, class ConsoleOfRun>
void writeReportTo(const StageProblem& problem, const StageSolution& solution,
                   FileChannel& resultFile, ConsoleOfRun& console) {
    const float stages = problem.stageCount;
    writeHead(resultFile, stages);
    writeHead(console, stages);

    for (int i = 1; static_cast<float>(i) <= stages; ++i) {
        writeToBoth(resultFile, console, fillTemplate(STAGE_TEMPLATE, static_cast<float>(i)));
        for (int j = 1; static_cast<float>(j) <= problem.nodeCount[i]; ++j) {
            writeToBoth(resultFile, console, fillTemplate(LABEL_TEMPLATE, problem.nodeLabel[i][j]));
        }
        closeRow(resultFile);
        closeRow(console);
    }

    writeBranchHead(resultFile);
    writeBranchHead(console);

    for (int i = 1; static_cast<float>(i) <= stages - 1; ++i) {
        const int branches = lastCounter(problem.nodeCount[i + 1]);
        for (int j = 1; static_cast<float>(j) <= problem.nodeCount[i]; ++j) {
            writeToBoth(
                resultFile, console,
                fillTemplate(BRANCH_ROW_TEMPLATE, static_cast<float>(i), static_cast<float>(j)));
            // The costs and the row's end go to the console first, so that a cost the result
            // file fails to take is already shown.
            const float* const costs = problem.branchCost[i][j];
            for (int k = 1; k <= branches; ++k) {
                writeCost(console, resultFile, costs[k]);
            }
            closeRow(console);
            closeRow(resultFile);
        }
    }

    // The route and the minimum cost are shown on the console before the file takes them.
    writeRouteHeading(console);
    writeRouteHeading(resultFile);
    for (int i = 1; static_cast<float>(i) <= stages; ++i) {
        writeToBoth(console, resultFile, fillTemplate(ROUTE_TEMPLATE, solution.route[i]));
    }
    writeTail(console, solution.costToGo[1][1]);
    writeTail(resultFile, solution.costToGo[1][1]);
}

}  // namespace

void writeReport(const StageProblem& problem, const StageSolution& solution,
                 ResultFileChannel& resultFile, ConsoleChannel& console) {
    writeReportTo(problem, solution, resultFile, console);
}

void writeReport(const StageProblem& problem, const StageSolution& solution,
                 TextChannel& resultFile, TextChannel& console) {
    writeReportTo(problem, solution, resultFile, console);
}

}  // namespace wayp
