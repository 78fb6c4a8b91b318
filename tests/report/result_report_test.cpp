#include "report/result_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "channels/console_channel.h"
#include "channels/result_file_channel.h"
#include "failure/run_error.h"
#include "files/file_slot.h"
#include "platform/posix_file_system.h"
#include "support/fake_screen.h"
#include "support/fault_plan.h"
#include "support/recording_streams.h"
#include "support/stage_network.h"
#include "support/temp_directory.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::FaultPlan;
using testing::FileCall;
using testing::readWholeFile;
using testing::RecordingStreams;
using testing::TempDirectory;

// Records every call of both channels in one log, so the order between them shows.
struct CallLog {
    // An entry is the channel's letter, the kind of call and its text, as in "C tmpl    0.50 "; a
    // line end is just "C end".
    std::vector<std::string> calls;
};

class LoggingChannel : public TextChannel {
  public:
    LoggingChannel(char name, CallLog& log) : name_(name), log_(log) {}
    void writeItem(std::string_view text) override { record("item", text); }
    void writeTemplateText(std::string_view text) override { record("tmpl", text); }
    void endLine() override {
        log_.calls.push_back(std::string(1, name_) + " end");
        text_ += "\r\n";
    }
    const std::string& text() const { return text_; }

  private:
    void record(const char* kind, std::string_view text) {
        // A separator row is logged as "=". Built by appending: assigning or prepending a
        // literal to a string here trips a false -Wrestrict in GCC 12 at -O2.
        const bool separator = text == std::string(80, '\xC4');
        std::string call(1, name_);
        call.append(" ").append(kind).append(" ").append(separator ? std::string_view("=") : text);
        log_.calls.push_back(std::move(call));
        // The text keeps the full 80-byte separator; only the log entry is shortened to "=".
        text_ += text;
    }
    char name_;
    // Held by reference so that two channels can share it; the log must outlive them.
    CallLog& log_;
    std::string text_;
};

// Indices start at 1: branchCost[1][1][1] is the branch from node 1 of stage 1 to node 1 of stage
// 2.
StageProblem twoStages() {
    StageProblem problem;
    problem.stageCount = 2;
    problem.nodeCount[1] = 1;
    problem.nodeCount[2] = 1;
    problem.branchCost[1][1][1] = 0.5f;
    problem.nodeLabel[1][1] = 1;
    problem.nodeLabel[2][1] = 2;
    return problem;
}

TEST(ResultReport, WritesAlternateBetweenTheChannelsInTheFixedOrder) {
    StageSolution solution;
    // The same 0.5 appears in two forms below: "   0.50 " as a branch cost written through the
    // template, and " .5 " as the minimum cost written as an item.
    solution.costToGo[1][1] = 0.5f;
    solution.route[1] = 1;
    solution.route[2] = 2;
    CallLog log;
    LoggingChannel file('F', log);
    LoggingChannel console('C', log);
    writeReport(twoStages(), solution, file, console);

    const std::vector<std::string> expected = {
        "F item =",
        "F end",
        "F tmpl StageCoach problem with   2 stages ",
        "F end",
        "F item =",
        "F end",
        "F item #  of NODEs = 1     2     3     4     5     6     7     8     9",
        "F end",
        "C item =",
        "C end",
        "C tmpl StageCoach problem with   2 stages ",
        "C end",
        "C item =",
        "C end",
        "C item #  of NODEs = 1     2     3     4     5     6     7     8     9",
        "C end",
        // stage rows: each item to the file, then to the console
        "F tmpl Stage  1  : ",
        "C tmpl Stage  1  : ",
        "F tmpl   1   ",
        "C tmpl   1   ",
        "F item ",
        "F end",
        "C item ",
        "C end",
        "F tmpl Stage  2  : ",
        "C tmpl Stage  2  : ",
        "F tmpl   2   ",
        "C tmpl   2   ",
        "F item ",
        "F end",
        "C item ",
        "C end",
        "F item =",
        "F end",
        "F item # of Branches =   1       2       3       4       5       6       7       8",
        "F end",
        "C item =",
        "C end",
        "C item # of Branches =   1       2       3       4       5       6       7       8",
        "C end",
        // branch rows: the row template file first, the costs and the line end console first
        "F tmpl C( 1 , 1 ,K)  =",
        "C tmpl C( 1 , 1 ,K)  =",
        "C tmpl    0.50 ",
        "F tmpl    0.50 ",
        "C item ",
        "C end",
        "F item ",
        "F end",
        // the tail: console first
        "C item =",
        "C end",
        "C item THE OPTIMUM ROUTE IS : ",
        "F item =",
        "F end",
        "F item THE OPTIMUM ROUTE IS : ",
        "C tmpl    1 ",
        "F tmpl    1 ",
        "C tmpl    2 ",
        "F tmpl    2 ",
        "C item ",
        "C end",
        "C item THE MINIMUM COST  IS :  ",
        "C item  .5 ",
        "C end",
        "C item =",
        "C end",
        "F item ",
        "F end",
        "F item THE MINIMUM COST  IS :  ",
        "F item  .5 ",
        "F end",
        "F item =",
        "F end",
    };
    EXPECT_EQ(log.calls, expected);
    // The order between the channels changes from section to section, but the bytes on each must
    // still be equal.
    EXPECT_EQ(file.text(), console.text());
}

