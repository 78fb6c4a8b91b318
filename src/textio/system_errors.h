#pragma once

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

}  // namespace wayp
