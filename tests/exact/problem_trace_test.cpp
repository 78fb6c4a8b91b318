/*
 * Checks traceProblem against readProblem on the same bytes, and checks the place, text and value
 * of the fields it records. The random test takes a file from mutatedFile, loads it in small
 * blocks through loadAsTheRunDoes, which turns a thrown RunError into its code, and then compares
 * that outcome with the trace. The other tests trace fixed files and pick fields by index, so they
 * rest on the reading order: title, stage count, heading, node counts, costs, labels.
 */
#include "exact/problem_trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "failure/run_error.h"
#include "fields/field_reader.h"
#include "solver/problem_loader.h"
#include "support/memory_source.h"

namespace wayp {
namespace {

// A small valid file, then bytes changed at random from those that have rules of their own.
std::string mutatedFile(std::mt19937& random) {
    std::string data = "T\r\n";
    const int stages = static_cast<int>(random() % 4) + 1;
    data += std::to_string(stages) + "\r\nH\r\n";
    std::vector<int> counts;
    for (int s = 0; s < stages; ++s) {
        counts.push_back(static_cast<int>(random() % 3) + 1);
        data += std::to_string(counts.back()) + (s + 1 < stages ? "," : "\r\n");
    }
    // One row per node of a stage, with a cost for each node of the next: counts 2,3 give two rows
    // of three. A single stage has no rows, so its labels follow the counts directly.
    for (int s = 0; s + 1 < stages; ++s) {
        for (int j = 0; j < counts[static_cast<std::size_t>(s)]; ++j) {
            for (int k = 0; k < counts[static_cast<std::size_t>(s) + 1]; ++k) {
                data += std::to_string(random() % 20) + "." + std::to_string(random() % 10);
                data += k + 1 < counts[static_cast<std::size_t>(s) + 1] ? "," : "\r\n";
            }
        }
    }
    for (int s = 0; s < stages; ++s) {
        for (int j = 0; j < counts[static_cast<std::size_t>(s)]; ++j) {
            data += std::to_string(10 * s + j) +
                    (j + 1 < counts[static_cast<std::size_t>(s)] ? "," : "\r\n");
        }
    }
    static constexpr char ODD_BYTES[] = ",\r\n \t\"x&H.-E%!#9\x1A";
    // The terminator of the literal is cut off and a NUL added by hand, so that it is one of the
    // bytes drawn. The hex escape stays last in the literal, since a hex digit after it would be
    // read as part of it.
    static const std::string ODD = std::string(ODD_BYTES, sizeof ODD_BYTES - 1) + '\0';
    const int changes = static_cast<int>(random() % 4);
    // Each change works on the result of the one before, so the size is taken anew. The check for
    // empty data keeps the remainder below from dividing by zero.
    for (int c = 0; c < changes && !data.empty(); ++c) {
        const std::size_t at = random() % data.size();
        const char byte = ODD[random() % ODD.size()];
        switch (random() % 3) {
            case 0:
                data[at] = byte;
                break;
            case 1:
                data.insert(at, 1, byte);
                break;
            default:
                data.erase(at, 1);
                break;
        }
    }
    return data;
}

// Outcome of one load. When failure is set, the assignment to problem was never reached, so its
// tables mean nothing.
struct Loaded {
    StageProblem problem;
    std::optional<int> failure;
};

Loaded loadAsTheRunDoes(const std::string& data, std::size_t blockSize, bool device) {
    testing::MemorySource source(data, blockSize, device);
    Loaded loaded;
    try {
        loaded.problem = readProblem(source);
    } catch (const RunError& error) {
        loaded.failure = error.code();
    }
    return loaded;
}

// The trace is the run's reading: the same tables, or the same failure, for any bytes; and the
// fields it records tile the bytes read, one after the other.
TEST(ProblemTrace, ReadsWhatTheRunReads) {
    std::mt19937 random(2027);
    for (int round = 0; round < 4000; ++round) {
        const std::string data = mutatedFile(random);
        const bool device = round % 7 == 0;
        const Loaded loaded = loadAsTheRunDoes(data, 1 + random() % 9, device);
        const ProblemTrace trace = traceProblem(data, device);
        SCOPED_TRACE(::testing::PrintToString(data));
        ASSERT_EQ(loaded.failure, trace.failure
                                      ? std::optional<int>(static_cast<int>(*trace.failure))
                                      : std::nullopt);
        if (!loaded.failure) {
            // A comparison of bytes, stricter than one of values: 0 and -0 differ, and table
            // entries that the file never fills must match as well.
            ASSERT_EQ(0, std::memcmp(&loaded.problem, &trace.problem, sizeof(StageProblem)));
        }
        // Each field must begin where the last one ended, so a gap or an overlap fails, while an
        // empty field passes.
        std::size_t at = 0;
        for (const TracedField& field : trace.fields) {
            ASSERT_EQ(at, field.begin);
            ASSERT_LE(field.begin, field.end);
            at = field.end;
        }
        ASSERT_LE(at, trace.end);
        ASSERT_LE(trace.end, data.size());
    }
}

TEST(ProblemTrace, NamesEachFieldAndItsPlace) {
    // Ten fields: title, stage count, heading, two node counts, two costs, three labels. The title
    // spans 12 bytes, its quotes and line end included, though its text has neither. Stages and
    // nodes are numbered from 1, so the label 8 is stage 2, node 2.
    const std::string data = "\"A, title\"\r\n2\r\nHead\r\n1, 2\r\n4x,\t7\r\n5,6,8\r\n";
    const ProblemTrace trace = traceProblem(data, false);
    EXPECT_FALSE(trace.failure);
    EXPECT_EQ("A, title", trace.title);
    ASSERT_EQ(10u, trace.fields.size());
    const TracedField& first = trace.fields[0];
    EXPECT_EQ(FieldRole::Title, first.role);
    EXPECT_EQ(0u, first.begin);
    EXPECT_EQ(12u, first.end);
    const TracedField& cost = trace.fields[5];
    EXPECT_EQ(FieldRole::BranchCost, cost.role);
    EXPECT_EQ(1, cost.stage);
    EXPECT_EQ(1, cost.node);
    EXPECT_EQ(1, cost.next);
    EXPECT_EQ("4x", cost.text);
    EXPECT_EQ("4", cost.exact->text());
    const TracedField& tabbed = trace.fields[6];
    EXPECT_EQ(2, tabbed.next);
    EXPECT_EQ("\t7", tabbed.text);
    EXPECT_EQ(FieldRole::NodeLabel, trace.fields[9].role);
    EXPECT_EQ(2, trace.fields[9].stage);
    EXPECT_EQ(2, trace.fields[9].node);
    EXPECT_EQ(data.size(), trace.end);
}

TEST(ProblemTrace, KeepsTheExactValueOfEachCost) {
    const ProblemTrace trace = traceProblem("t\r\n2\r\nh\r\n1,1\r\n0.1\r\n1,2\r\n", false);
    ASSERT_FALSE(trace.failure);
    EXPECT_EQ("0.1", trace.fields[5].exact->text());
    EXPECT_EQ(0.1f, trace.fields[5].value);
}

TEST(ProblemTrace, RecordsTheFailureAndTheFieldItFailedIn) {
    struct Case {
        std::string data;
        FailureCode failure;
        std::size_t fields;
    };
    // A field that was read and then refused is counted: 1e39 is too large for a float and is the
    // sixth field, 40000 is above 32767 and is the eighth. Where the data ends before the first
    // cost, no field is added for it, which leaves five. Eleven stages fail at once, before the
    // heading is read.
    const Case cases[] = {
        {"t\r\n11\r\nh\r\n", FailureCode::SubscriptOutOfRange, 2},
        {"t\r\n2\r\nh\r\n1,1\r\n", FailureCode::InputPastEndOfFile, 5},
        {"t\r\n2\r\nh\r\n1,1\r\n1e39\r\n", FailureCode::Overflow, 6},
        {"t\r\n2\r\nh\r\n1,1\r\n1\r\n1,40000\r\n", FailureCode::Overflow, 8},
        {"t\r\n2\r\nh\r\n1,1.5%\r\n", FailureCode::TypeMismatch, 5},
    };
    for (const Case& c : cases) {
        const ProblemTrace trace = traceProblem(c.data, false);
        EXPECT_EQ(c.failure, trace.failure) << c.data;
        EXPECT_EQ(c.fields, trace.fields.size()) << c.data;
    }
}

}  // namespace
}  // namespace wayp
