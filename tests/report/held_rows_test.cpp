#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "channels/console_channel.h"
#include "channels/result_file_channel.h"
#include "failure/run_error.h"
#include "platform/posix_file_system.h"
#include "platform/posix_standard_streams.h"
#include "report/result_report.h"
#include "support/fake_screen.h"
#include "support/fault_plan.h"
#include "support/forwarding_channel.h"
#include "support/stage_network.h"
#include "support/temp_directory.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::FaultPlan;
using testing::FileCall;
using testing::readWholeFile;
using testing::TempDirectory;

// What a report left behind: the failure it met, the result file and the sizes of its writes,
// and standard output write by write.
struct Outcome {
    std::optional<int> failure;
    std::string resultFile;
    std::vector<std::size_t> fileWrites;
    std::vector<std::string> consoleWrites;
    bool operator==(const Outcome&) const = default;
};

// Standard output as a socket that keeps each write apart, so that their sizes show.
class WriteByWrite {
  public:
    WriteByWrite() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_), 0); }
    ~WriteByWrite() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    WriteByWrite(const WriteByWrite&) = delete;
    WriteByWrite& operator=(const WriteByWrite&) = delete;

    int writeEnd() const { return ends_[0]; }
    // Every write so far, each one whole.
    std::vector<std::string> writes() const {
        std::vector<std::string> all;
        std::string record(1 << 16, '\0');
        for (;;) {
            const ssize_t got = ::recv(ends_[1], record.data(), record.size(), MSG_DONTWAIT);
            if (got <= 0) {
                return all;
            }
            all.emplace_back(record.data(), static_cast<std::size_t>(got));
        }
    }

  private:
    int ends_[2] = {-1, -1};
};

// How the result file's writes go wrong in a run; nth 0: they do not. `fullConsole`: standard
// output is a full device, so that the console's first send fails.
struct WriteFault {
    int nth = 0;
    int error = 0;
    bool shortened = false;
    bool fullConsole = false;
};

// Where the report starts: after `console` bytes on the console and `file` in the result file.
struct Leads {
    std::size_t console = 0;
    std::size_t file = 0;
};

// The report to a disk file and to a console on standard output, after the leads,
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
    const WriteByWrite output;
    const int full = fault.fullConsole ? ::open("/dev/full", O_WRONLY) : -1;
    const int consoleFd = fault.fullConsole ? full : output.writeEnd();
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
                testing::ForwardingChannel fileCalls(resultFile);
                testing::ForwardingChannel consoleCalls(console);
                writeReport(problem, solution, fileCalls, consoleCalls);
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
    if (full >= 0) {
        ::close(full);
    }
    outcome.resultFile = readWholeFile(dir / "out.rlt");
    outcome.fileWrites = files.writeSizes();
    outcome.consoleWrites = output.writes();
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
    for (int nth = 1; nth <= static_cast<int>(whole.fileWrites.size()); ++nth) {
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

// The console's first send at every byte of the node table's rows and of branch rows, with
// standard output taking it and failing it, and with the file's write-outs where they fall.
TEST(HeldRows, LeaveBothChannelsAsTheCallsOneByOneWhereverTheConsoleSends) {
    std::mt19937 random(2718);
    const StageProblem problem = randomProblem(random, 10);
    for (const std::size_t from : {std::size_t{0}, std::size_t{3300}}) {
        for (std::size_t console = from; console < from + 240; ++console) {
            SCOPED_TRACE(console);
            for (const WriteFault fault : {WriteFault{}, WriteFault{0, 0, false, true}}) {
                const Outcome held = writeOnce(problem, fault, {console, 0}, true);
                ASSERT_EQ(held, writeOnce(problem, fault, {console, 0}, false));
                ASSERT_EQ(held.failure.has_value(), fault.fullConsole);
            }
        }
    }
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
