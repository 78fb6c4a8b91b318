#include "app/view_driver.h"

#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "app/progress_line.h"
#include "branches/branch_list.h"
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

// The statuses of sysexits.h, as tools that read data give them: a list that is not a staged
// network (EX_DATAERR), and a problem too large for the memory there is (EX_OSERR).
constexpr int BRANCH_LIST_ERROR_STATUS = 65;
constexpr int NOT_ENOUGH_MEMORY_STATUS = 71;

// The directory part of a path, for telling a missing file from a missing directory.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

// A branch list is read from its path as it stands: it is no data file, and its name passes no
// data file's name check.
std::string readBranchListFile(const std::string& path) {
    PosixFileSystem files;
    const OpenResult opened = files.openForReading(path);
    if (opened.error != 0) {
        throw RunError(failureForError(FileStep::OpeningDataFile, opened.error,
                                       !files.directoryExists(parentOf(path))));
    }
    std::string bytes;
    int error = files.isDirectory(opened.handle) ? -1 : 0;
    std::array<char, 65536> block;
    while (error == 0) {
        const TransferResult got = files.read(opened.handle, block.data(), block.size());
        if (got.error != 0) {
            error = got.error;
        } else if (got.count == 0) {
            break;
        }
        bytes.append(block.data(), got.count);
    }
    files.close(opened.handle);
    if (error == -1) {
        throw RunError(FailureCode::PathFileAccessError);
    }
    if (error != 0) {
        throw RunError(failureForError(FileStep::ReadingDataFile, error));
    }
    return bytes;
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

ExactSolution solve(const ViewRequest& request, const ExactNetwork& network) {
    return solveExact(network, request.maximize ? Goal::Maximum : Goal::Minimum, request.routes);
}

std::string render(const ViewRequest& request, const ExactNetwork& network,
                   const ExactSolution& exact) {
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

// The network of a data file, with the run's own single-precision solution for the report's
// route; a sum the run cannot hold fails the view as it fails the run.
ExactNetwork dataFileNetwork(const ProblemTrace& trace) {
    StageSolution solution;
    solveBackward(trace.problem, solution);
    traceRoute(trace.problem, solution);
    return exactNetwork(trace, solution);
}

std::string errorLines(const std::string& name, const std::vector<BranchListError>& errors) {
    std::string lines;
    for (const BranchListError& error : errors) {
        lines += printableName(name) + ":" + std::to_string(error.line) + ":" +
                 std::to_string(error.column) + ": error: " + error.text + "\n";
    }
    return lines;
}

// A branch list's view; its errors go to standard error (to standard output for --check) with
// the status of a data error.
int runBranchListView(const ViewRequest& request, StandardStreams& streams) {
    // A list of millions of branches takes seconds; a terminal is shown that it is not stuck.
    std::optional<ProgressLine> progress;
    progress.emplace(printableName(request.data), standardErrorIsTerminal());
    BranchListReading reading = readBranchList(readBranchListFile(request.data));
    if (!reading.network) {
        progress.reset();
        const std::string lines = errorLines(request.data, reading.errors);
        if (request.kind == ViewKind::Check) {
            writeView(lines, streams);
        } else {
            writeStandardError(lines);
        }
        return BRANCH_LIST_ERROR_STATUS;
    }
    if (request.kind == ViewKind::Check) {
        return 0;
    }
    reading.network->title = request.data;
    progress->step("solving");
    const ExactSolution exact = solve(request, *reading.network);
    progress->step("writing");
    const std::string text = render(request, *reading.network, exact);
    progress.reset();
    writeView(text, streams);
    return 0;
}

}  // namespace

bool isBranchListName(std::string_view name) {
    constexpr std::string_view SUFFIX = ".csv";
    if (name.size() < SUFFIX.size()) {
        return false;
    }
    for (std::size_t i = 0; i < SUFFIX.size(); ++i) {
        const char c = name[name.size() - SUFFIX.size() + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != SUFFIX[i]) {
            return false;
        }
    }
    return true;
}

std::string lineFeedEndsLine(const std::string& dataName) {
    const std::string name = printableName(dataName);
    return "wayp: " + name + " has LF line ends; data files need CR LF (wayp --check " + name +
           ")\n";
}

int runView(const ViewRequest& request, StandardStreams& streams) {
    // The top of a view: the one place its failure is caught and reported.
    try {
        if (isBranchListName(request.data)) {
            return runBranchListView(request, streams);
        }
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
        const ExactNetwork network = dataFileNetwork(trace);
        writeView(render(request, network, solve(request, network)), streams);
    } catch (const RunError& error) {
        writeStandardError("wayp: " + printableName(request.data) + ": " +
                           std::string(error.message()) + "\n");
        return error.code();
    } catch (const std::bad_alloc&) {
        writeStandardError("wayp: " + printableName(request.data) + ": not enough memory\n");
        return NOT_ENOUGH_MEMORY_STATUS;
    }
    return 0;
}

}  // namespace wayp
