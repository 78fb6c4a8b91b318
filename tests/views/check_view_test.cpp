/*
 * Feeds small data files to checkView and compares the report text and the status that come back.
 * The inputs are edits of one 14-line network: helpers swap or cut its lines, joined gives them
 * their CR LF ends, and check traces the data and hands the same data with its trace to checkView.
 * Layouts that read alike must give an empty report and status 0. A table of faults then pins the
 * place, wording and status of one finding per row. The last tests compare whole reports, so that
 * an extra or misplaced line shows too.
 */
#include "views/check_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exact/problem_trace.h"

namespace wayp {
namespace {

// The bundled example network, one string per line.
const std::vector<std::string> EXAMPLE = {"Example network",
                                          "4",
                                          "Nodes per stage",
                                          "1,3,2,1",
                                          "2,4,3",
                                          "7,4",
                                          "3,2",
                                          "4,1",
                                          "1",
                                          "4",
                                          "1",
                                          "2,3,4",
                                          "5,6",
                                          "7"};

std::string joined(const std::vector<std::string>& lines) {
    // The CR LF goes after whatever the line holds, so a line given as 7 and LF comes out as 7,
    // LF, CR, LF: one line ended by LF alone, then an empty one. The fault table uses this to
    // plant wrong line ends and extra lines.
    std::string data;
    for (const std::string& line : lines) {
        data += line + "\r\n";
    }
    return data;
}

// The example with lines from `first` (from 1) replaced by `lines`, as many as they are.
std::string exampleWith(std::size_t first, const std::vector<std::string>& lines) {
    // The replaced lines must exist: first - 1 + lines.size() may be at most 14, as nothing is
    // appended. With first 5 and two lines, elements 4 and 5 change, which are the first two cost
    // rows. An element may hold a line end of its own and so add a line to the data.
    std::vector<std::string> all = EXAMPLE;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        all[first - 1 + i] = lines[i];
    }
    return joined(all);
}

// The example cut short after line `last`.
std::string exampleUpTo(std::size_t last) {
    // last may be at most 14. The last line kept still gets its CR LF, so the data ends at the
    // start of a new line: after 13 lines the missing label is reported at 14:1.
    return joined(std::vector<std::string>(EXAMPLE.begin(), EXAMPLE.begin() + last));
}

// The name goes to the report and not to the trace. The default is the prefix that the fault table
// looks for at the start of a finding.
CheckReport check(const std::string& data, std::string_view name = "t.dat") {
    return checkView(name, data, traceProblem(data, false));
}

// Splitting at LF gives one finding per element, because control bytes quoted from the data appear
// in the report as text such as \x0A and do not break a finding in two.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CheckView, TheBundledExampleGivesNothing) {
    // Binary mode keeps the CR LF pairs on a platform that would turn them into LF, which the
    // checker would report.
    std::ifstream file(std::string(WAYP_EXAMPLES) + "/wayp.dat", std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), {}};
    // An unreadable file gives empty data, for which the checker reports a missing title; stopping
    // here points to the file instead.
    ASSERT_FALSE(data.empty());
    const CheckReport report = check(data);
    EXPECT_EQ(report.text, "");
    EXPECT_EQ(report.status, 0);
}

TEST(CheckView, LayoutsTheRunReadsAlikeGiveNothing) {
    // Blanks around fields, type marks, and one number per line read as the example does.
    const std::vector<std::string> layouts = {
        exampleWith(5, {" 2 ,4! ,3# ", "7 4"}),
        joined({"Example network",
                "4",
                "Nodes per stage",
                "1",
                "3",
                "2",
                "1",
                "2",
                "4",
                "3",
                "7",
                "4",
                "3",
                "2",
                "4",
                "1",
                "1",
                "4",
                "1",
                "2",
                "3",
                "4",
                "5",
                "6",
                "7"}),
    };
    for (const std::string& data : layouts) {
        const CheckReport report = check(data);
        EXPECT_EQ(report.text, "") << data;
        EXPECT_EQ(report.status, 0) << data;
    }
}

