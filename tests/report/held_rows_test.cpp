#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "channels/console_channel.h"
#include "channels/result_file_channel.h"
#include "failure/run_error.h"
#include "platform/posix_file_system.h"
#include "platform/posix_standard_streams.h"
#include "report/result_report.h"
#include "support/fake_screen.h"
#include "support/fault_plan.h"
#include "support/stage_network.h"
#include "support/temp_directory.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::FaultPlan;
using testing::FileCall;
using testing::readWholeFile;
using testing::TempDirectory;

// What a report left behind: the failure it met, the result file and standard output.
struct Outcome {
    std::optional<int> failure;
    std::string resultFile;
    std::string console;
    int writes = 0;
    bool operator==(const Outcome&) const = default;
};

// How the result file's writes go wrong in a run; nth 0: they do not.
struct WriteFault {
    int nth = 0;
    int error = 0;
    bool shortened = false;
};

// Where the report starts: after `console` bytes on the console and `file` in the result file.
struct Leads {
    std::size_t console = 0;
    std::size_t file = 0;
};

// The report to a disk file and to a console on standard output (a file here), after the leads,
// with the run's channel types (rows held whole) or through TextChannel (every call on its own,
// the plain way).
Outcome writeOnce(const StageProblem& problem, WriteFault fault, Leads leads, bool held) {
    const TempDirectory dir;
    PosixFileSystem real;
    FaultPlan files(real);
    if (fault.shortened) {
        files.shortenWrite(fault.nth, 100);
    } else if (fault.nth > 0) {
        files.fail(FileCall::Write, fault.nth, fault.error);
    }
    const int consoleFd = ::open((dir / "console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(consoleFd, 0);
    Outcome outcome;
    {
        PosixStandardStreams streams(-1, consoleFd);
        FakeScreen screen;
        ConsoleChannel console(screen, &streams);
        FileSlot slot(files, nullptr);
        ResultFileChannel resultFile(slot, console);
        slot.createResultFile(dir / "out.rlt");
        StageSolution solution;
        solution.costToGo[1][1] = 12.5f;
        console.writeTemplateText(std::string(leads.console, 'c'));
        resultFile.writeTemplateText(std::string(leads.file, 'f'));
        try {
            if (held) {
                writeReport(problem, solution, resultFile, console);
            } else {
                writeReport(problem, solution, static_cast<TextChannel&>(resultFile),
                            static_cast<TextChannel&>(console));
            }
            slot.closeFile();
        } catch (const RunError& error) {
            outcome.failure = error.code();
        }
        try {
            slot.closeAllFiles();
        } catch (const RunError&) {
            // The close after a failure: the failure at hand is the one compared.
        }
        streams.flushOutput();
    }
    ::close(consoleFd);
    outcome.resultFile = readWholeFile(dir / "out.rlt");
    outcome.console = readWholeFile(dir / "console");
    outcome.writes = files.count(FileCall::Write);
    return outcome;
}

// A network of `stages` stages of up to ten nodes, with costs of every form a row can show:
// two decimals, blanks (no branch) anywhere in a row, and "%" forms longer than the field.
StageProblem randomProblem(std::mt19937& random, int stages) {
    std::uniform_int_distribution<int> nodes(3, MAX_INDEX);
    std::uniform_int_distribution<int> form(0, 19);
    std::uniform_real_distribution<float> cost(0.0f, 100.0f);
    testing::StageNetwork network;
    std::int16_t label = 1;
    for (int s = 0; s < stages; ++s) {
        network.labels.emplace_back(static_cast<std::size_t>(nodes(random)));
        for (auto& each : network.labels.back()) {
            each = form(random) == 0 ? static_cast<std::int16_t>(-32000 + label) : label;
            ++label;
        }
    }
    for (int s = 0; s + 1 < stages; ++s) {
        auto& rows = network.costs.emplace_back();
        for (std::size_t j = 0; j < network.labels[s].size(); ++j) {
            auto& row = rows.emplace_back();
            for (std::size_t k = 0; k < network.labels[s + 1].size(); ++k) {
                const int kind = form(random);
                row.push_back(kind == 0   ? 1e9f
                              : kind == 1 ? 123456.78f
                              : kind == 2 ? -1e30f
                                          : cost(random));
            }
        }
    }
    return makeProblem(network);
}

// The two ways compared at every write of the result file that fails or is cut short.
void expectTheSameAtEveryFailingWrite(const StageProblem& problem, Leads leads, int& failures) {
    const Outcome whole = writeOnce(problem, {}, leads, true);
    ASSERT_EQ(whole, writeOnce(problem, {}, leads, false));
    ASSERT_EQ(whole.failure, std::nullopt);
    for (int nth = 1; nth <= whole.writes; ++nth) {
        for (const WriteFault fault : {WriteFault{nth, ENOSPC, false}, WriteFault{nth, EIO, false},
                                       WriteFault{nth, 0, true}}) {
            const Outcome held = writeOnce(problem, fault, leads, true);
            ASSERT_EQ(held, writeOnce(problem, fault, leads, false))
                << "write " << nth << ", error " << fault.error;
            failures += held.failure ? 1 : 0;
        }
    }
}

// Rows held whole must leave every byte where the calls one by one leave it, at every write of
// the result file that fails or is cut short, with the console's own block filling up at other
// places in the rows (the bytes before the report move it).
TEST(HeldRows, LeaveBothChannelsAsTheCallsOneByOneAtEveryFailingWrite) {
    std::mt19937 random(5150);
    int failures = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        const StageProblem problem = randomProblem(random, round % 2 == 0 ? 10 : 7);
        expectTheSameAtEveryFailingWrite(problem, {static_cast<std::size_t>(round) * 29, 0},
                                         failures);
    }
    EXPECT_GT(failures, 300);
}

// The file's first write-out at every byte of the node table's rows and of the first branch
// rows, their line ends included, where the file leads and where the console does.
TEST(HeldRows, LeaveBothChannelsAsTheCallsOneByOneWhereverTheFileWritesOut) {
    std::mt19937 random(1207);
    const StageProblem problem = randomProblem(random, 10);
    for (std::size_t file = 0; file < 480; ++file) {
        SCOPED_TRACE(file);
        for (const WriteFault fault : {WriteFault{1, ENOSPC, false}, WriteFault{1, EIO, false}}) {
            const Outcome held = writeOnce(problem, fault, {0, file}, true);
            ASSERT_EQ(held, writeOnce(problem, fault, {0, file}, false));
            ASSERT_NE(held.failure, std::nullopt);
        }
    }
}

}  // namespace
}  // namespace wayp
