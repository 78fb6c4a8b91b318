#include "report/result_report.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>

#include "channels/console_channel.h"
#include "channels/result_file_channel.h"
#include "numbers/free_format.h"
#include "numbers/numeric_template.h"
#include "report/both_channels.h"
#include "report/held_line.h"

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
// so that the run's two channels, whose classes are final, can take its rows held whole (see
// HeldLine), and any other pair takes every call as it comes. What is written once (the head, the
// tail, the lines between the tables) goes through TextChannel, which keeps the code small.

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

// A row of the node table: the stage and its labels, the result file first. `Row` is the two
// channels or a line held for them.
template <class Row>
void writeNodeRow(Row& row, const StageProblem& problem, int i) {
    row.writeTemplate(Lead::ResultFile, STAGE_TEMPLATE, static_cast<float>(i));
    for (int j = 1; static_cast<float>(j) <= problem.nodeCount[i]; ++j) {
        row.writeTemplate(Lead::ResultFile, LABEL_TEMPLATE, problem.nodeLabel[i][j]);
    }
    row.closeRows(Lead::ResultFile);
}

// A row of the branch table. The costs and the row's end go to the console first, so that a
// cost the result file fails to take is already shown. The row's costs are counted once for the
// row (lastCounter), so that the cost loop has nothing but the costs and their writes in it. A
// cost too large to be a branch shows as blanks: a plain item, which the fit rule may move.
template <class Row>
void writeBranchRow(Row& row, const StageProblem& problem, int i, int j, int branches) {
    row.writeTemplate(Lead::ResultFile, BRANCH_ROW_TEMPLATE, static_cast<float>(i),
                      static_cast<float>(j));
    const float* const costs = problem.branchCost[i][j];
    for (int k = 1; k <= branches; ++k) {
        if (costs[k] > LARGEST_BRANCH_COST) {
            row.writeItem(Lead::Console, BLANK_COST);
        } else {
            row.writeTemplate(Lead::Console, COST_TEMPLATE, costs[k]);
        }
    }
    row.closeRows(Lead::Console);
}

// The run's channels say when a row can be held for them, and take a held row.
template <class File, class Console>
concept HoldingLines = requires(File& file, Console& console, std::string_view bytes) {
    { file.writesToDiskFile() } -> std::same_as<bool>;
    { file.roomBeforeWriteOut() } -> std::same_as<std::size_t>;
    { console.writesBytesToOutput() } -> std::same_as<bool>;
    { console.holdsLineWithoutWrite(bytes.size(), bytes.size()) } -> std::same_as<bool>;
    file.writeHeldLine(bytes);
    console.writeHeldBytes(bytes);
    console.writeHeldLine(bytes);
};

// A row call by call. Apart from the held rows' code, which it would spread over more of the
// processor's cache: where rows are held, it runs only for a row that cannot be.
template <class File, class Console, class WriteRow>
[[gnu::cold, gnu::noinline]] void writeRowCallByCall(File& file, Console& console,
                                                     WriteRow writeRowTo) {
    BothChannels<File, Console> both(file, console);
    writeRowTo(both);
}

// A row goes to both channels held in a HeldLine where it can, else call by call (and then
// written again from the start: nothing has reached the channels, and a row reads only the
// problem).
template <class File, class Console, class WriteRow>
void writeRow(File& file, Console& console, WriteRow writeRowTo) {
    if constexpr (HoldingLines<File, Console>) {
        if (file.writesToDiskFile() && console.writesBytesToOutput()) [[likely]] {
            HeldLine::Bytes bytes;
            HeldLine line(bytes, file.roomBeforeWriteOut());
            writeRowTo(line);
            if (sendHeldLine(file, console, line.held())) [[likely]] {
                return;
            }
        }
    }
    writeRowCallByCall(file, console, writeRowTo);
}

template <class File, class Console>
void writeReportTo(const StageProblem& problem, const StageSolution& solution, File& resultFile,
                   Console& console) {
    BothChannels<File, Console> both(resultFile, console);
    const float stages = problem.stageCount;
    writeHead(resultFile, stages);
    writeHead(console, stages);

    for (int i = 1; static_cast<float>(i) <= stages; ++i) {
        writeRow(resultFile, console, [&](auto& row) { writeNodeRow(row, problem, i); });
    }

    writeBranchHead(resultFile);
    writeBranchHead(console);
    for (int i = 1; static_cast<float>(i) <= stages - 1; ++i) {
        const int branches = lastCounter(problem.nodeCount[i + 1]);
        for (int j = 1; static_cast<float>(j) <= problem.nodeCount[i]; ++j) {
            writeRow(resultFile, console,
                     [&](auto& row) { writeBranchRow(row, problem, i, j, branches); });
        }
    }

    // The route and the minimum cost are shown on the console before the file takes them.
    writeRouteHeading(console);
    writeRouteHeading(resultFile);
    for (int i = 1; static_cast<float>(i) <= stages; ++i) {
        both.writeTemplate(Lead::Console, ROUTE_TEMPLATE, solution.route[i]);
    }
    writeTail(console, solution.costToGo[1][1]);
    writeTail(resultFile, solution.costToGo[1][1]);
}

}  // namespace

void writeReport(const StageProblem& problem, const StageSolution& solution,
                 TextChannel& resultFile, TextChannel& console) {
    auto* const file = dynamic_cast<ResultFileChannel*>(&resultFile);
    auto* const screen = dynamic_cast<ConsoleChannel*>(&console);
    if (file != nullptr && screen != nullptr) {
        writeReportTo(problem, solution, *file, *screen);
    } else {
        writeReportTo(problem, solution, resultFile, console);
    }
}

}  // namespace wayp