// One row of the fault table. kind serves the failure messages; place is matched at the start of a
// line, after the file name, and text anywhere in that line, so a row can quote just the telling
// part of a long finding.
struct PlantedFault {
    const char* kind;
    std::string data;
    // The finding the fault must give: "LINE:COLUMN: error|warning: " and a part of its text.
    std::string place;
    std::string text;
    // 1 where there are findings but the run gets to its end, otherwise the number of the failure
    // that stops it. A row that plants a warning can still expect 62: one cost too few leaves the
    // last label without data.
    int status;
};

TEST(CheckView, FindsEachPlantedFaultAtItsPlace) {
    // Columns count from 1: in 2,x,3 the x stands at 5:3. A short row is placed just past its last
    // field, so 7 alone gives 6:2, and the empty fifth field of 1,3,2,1, starts at 4:9, after
    // eight characters. In the row with the end of data byte the literal is split, because \x1A7
    // would be read as a single hex escape.
    const std::vector<PlantedFault> faults = {
        {"LF line end", exampleWith(14, {"7\n"}), "14:2: warning: ",
         "line ends with LF alone; data files need CR LF (fix: sed -i 's/$/\\r/' t.dat)", 1},
        {"letters for a cost", exampleWith(5, {"2,x,3"}), "5:3: warning: ",
         "the cost of the branch from node 1 of stage 1 to node 2 of stage 2 is \"x\", which "
         "reads as 0",
         1},
        {"letters after a cost", exampleWith(5, {"2,4x,3"}),
         "5:4: warning: ", "is \"4x\", which reads as 4", 1},
        {"tab between digits", exampleWith(5, {"2\t4,3"}),
         "5:2: warning: ", "is \"2\\x094\", which reads as 24: a tab does not separate fields", 62},
        {"LF between digits",
         joined({"Example network", "4", "Nodes per stage", "1,3,2,1", "2,4,3\n7,4", "3,2", "4,1",
                 "1", "4", "1", "2,3,4", "5,6", "7"}),
         "5:6: warning: ", "is \"3\\x0A7\", which reads as 37: an LF alone does not end a field",
         62},
        {"row too long", exampleWith(5, {"2,4,3,5"}), "5:7: warning: ",
         "the row of node 1 of stage 1 has 4 costs on this line, the stage pair needs 3", 1},
        {"row too short", exampleWith(6, {"7"}), "6:2: warning: ",
         "the row of node 1 of stage 2 has 1 cost on this line, the stage pair needs 2: the run "
         "reads the cost of the branch from node 1 of stage 2 to node 2 of stage 3 from the next "
         "line; later fields shift",
         62},
        {"blank line in the costs", exampleWith(5, {"\r\n2,4,3"}),
         "5:1: warning: ", "this blank line is an empty field", 1},
        {"comma ending the node counts", exampleWith(4, {"1,3,2,1,"}), "4:9: warning: ",
         "the node-count line has 5 fields on this line, the stage count needs 4 (a comma at the "
         "end of a line adds an empty field): the run reads the first extra one as the cost of "
         "the branch from node 1 of stage 1 to node 1 of stage 2; later fields shift",
         1},
        {"node count missing", exampleWith(4, {"1,3,2"}), "4:6: warning: ",
         "the node-count line has 3 fields on this line, the stage count needs 4", 62},
        {"field after the last label", exampleWith(14, {"7\r\n8"}),
         "15:1: warning: ", "the run does not read what follows", 1},
        {"repeated label", exampleWith(12, {"2,3,2"}), "12:5: warning: ",
         "the label of node 3 of stage 2 is 2, the same as the label of node 1", 1},
        {"node count 0", exampleWith(4, {"1,0,2,1"}),
         "4:3: warning: ", "stage 2 has no nodes: there is no route", 1},
        {"node count empty", exampleWith(4, {"1,,2,1"}),
         "4:3: warning: ", "stage 2 has no nodes: there is no route", 1},
        {"no route", exampleWith(9, {"10000000", "10000000"}),
         "5:1: warning: ", "there is no route from the origin to the destination", 1},
        {"no branch in single precision", exampleWith(5, {"9999999.99,4,3"}), "5:1: warning: ",
         "is 9999999.99, not above 9999999.99, but the run keeps it in single precision as "
         "10000000 and takes it as no branch",
         1},
        {"stage count not whole", exampleWith(2, {"4.5"}), "2:1: warning: ",
         "the stage count is 4.5, not a whole number: the run's loops take it as 4 stages", 1},
        {"comma in the title", exampleWith(1, {"Example, network"}),
         "1:8: warning: ", "the title ends at this comma", 9},
        {"too many stages", exampleWith(2, {"11"}), "2:1: error: ",
         "the stage count 11 does not fit the tables (failure 9: Subscript out of range)", 9},
        {"last label missing", exampleUpTo(13), "14:1: error: ",
         "the data ends before the label of node 1 of stage 4 (failure 62: Input past end of "
         "file)",
         62},
        {"end inside the labels", exampleUpTo(12),
         "13:1: error: ", "the data ends before the label of node 1 of stage 3 (failure 62", 62},
        {"end inside the costs", exampleUpTo(7), "8:1: error: ",
         "the data ends before the cost of the branch from node 3 of stage 2 to node 1 of stage 3",
         62},
        {"empty data", "", "1:1: error: ", "the data ends before the title (failure 62", 62},
        {"end of data byte",
         exampleWith(14, {"\x1A"
                          "7"}),
         "14:1: error: ", "the data ends before the label of node 1 of stage 4", 62},
        {"cost too large", exampleWith(5, {"1E39,4,3"}), "5:1: error: ",
         "is \"1E39\", which is too large for single precision (failure 6: Overflow)", 6},
        {"label too large", exampleWith(14, {"40000"}), "14:1: error: ",
         "the label of node 1 of stage 4 is \"40000\", which does not fit a label", 6},
    };
    for (const PlantedFault& fault : faults) {
        const CheckReport report = check(fault.data);
        bool found = false;
        // One matching line is enough, since a fault that shifts fields can bring further
        // findings. Place and text must match in the same line.
        for (const std::string& line : linesOf(report.text)) {
            found = found || (line.starts_with("t.dat:" + fault.place) &&
                              line.find(fault.text) != std::string::npos);
        }
        EXPECT_TRUE(found) << fault.kind << ":\n" << report.text;
        EXPECT_EQ(report.status, fault.status) << fault.kind;
    }
}

