/*
 * Checks the report text and the order in which it reaches the result file and the console. A
 * hand-filled problem and solution go to writeReport together with two recording channels, so no
 * solver or real output takes part. Both channels append to one shared log, which shows how their
 * calls interleave, while each also gathers its own text, which shows the bytes a reader of that
 * channel would get. One test pins the whole call sequence for a two-stage problem; the other
 * looks for fragments of the text at the edges of cost formatting and stage count.
 */
#include "report/result_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace wayp {
namespace {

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

}  // namespace
}  // namespace wayp
