#include "app/view_driver.h"

#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "app/progress_line.h"
#include "branches/branch_list.h"
#include "branches/compact_network.h"
#include "branches/compact_solver.h"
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
#include "threads/parallel.h"
#include "views/check_view.h"
#include "views/compact_json_view.h"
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

// A branch list, read from its path as it stands: it is no data file, and its name passes no
// data file's name check.
class ListFile {
  public:
    explicit ListFile(const std::string& path) {
        const OpenResult opened = files_.openForReading(path);
        if (opened.error != 0) {
            throw RunError(failureForError(FileStep::OpeningDataFile, opened.error,
                                           !files_.directoryExists(parentOf(path))));
        }
        handle_ = opened.handle;
        if (files_.isDirectory(handle_)) {
            files_.close(handle_);
            throw RunError(FailureCode::PathFileAccessError);
        }
    }
    ~ListFile() { files_.close(handle_); }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    // The next bytes, at most `room`; 0 at the end.
    std::size_t read(char* to, std::size_t room) {
        const TransferResult got = files_.read(handle_, to, room);
        if (got.error != 0) {
            throw RunError(failureForError(FileStep::ReadingDataFile, got.error));
        }
        return got.count;
    }
    // Bytes from `offset` on, filling `room` unless the file ends first.
    std::size_t readAt(char* to, std::size_t room, std::uint64_t offset) {
        std::size_t held = 0;
        while (held < room) {
            const TransferResult got =
                files_.readAt(handle_, to + held, room - held, offset + held);
            if (got.error != 0) {
                throw RunError(failureForError(FileStep::ReadingDataFile, got.error));
            }
            if (got.count == 0) {
                break;
            }
            held += got.count;
        }
        return held;
    }
    // The size of a plain file; none for a pipe or a device.
    std::optional<std::uint64_t> size() { return files_.regularFileSize(handle_); }

  private:
    PosixFileSystem files_;
    FileHandle handle_ = -1;
};

std::string readBranchListFile(const std::string& path) {
    ListFile file(path);
    std::string bytes;
    std::array<char, 65536> block;
    while (const std::size_t count = file.read(block.data(), block.size())) {
        bytes.append(block.data(), count);
    }
    return bytes;
}

// Standard output fails as it does for the run: a reader that stops early (a closed pipe) is
// no failure, a full disk is Disk full, a hardware fault its own failure.
void throwOutputFailure(int error) {
    if (error == 0) {
        return;
    }
    if (const auto failure = standardOutputFailureForError(error)) {
        throw RunError(*failure);
    }
}

void writeView(const std::string& text, StandardStreams& streams) {
    const int error = streams.writeOutput(text);
    const int flushError = streams.flushOutput();
    throwOutputFailure(error != 0 ? error : flushError);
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

Goal goalOf(const ViewRequest& request) {
    return request.maximize ? Goal::Maximum : Goal::Minimum;
}

ExactSolution solve(const ViewRequest& request, const ExactNetwork& network) {
    return solveExact(network, goalOf(request), request.routes);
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
    // The JSON view and the check of a list in the plain form take the fast way: the list read
    // in blocks on every thread into a few bytes a branch, summed in 64-bit cost units. Any
    // other list, or one with an error, is read whole by the general reader, which says why.
    if ((request.kind == ViewKind::Json || request.kind == ViewKind::Check) &&
        request.routes == 0) {
        const std::size_t threads = machineThreads();
        std::optional<CompactNetwork> compact;
        {
            ListFile file(request.data);
            // Only a plain file can be read in pieces at once.
            if (const std::optional<std::uint64_t> size = file.size()) {
                compact = readCompactList(
                    [&](char* to, std::size_t room, std::uint64_t offset) {
                        return file.readAt(to, room, offset);
                    },
                    *size, threads);
            }
        }
        if (compact && request.kind == ViewKind::Check) {
            return 0;
        }
        if (compact) {
            progress->step("solving");
            const CompactSolution solution = solveCompact(*compact, goalOf(request), threads);
            progress->step("writing");
            int error = 0;
            writeCompactJson(*compact, solution, request.data, threads,
                             [&](std::string_view piece) {
                                 const int pieceError = streams.writeOutput(piece);
                                 error = error != 0 ? error : pieceError;
                             });
            const int flushError = streams.flushOutput();
            progress.reset();
            throwOutputFailure(error != 0 ? error : flushError);
            return 0;
        }
    }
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
