#pragma once

#include <functional>
#include <optional>

#include "failure/failure_address.h"
#include "failure/run_error.h"
#include "platform/standard_streams.h"

namespace wayp {

inline constexpr int BREAK_EXIT_STATUS = 130;
inline constexpr char MODULE_NAME[] = "WAYP";
inline constexpr int MODULE_FIELD_WIDTH = 8;

// What the end of a failed run needs of the rest of the program.
struct FailedRunServices {
    StandardStreams& streams;
    // Puts console output where the report follows it: the text drawn so far sent out, the
    // terminal cursor at the console cursor, the last row blank.
    std::function<void()> settleConsole;
    // Closes the file slot, writing out what its buffer holds; gives the second failure that
    // the closing met, if any (the file concerned is released, so it is not closed again).
    std::function<std::optional<RunError>()> closeAllFiles;
    // Discards keys typed ahead, then waits for one key press without echo.
    std::function<void()> awaitKey;
};

// The failure report on standard output, then the end of the run; returns the exit status.
int reportRunError(const RunError& error, FailureAddress address, FailedRunServices& services);

// "*Break*" after the typed text, then the end of the run; returns the exit status.
int reportBreak(FailureAddress address, FailedRunServices& services);

}  // namespace wayp
