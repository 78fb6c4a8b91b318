/*
 * Feeds small texts from memory through a FieldReader into loadProblem and checks what comes out.
 * A full text holds a title, the stage count, a heading, the node counts, the branch costs and
 * last the labels. Texts that load are compared entry by entry with a StageProblem built by hand,
 * or at chosen corners when the tables are full. Texts that must fail go through loadFailure,
 * which turns the failure into a number to compare. Further checks look at where the reader stands
 * after the last label.
 */
#include "solver/problem_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "failure/run_error.h"
#include "support/failure_of.h"
#include "support/memory_source.h"
#include "support/stage_network.h"

namespace wayp {
namespace {

using testing::exampleProblem;
using testing::MemorySource;

// The example network: four stages of one, three, two and one node, labelled 1 | 2 3 4 | 5 6 | 7.
const std::string EXAMPLE =
    "Example network\r\n4\r\nNodes per stage\r\n1,3,2,1\r\n2,4,3\r\n7,4\r\n3,2\r\n4,1\r\n"
    "1\r\n4\r\n1\r\n2,3,4\r\n5,6\r\n7\r\n";

// Every entry of every table, index 0 included, so that a stray write shows.
void expectSameProblem(const StageProblem& got, const StageProblem& want) {
    // Exact comparison of floats is enough here: the expected numbers are small whole numbers or
    // halves, which single precision holds without rounding.
    EXPECT_EQ(got.stageCount, want.stageCount);
    for (int i = 0; i < TABLE_SIZE; ++i) {
        EXPECT_EQ(got.nodeCount[i], want.nodeCount[i]) << "nodeCount " << i;
        for (int j = 0; j < TABLE_SIZE; ++j) {
            EXPECT_EQ(got.nodeLabel[i][j], want.nodeLabel[i][j]) << "nodeLabel " << i << "," << j;
            for (int k = 0; k < TABLE_SIZE; ++k) {
                EXPECT_EQ(got.branchCost[i][j][k], want.branchCost[i][j][k])
                    << "branchCost " << i << "," << j << "," << k;
            }
        }
    }
}

// Only the failure matters, so the loaded problem is dropped. The code comes back as an int, which
// is why callers cast their FailureCode before comparing.
int loadFailure(const std::string& data) {
    MemorySource source(data);
    FieldReader reader(source);
    return testing::failureOf([&] { loadProblem(reader); });
}

struct SameProblemCase {
    // Becomes the last part of the test's name, where GoogleTest accepts no blanks or punctuation.
    const char* name;
    std::string data;
};

class LoadsTheExample : public ::testing::TestWithParam<SameProblemCase> {};

TEST_P(LoadsTheExample, IntoItsTables) {
    MemorySource source(GetParam().data, 5);
    FieldReader reader(source);
    expectSameProblem(loadProblem(reader), exampleProblem());
    EXPECT_FALSE(source.readAfterEnd());
}

// The texts carry the same numbers and differ in title, heading, separators and what follows the
// last label. The costs number 1*3 + 3*2 + 2*1 = 11, then come 7 labels. The two blanks before the
// labels in BlankSeparated make no empty field, the quotes in OneNumberPerLine keep the comma
// inside the title, and its last label is ended by the end of the data alone.
INSTANTIATE_TEST_SUITE_P(
    All, LoadsTheExample,
    ::testing::Values(
        SameProblemCase{"CrLfLines", EXAMPLE},
        SameProblemCase{"BlankSeparated",
                        "Example network\r\n4\r\nNodes per stage\r\n1 3 2 1\r\n"
                        "2 4 3 7 4 3 2 4 1 1 4  1 2 3 4 5 6 7\r\n"},
        SameProblemCase{"OneNumberPerLine",
                        "\"Example, network\"\r\n4\r\nNodes\r\n1\r\n3\r\n2\r\n1\r\n2\r\n4\r\n3\r\n"
                        "7\r\n4\r\n3\r\n2\r\n4\r\n1\r\n1\r\n4\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"},
        SameProblemCase{"ExtraFieldsAfterTheLastLabel", EXAMPLE + "8,9\r\nmore text\r\n"}),
    [](const ::testing::TestParamInfo<SameProblemCase>& param) { return param.param.name; });

// Comparing the bytes is enough, because the CrLfLines case loads the same EXAMPLE text. The file
// is opened in binary mode so that no platform turns CR LF into LF before the comparison.
TEST(LoadProblem, BundledExampleFileHasCrLfLinesAndLoads) {
    std::FILE* file = std::fopen(WAYP_EXAMPLES "/wayp.dat", "rb");
    ASSERT_NE(file, nullptr);
    std::string content;
    char block[512];
    // The last block is usually short, so only the n bytes just read are appended; a count of 0
    // ends the loop.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
        content.append(block, n);
    }
    std::fclose(file);
    EXPECT_EQ(content, EXAMPLE);
}

TEST(LoadProblem, ReadsNothingAfterTheLastLabel) {
    MemorySource source(EXAMPLE + "8,9\r\n");
    FieldReader reader(source);
    loadProblem(reader);
    // The next field must still be the 8. Had the loader taken one field too many, this would read
    // 9.
    EXPECT_EQ(reader.readSingleField(), 8);
}

// A problem with the given stage count and node counts (stage 1 first), labels and no costs:
// the shape of the networks below, whose counts are not what a StageNetwork can say.
StageProblem withCounts(float stageCount, std::vector<float> nodeCounts,
                        std::vector<std::vector<std::int16_t>> labels) {
    StageProblem problem;
    problem.stageCount = stageCount;
    for (std::size_t s = 0; s < nodeCounts.size(); ++s) {
        // The vectors count from 0 and the tables from 1, so both indices shift by one. There must
        // be a label list for each node count, an empty one for a stage without nodes, since
        // labels[s] is not checked.
        problem.nodeCount[s + 1] = nodeCounts[s];
        for (std::size_t j = 0; j < labels[s].size(); ++j) {
            problem.nodeLabel[s + 1][j + 1] = labels[s][j];
        }
    }
    return problem;
}

struct ExpectedCase {
    const char* name;
    std::string data;
    StageProblem want;
};

class LoadsItsTables : public ::testing::TestWithParam<ExpectedCase> {};

TEST_P(LoadsItsTables, AndNothingElse) {
    MemorySource source(GetParam().data);
    FieldReader reader(source);
    expectSameProblem(loadProblem(reader), GetParam().want);
    // Asking for one more field must fail; if the loader had left one behind, this call would take
    // it and throw nothing.
    EXPECT_THROW(reader.skipTextField(), RunError) << "every field was taken";
}

INSTANTIATE_TEST_SUITE_P(
    All, LoadsItsTables,
    ::testing::Values(
        // One stage has labels but no costs.
        ExpectedCase{"SingleStage", "One\r\n1\r\nNodes\r\n1\r\n9\r\n", withCounts(1, {1}, {{9}})},
        // An empty stage takes no costs and no labels.
        ExpectedCase{"EmptyStage", "T\r\n3\r\nH\r\n1,0,1\r\n5\r\n6\r\n",
                     withCounts(3, {1, 0, 1}, {{5}, {}, {6}})},
        // Stage 2 of -3 nodes is empty; 2.5 nodes are two nodes, and 2.5 stages two stages.
        ExpectedCase{"CountsBelowOneAndFractions", "T\r\n2.5\r\nH\r\n2.5,-3\r\n7,8\r\n",
                     withCounts(2.5f, {2.5f, -3}, {{7, 8}, {}})}),
    [](const ::testing::TestParamInfo<ExpectedCase>& param) { return param.param.name; });

TEST(LoadProblem, TenStagesOfTenNodesFillTheTables) {
    std::string data = "T\r\n10\r\nH\r\n";
    for (int i = 0; i < 10; ++i) {
        data += "10,";
    }
    // Ten stages have nine steps between them, each with 10 * 10 branches, which makes 900 costs.
    // Each cost is its own position in the text, so a value found in the table tells which field
    // it came from.
    for (int i = 0; i < 9 * 10 * 10; ++i) {
        data += std::to_string(i) + " ";
    }
    for (int i = 0; i < 10 * 10; ++i) {
        data += std::to_string(1000 + i) + ",";
    }
    MemorySource source(data);
    FieldReader reader(source);
    const StageProblem problem = loadProblem(reader);
    EXPECT_EQ(problem.branchCost[1][1][1], 0);
    // The tenth cost lands at the tenth next node, so the last index runs fastest. The last cost
    // is 8 * 100 + 9 * 10 + 9 = 899.
    EXPECT_EQ(problem.branchCost[1][1][10], 9);
    EXPECT_EQ(problem.branchCost[9][10][10], 899);
    EXPECT_EQ(problem.nodeLabel[1][1], 1000);
    EXPECT_EQ(problem.nodeLabel[10][10], 1099);
}

struct FailureCase {
    const char* name;
    std::string data;
    FailureCode code;
};

class LoadProblemFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoadProblemFailure, RaisesItsFailure) {
    EXPECT_EQ(loadFailure(GetParam().data), static_cast<int>(GetParam().code));
}

