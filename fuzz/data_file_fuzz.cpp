// Data file bytes through the whole computing part of a run: the field reader, the loading of
// the network, the backward recursion, the route tracing and the report to two channels.
//
// Properties: a failure is a RunError and nothing else; how the bytes are cut into blocks does
// not change the outcome, nor does reading them from a character device unless they hold 0x1A;
// both channels receive the same items in the same order; the report holds no control byte but
// the CR LF of its line ends.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "failure/run_error.h"
#include "fields/field_reader.h"
#include "fuzz_check.h"
#include "report/result_report.h"
#include "solver/backward_solver.h"
#include "solver/problem_loader.h"
#include "solver/route_tracer.h"
#include "solver/stage_problem.h"
#include "support/memory_source.h"
#include "text/text_channel.h"

namespace {

using wayp::RunError;
using wayp::testing::MemorySource;

// What a channel was given, call by call. Line ends are CR LF, so any other control byte in an
// item would be a control byte in the report.
class RecordingChannel : public wayp::TextChannel {
  public:
    void writeItem(std::string_view text) override { record('I', text); }
    void writeTemplateText(std::string_view text) override { record('T', text); }
    void endLine() override { calls_ += 'E'; }

    const std::string& calls() const { return calls_; }

  private:
    void record(char kind, std::string_view text) {
        for (const char c : text) {
            FUZZ_EXPECT(static_cast<unsigned char>(c) >= 0x20);
        }
        calls_ += kind;
        calls_ += std::to_string(text.size());
        calls_ += ':';
        calls_ += text;
    }

    std::string calls_;
};

// How far a run came and what it computed. Tables are compared bit for bit.
struct Outcome {
    // 0 after a completed run.
    int failure = 0;
    bool loaded = false;
    wayp::StageProblem problem;
    wayp::StageSolution solution;

    bool operator==(const Outcome& other) const {
        return failure == other.failure && loaded == other.loaded &&
               sameBits(problem.stageCount, other.problem.stageCount) &&
               sameBits(problem.nodeCount, other.problem.nodeCount) &&
               sameBits(problem.nodeLabel, other.problem.nodeLabel) &&
               sameBits(problem.branchCost, other.problem.branchCost) &&
               sameBits(solution.costToGo, other.solution.costToGo) &&
               sameBits(solution.nextLabel, other.solution.nextLabel) &&
               sameBits(solution.route, other.solution.route);
    }
    template <typename T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
};

// Loads and solves; with `report`, writes the report as well and checks both channels.
Outcome run(std::string_view bytes, std::size_t block, bool characterDevice, bool report) {
    // The input as a data file that hands out at most `block` bytes a read.
    MemorySource source(std::string(bytes), block, characterDevice);
    Outcome outcome;
    RecordingChannel resultFile;
    RecordingChannel console;
    try {
        wayp::FieldReader reader(source);
        outcome.problem = wayp::loadProblem(reader);
        outcome.loaded = true;
        wayp::solveBackward(outcome.problem, outcome.solution);
        wayp::traceRoute(outcome.problem, outcome.solution);
        if (report) {
            wayp::writeReport(outcome.problem, outcome.solution, resultFile, console);
            // A completed report has at least its separator lines.
            FUZZ_EXPECT(!resultFile.calls().empty());
        }
    } catch (const RunError& error) {
        FUZZ_EXPECT(error.code() >= 1 && error.code() <= 255);
        outcome.failure = error.code();
    }
    // The result file and the console are written statement by statement in the same order, so
    // even a failure part-way leaves them with the same items.
    FUZZ_EXPECT(resultFile.calls() == console.calls());
    // A read of nothing is how the end is told, so the reader must never ask for nothing, and
    // once told it must not ask again.
    FUZZ_EXPECT(!source.askedForNothing() && !source.readAfterEnd());
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome whole = run(bytes, bytes.size() + 1, false, true);
    // Blocks of 1 to 7 bytes put block ends inside fields, line ends and pushed-back bytes.
    const Outcome pieces = run(bytes, size % 7 + 1, false, false);
    FUZZ_EXPECT(whole == pieces);
    // From a character device 0x1A is data, and only there may the outcome differ.
    const Outcome device = run(bytes, size % 5 + 1, true, false);
    if (bytes.find('\x1A') == std::string_view::npos) {
        FUZZ_EXPECT(device == whole);
    }
    return 0;
}
