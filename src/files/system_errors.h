#pragma once

#include <optional>

#include "failure/failure_code.h"

namespace wayp {

// The file steps whose refusals sort differently into failure numbers.
enum class FileStep {
    OpeningDataFile,
    CreatingResultFile,
    ReadingDataFile,
    WritingOrClosing,
};

// The failure for an errno value that `step` met. `directoryMissing`: an ENOENT came from a
// directory of the path rather than from the file itself. `characterDevice`: the open file is
// a character device, where every failure of a read, write or close is a device I/O error.
FailureCode failureForError(FileStep step, int error, bool directoryMissing = false,
                            bool characterDevice = false);

// The failure for an errno value that reports a hardware fault (a unit missing or not ready, an
// unknown medium, an I/O error); none for a refusal, such as a closed pipe or a full disk,
// where the bytes are merely not taken.
std::optional<FailureCode> hardwareFailureForError(int error);

// The failure for an error of a write to standard output: a full disk (ENOSPC, EDQUOT, EFBIG,
// or 0 for a write that took nothing) is Disk full, as on the result file, and a hardware fault
// is its own failure; none for what is only passed over, such as a closed pipe.
std::optional<FailureCode> standardOutputFailureForError(int error);

}  // namespace wayp
