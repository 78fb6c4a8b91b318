#include "app/view_driver.h"

#include <cstdio>

#include "failure/run_error.h"
#include "files/file_slot.h"
#include "files/system_errors.h"
#include "platform/posix_file_system.h"
#include "platform/posix_standard_streams.h"
#include "solver/backward_solver.h"
#include "solver/problem_loader.h"
#include "solver/route_tracer.h"
#include "solver/solution_model.h"
#include "views/json_view.h"
#include "views/svg_view.h"
#include "views/tables_view.h"

namespace wayp {
namespace {

// The data file as the run reads it: the same name check, slot, loader and failures. No
// keyboard device serves KYBD: here, as a view never reads the terminal.
StageProblem readProblem(const std::string& dataName) {
    PosixFileSystem files;
    FileSlot slot(files, nullptr);
    slot.openDataFile(dataName);
    const StageProblem problem = readProblem(slot);
    slot.closeFile();
    return problem;
}

std::string render(ViewKind kind, const StageProblem& problem, const SolutionModel& model) {
    switch (kind) {
        case ViewKind::Tables:
            return tablesView(model);
        case ViewKind::Svg:
            return svgView(problem, model);
        case ViewKind::Json:
            return jsonView(problem, model);
    }
    return {};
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

}  // namespace

int runView(ViewKind kind, const std::string& dataName, StandardStreams& streams) {
    // The top of a view: the one place its failure is caught and reported.
    try {
        const StageProblem problem = readProblem(dataName);
        StageSolution solution;
        solveBackward(problem, solution);
        traceRoute(problem, solution);
        writeView(render(kind, problem, buildSolutionModel(problem, solution)), streams);
    } catch (const RunError& error) {
        writeStandardError("wayp: " + printableName(dataName) + ": " +
                           std::string(error.message()) + "\n");
        return error.code();
    }
    return 0;
}

}  // namespace wayp