TEST(ResultReport, BlankCostAboveTheThresholdAndOneStageProblem) {
    StageProblem problem = twoStages();
    problem.nodeCount[2] = 3;
    // The three costs straddle the blanking limit. 9999999 is still printed, overflowing its field
    // with a leading "%"; 10000000 becomes eight spaces, which follow the first cost's trailing
    // space; -10000000 is printed in exponent form, since only large positive costs are blanked.
    problem.branchCost[1][1][1] = 9999999.0f;
    problem.branchCost[1][1][2] = 10000000.0f;
    problem.branchCost[1][1][3] = -10000000.0f;
    StageSolution solution;
    CallLog log;
    LoggingChannel file('F', log);
    LoggingChannel console('C', log);
    writeReport(problem, solution, file, console);
    EXPECT_NE(file.text().find("C( 1 , 1 ,K)  =%9999999.00         %-100.00E+05 \r\n"),
              std::string::npos)
        << file.text();

    StageProblem single;
    single.stageCount = 1;
    single.nodeCount[1] = 1;
    single.nodeLabel[1][1] = 7;
    // Fresh channels, because a channel's text accumulates over reports.
    LoggingChannel singleFile('F', log);
    LoggingChannel singleConsole('C', log);
    writeReport(single, StageSolution{}, singleFile, singleConsole);
    const std::string separator(80, '\xC4');
    // With one stage there are no branch rows, so a single separator stands between the branch
    // heading and the route. The route shows 0, not the label 7, because it is taken from the
    // solution, which is left at its defaults.
    EXPECT_NE(singleFile.text().find("# of Branches =   1       2       3       4       5       6 "
                                     "      7       8\r\n" +
                                     separator + "\r\nTHE OPTIMUM ROUTE IS :    0 \r\n"),
              std::string::npos);
}

// What the run's own channels hold after the report: a disk file whose `failingWrite`th block
// (0: none) fails to go out, after `fileLead` bytes of its own, and a console on standard output.
struct Held {
    std::optional<int> failure;
    std::string resultFile;
    std::string console;
};

Held writeToTheRunsChannels(std::size_t fileLead, int failingWrite) {
    const TempDirectory dir;
    PosixFileSystem real;
    FaultPlan files(real);
    if (failingWrite > 0) {
        files.fail(FileCall::Write, failingWrite, ENOSPC);
    }
    RecordingStreams streams;
    FakeScreen screen;
    ConsoleChannel console(screen, &streams);
    FileSlot slot(files, nullptr);
    ResultFileChannel resultFile(slot, console);
    slot.createResultFile(dir / "out.rlt");
    StageSolution solution;
    solution.costToGo[1][1] = 8.0f;
    const std::int16_t route[] = {1, 3, 5, 7};
    for (int i = 1; i <= 4; ++i) {
        solution.route[i] = route[i - 1];
    }
    Held held;
    try {
        resultFile.writeTemplateText(std::string(fileLead, 'f'));
        writeReport(testing::exampleProblem(), solution, resultFile, console);
        slot.closeFile();
    } catch (const RunError& error) {
        held.failure = error.code();
    }
    held.resultFile = readWholeFile(dir / "out.rlt");
    held.console = streams.written();
    return held;
}

// Through the run's channels each takes the whole report, byte for byte the same. When a block
// of the result file fails to go out, the console holds the report up to the call in which it
// went out: with that call's bytes where the console leads it, without them where the file does;
// the file holds the blocks before.
TEST(ResultReport, AFailedBlockOfTheResultFileLeavesTheConsoleAsFarAsItLed) {
    const Held whole = writeToTheRunsChannels(0, 0);
    ASSERT_EQ(whole.failure, std::nullopt);
    EXPECT_EQ(whole.resultFile, whole.console);
    const std::string& report = whole.console;
    ASSERT_NE(report.find("C( 2 , 1 ,K)  =   7.00    4.00 \r\n"), std::string::npos) << report;

    enum class Console { Before, With, Whole };
    const struct {
        // The call in which the block goes out, found in the report after `before`.
        const char* before;
        const char* call;
        Console holds;
    } cases[] = {
        // The node table: the file leads, its labels and its line ends.
        {"Stage  2  :   2   ", "  3   ", Console::Before},
        {"Stage  1  :   1   ", "\r\n", Console::Before},
        // The branch table: the file leads the row's start, the console its costs and line end.
        {"", "C( 2 , 2 ,K)  =", Console::Before},
        {"C( 2 , 1 ,K)  =   7.00 ", "   4.00 ", Console::With},
        {"C( 1 , 1 ,K)  =   2.00    4.00    3.00 ", "\r\n", Console::With},
        // The console leads the route, and shows the minimum cost before the file has it.
        {"THE OPTIMUM ROUTE IS :    1 ", "   3 ", Console::With},
        {"THE MINIMUM COST  IS :  ", " 8 ", Console::Whole},
    };
    for (const auto& c : cases) {
        const std::string call = c.call;
        const std::size_t found = report.find(std::string(c.before) + call);
        ASSERT_NE(found, std::string::npos) << c.before << call;
        const std::size_t start = found + std::string(c.before).size();
        // The lead puts the call's first byte last in a block, so that the block goes out in it.
        const std::size_t lead = (FILE_BUFFER_SIZE - 1) - start % FILE_BUFFER_SIZE;
        const std::size_t blocksBefore = (lead + start) / FILE_BUFFER_SIZE;
        const Held held = writeToTheRunsChannels(lead, static_cast<int>(blocksBefore) + 1);
        SCOPED_TRACE(call + " at " + std::to_string(start));
        EXPECT_EQ(held.failure, static_cast<int>(FailureCode::DiskFull));
        const std::size_t shown = c.holds == Console::Before ? start
                                  : c.holds == Console::With ? start + call.size()
                                                             : report.size();
        EXPECT_EQ(held.console, report.substr(0, shown));
        EXPECT_EQ(held.resultFile,
                  (std::string(lead, 'f') + report).substr(0, blocksBefore * FILE_BUFFER_SIZE));
    }
}

}  // namespace
}  // namespace wayp