// Drops the CRs but keeps the LFs, so the text still has line breaks that do not end a field. In
// the example the title then takes in everything up to the first comma, 3 is the stage count, 2
// passes as the heading, and 12 is a node count above ten.
std::string withLineFeedsOnly(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Bounds are checked as soon as the count is read: nothing follows these counts.
INSTANTIATE_TEST_SUITE_P(
    All, LoadProblemFailure,
    ::testing::Values(
        FailureCase{"EndsInsideTheLabels", EXAMPLE.substr(0, EXAMPLE.size() - 3),
                    FailureCode::InputPastEndOfFile},
        FailureCase{"EndsBeforeTheStageCount", "Title only\r\n", FailureCode::InputPastEndOfFile},
        FailureCase{"EndByteInsideTheCosts",
                    "T\r\n2\r\nH\r\n1,1\r\n\x1A"
                    "5\r\n1,2\r\n",
                    FailureCode::InputPastEndOfFile},
        // The title runs on to the first comma, the stage count becomes 3, and the first
        // node count reads 1 LF 2, which is 12.
        FailureCase{"LineFeedLineEnds", withLineFeedsOnly(EXAMPLE),
                    FailureCode::SubscriptOutOfRange},
        FailureCase{"StageCountZero", "T\r\n0\r\n", FailureCode::SubscriptOutOfRange},
        FailureCase{"StageCountEmpty", "T\r\n\r\n", FailureCode::SubscriptOutOfRange},
        FailureCase{"StageCountNegative", "T\r\n-1\r\n", FailureCode::SubscriptOutOfRange},
        FailureCase{"StageCountBelowOne", "T\r\n0.99\r\n", FailureCode::SubscriptOutOfRange},
        FailureCase{"StageCountEleven", "T\r\n11\r\n", FailureCode::SubscriptOutOfRange},
        FailureCase{"StageCountJustAboveTen", "T\r\n10.01\r\n", FailureCode::SubscriptOutOfRange},
        FailureCase{"NodeCountEleven", "T\r\n3\r\nH\r\n1,11", FailureCode::SubscriptOutOfRange},
        FailureCase{"NodeCountJustAboveTen", "T\r\n1\r\nH\r\n10.5",
                    FailureCode::SubscriptOutOfRange},
        FailureCase{"LabelBeyondSixteenBits", "T\r\n1\r\nH\r\n1\r\n40000\r\n",
                    FailureCode::Overflow},
        FailureCase{"CostBeyondSinglePrecision", "T\r\n2\r\nH\r\n1,1\r\n1E39\r\n",
                    FailureCode::Overflow}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

}  // namespace
}  // namespace wayp
