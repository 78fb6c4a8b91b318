// Data file bytes through the trace of the data file and the check view: the field-by-field
// reading every view starts from, and the findings the check view makes of it.
//
// Properties: the trace never throws; it fails where the run's own loader fails, with the same
// failure, and where the loader succeeds it loads the same tables bit for bit (from a character
// device too); its fields tile the bytes it read, one after the other from the first byte. The
// check view never throws; its status is the failure number when the run would fail, otherwise
// 1 when it finds anything and 0 when it finds nothing; it says "error" when and only when the
// run would fail; each line of its text is "f.dat:LINE:COLUMN: error: ..." or "...: warning:
// ...", at a place inside the data, in the order of the places, and holds no control byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact/problem_trace.h"
#include "failure/run_error.h"
#include "fuzz_check.h"
#include "solver/problem_loader.h"
#include "solver/stage_problem.h"
#include "support/memory_source.h"
#include "views/check_view.h"

namespace {

using wayp::ProblemTrace;
using wayp::RunError;
using wayp::StageProblem;
using wayp::testing::MemorySource;

constexpr std::string_view NAME = "f.dat";

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Member by member, so that padding plays no part.
bool sameTables(const StageProblem& a, const StageProblem& b) {
    return sameBits(a.stageCount, b.stageCount) && sameBits(a.nodeCount, b.nodeCount) &&
           sameBits(a.nodeLabel, b.nodeLabel) && sameBits(a.branchCost, b.branchCost);
}

// The trace against the run's own reading of the same bytes.
ProblemTrace traceAsTheRunReads(std::string_view bytes, bool characterDevice) {
    ProblemTrace trace;
    bool traceThrew = false;
    try {
        trace = wayp::traceProblem(bytes, characterDevice);
    } catch (...) {
        traceThrew = true;
    }
    FUZZ_EXPECT(!traceThrew);

    MemorySource source(std::string(bytes), bytes.size() + 1, characterDevice);
    std::optional<int> loaderFailure;
    StageProblem loaded;
    try {
        loaded = wayp::readProblem(source);
    } catch (const RunError& error) {
        loaderFailure = error.code();
    }
    FUZZ_EXPECT(trace.failure.has_value() == loaderFailure.has_value());
    if (loaderFailure) {
        FUZZ_EXPECT(static_cast<int>(*trace.failure) == *loaderFailure);
    } else {
        FUZZ_EXPECT(sameTables(trace.problem, loaded));
    }

    std::size_t end = 0;
    for (const wayp::TracedField& field : trace.fields) {
        FUZZ_EXPECT(field.begin == end);
        FUZZ_EXPECT(field.begin <= field.end);
        end = field.end;
    }
    FUZZ_EXPECT(end <= trace.end && trace.end <= bytes.size());
    return trace;
}

// A whole decimal number of at least 1 at `at`, and `at` past it; 0 when there is none.
std::size_t positiveNumber(std::string_view line, std::size_t& at) {
    std::size_t value = 0;
    const std::size_t from = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - from < 12) {
        value = value * 10 + static_cast<std::size_t>(line[at] - '0');
        ++at;
    }
    return value;
}

struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
};

// The check view's text line by line, against the data it speaks of.
void checkReportText(const wayp::CheckReport& report, std::string_view bytes, bool failed) {
    // The length of each line of the data, split at LF as the view counts lines.
    std::vector<std::size_t> lineLengths;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
        if (at == bytes.size() || bytes[at] == '\n') {
            lineLengths.push_back(at - start);
            start = at + 1;
        }
    }

    const std::string_view text = report.text;
    FUZZ_EXPECT(text.empty() || text.back() == '\n');
    bool errorSeen = false;
    Place previous;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_EXPECT(byte >= 0x20 && byte != 0x7F);
        }
        FUZZ_EXPECT(line.substr(0, NAME.size()) == NAME && line.size() > NAME.size() &&
                    line[NAME.size()] == ':');
        std::size_t k = NAME.size() + 1;
        Place place;
        place.line = positiveNumber(line, k);
        FUZZ_EXPECT(place.line >= 1 && k < line.size() && line[k] == ':');
        ++k;
        place.column = positiveNumber(line, k);
        FUZZ_EXPECT(place.column >= 1);
        const std::string_view kind = line.substr(k);
        const bool error = kind.substr(0, 9) == ": error: " && kind.size() > 9;
        const bool warning = kind.substr(0, 11) == ": warning: " && kind.size() > 11;
        FUZZ_EXPECT(error || warning);
        errorSeen = errorSeen || error;
        // On a line of the data, at one of its bytes or just past its last one.
        FUZZ_EXPECT(place.line <= lineLengths.size());
        FUZZ_EXPECT(place.column <= lineLengths[place.line - 1] + 1);
        FUZZ_EXPECT(place.line > previous.line ||
                    (place.line == previous.line && place.column >= previous.column));
        previous = place;
    }
    FUZZ_EXPECT(errorSeen == failed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProblemTrace trace = traceAsTheRunReads(bytes, false);
    // From a character device 0x1A is data: the trace must follow the loader there as well.
    if (bytes.find('\x1A') != std::string_view::npos) {
        traceAsTheRunReads(bytes, true);
    }

    wayp::CheckReport report;
    bool checkThrew = false;
    try {
        report = wayp::checkView(NAME, bytes, trace);
    } catch (...) {
        checkThrew = true;
    }
    FUZZ_EXPECT(!checkThrew);
    if (trace.failure) {
        FUZZ_EXPECT(report.status == static_cast<int>(*trace.failure));
    } else {
        FUZZ_EXPECT(report.status == (report.text.empty() ? 0 : 1));
    }
    checkReportText(report, bytes, trace.failure.has_value());
    return 0;
}
