#include "app/view_driver.h"

#include <array>
#include <cstdio>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"
#include "exact/problem_trace.h"
#include "failure/run_error.h"
#include "files/file_slot.h"
#include "files/system_errors.h"
#include "platform/posix_file_system.h"
#include "platform/posix_standard_streams.h"
#include "solver/backward_solver.h"
#include "solver/route_tracer.h"
#include "views/check_view.h"
#include "views/json_view.h"
#include "views/svg_view.h"

namespace wayp {
namespace {

struct DataBytes {
    std::string bytes;
    bool characterDevice = false;
};

// The data file as the run opens it: the same name check, slot and failures. No keyboard
// device serves KYBD: here, as a view never reads the terminal. The bytes are read whole, so
// that every field keeps its place in them.
DataBytes readData(const std::string& dataName) {
    PosixFileSystem files;
    FileSlot slot(files, nullptr);
    slot.openDataFile(dataName);
    DataBytes data;
    data.characterDevice = slot.isCharacterDevice();
    std::array<char, 65536> block;
    for (;;) {
        const std::size_t count = slot.read(block.data(), block.size());
        if (count == 0) {
            break;
        }
        data.bytes.append(block.data(), count);
    }
    slot.closeFile();
    return data;
}

// Standard output fails as it does for the run: a reader that stops early (a closed pipe) is
// no failure, a full disk is Disk full, a hardware fault its own failure.
void writeView(const std::string& text, StandardStreams& streams) {
    int error = streams.writeOutput(text);
    const int flushError = streams.flushOutput();
    if (error == 0) {
        error = flushError;
    }
    if (error == 0) {
        return;
    }
    if (const auto failure = standardOutputFailureForError(error)) {
        throw RunError(*failure);
    }
}

// The name as given, with every byte a terminal could take for a control shown as \xHH.
std::string printableName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

std::string render(const ViewRequest& request, const ProblemTrace& trace) {
    // The run's own single-precision solution, for the report's route; a sum it cannot hold
    // fails the view as it fails the run.
    StageSolution solution;
    solveBackward(trace.problem, solution);
    traceRoute(trace.problem, solution);
    const ExactNetwork network = exactNetwork(trace, solution);
    const ExactSolution exact = solveExact(
        network, request.maximize ? Goal::Maximum : Goal::Minimum, request.routes);
    switch (request.kind) {
        case ViewKind::Tables:
            return tablesView(network, exact, request.format);
        case ViewKind::Svg:
            return svgView(network, exact);
        case ViewKind::Json:
            return jsonView(network, exact);
        case ViewKind::Check:
            break;
    }
    return {};
}

}  // namespace

std::string lineFeedEndsLine(const std::string& dataName) {
    const std::string name = printableName(dataName);
    return "wayp: " + name + " has LF line ends; data files need CR LF (wayp --check " + name +
           ")\n";
}

int runView(const ViewRequest& request, StandardStreams& streams) {
    // The top of a view: the one place its failure is caught and reported.
    try {
        const DataBytes data = readData(request.data);
        const ProblemTrace trace = traceProblem(data.bytes, data.characterDevice);
        if (request.kind == ViewKind::Check) {
            const CheckReport report = checkView(request.data, data.bytes, trace);
            writeView(report.text, streams);
            return report.status;
        }
        if (trace.failure) {
            throw RunError(*trace.failure);
        }
        writeView(render(request, trace), streams);
    } catch (const RunError& error) {
        writeStandardError("wayp: " + printableName(request.data) + ": " +
                           std::string(error.message()) + "\n");
        return error.code();
    }
    return 0;
}

}  // namespace wayp