TEST(CheckView, ReportsInTheOrderOfPlacesWithoutACascade) {
    // The tab joins two costs, so the row is one short; every later field shifts, and only the
    // failure at the end is reported beside.
    const CheckReport report = check(exampleWith(5, {"2\t4,3"}));
    EXPECT_EQ(report.text,
              "t.dat:5:2: warning: the cost of the branch from node 1 of stage 1 to node 1 of "
              "stage 2 is \"2\\x094\", which reads as 24: a tab does not separate fields\n"
              "t.dat:5:6: warning: the row of node 1 of stage 1 has 2 costs on this line, the "
              "stage pair needs 3: the run reads the cost of the branch from node 1 of stage 1 to "
              "node 3 of stage 2 from the next line; later fields shift\n"
              "t.dat:15:1: error: the data ends before the label of node 1 of stage 4 (failure "
              "62: Input past end of file)\n");
    EXPECT_EQ(report.status, 62);
}

TEST(CheckView, ShowsTheNamePrintableAndQuotesItForTheShell) {
    // The blank after \x01 ends the hex escape and belongs to the name. The control byte must come
    // out as four printable characters in both places, and in the command the name stands in
    // single quotes, while the plain t.dat of the fault table stands bare.
    const CheckReport report = check(exampleWith(14, {"7\n"}), "my\x01 file.dat");
    EXPECT_EQ(report.text,
              "my\\x01 file.dat:14:2: warning: line ends with LF alone; data files need CR LF "
              "(fix: sed -i 's/$/\\r/' 'my\\x01 file.dat')\n");
}

}  // namespace
}  // namespace wayp
