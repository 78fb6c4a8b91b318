/*
 * Maps an errno value, with the file step that met it, to one of the program's failure codes. It
 * works only on its arguments: it neither reads errno nor keeps state, so the caller must save the
 * error before another call changes it. failureForError always gives a code, falling back on
 * otherFailure, while the other two functions return empty for an error that is not theirs to
 * report. All three share the table in unitFailure.
 */
#include "files/system_errors.h"

#include <cerrno>

namespace wayp {
namespace {

// The answer of the last resort, for an errno that no other rule names.
FailureCode otherFailure(FileStep step) {
    switch (step) {
        case FileStep::OpeningDataFile:
            return FailureCode::DeviceIoError;
        case FileStep::CreatingResultFile:
            return FailureCode::TooManyFiles;
        case FileStep::ReadingDataFile:
        case FileStep::WritingOrClosing:
            return FailureCode::PathFileAccessError;
    }
    return FailureCode::DeviceIoError;
}

// A unit that is missing or not ready, or a medium of an unknown type, whatever the step.
std::optional<FailureCode> unitFailure(int error) {
    switch (error) {
        case ENXIO:
        case ENODEV:
            return FailureCode::DeviceUnavailable;
        case ENOMEDIUM:
            return FailureCode::DiskNotReady;
        case EMEDIUMTYPE:
            return FailureCode::DiskMediaError;
        default:
            return std::nullopt;
    }
}

}  // namespace

FailureCode failureForError(FileStep step, int error, bool directoryMissing, bool characterDevice) {
    const bool opening = step == FileStep::OpeningDataFile || step == FileStep::CreatingResultFile;
    // This test precedes the table, so ENOSPC while writing to a character device is
    // DeviceIoError, not DiskFull. Opening a device still goes through the table.
    if (characterDevice && !opening) {
        return FailureCode::DeviceIoError;
    }
    switch (error) {
        // Outside the opening steps the break leads to otherFailure: ENOENT while reading gives
        // PathFileAccessError.
        case ENOENT:
            if (!opening) {
                break;
            }
            return directoryMissing ? FailureCode::PathNotFound : FailureCode::FileNotFound;
        case ENOTDIR:
            if (!opening) {
                break;
            }
            return FailureCode::PathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
            return FailureCode::PathFileAccessError;
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case EAGAIN:
            return FailureCode::PermissionDenied;
        case EMFILE:
        case ENFILE:
            if (step == FileStep::OpeningDataFile) {
                return FailureCode::FileNotFound;
            }
            if (step == FileStep::CreatingResultFile) {
                return FailureCode::TooManyFiles;
            }
            break;
        case ENOSPC:
        case EDQUOT:
            if (step == FileStep::CreatingResultFile) {
                return FailureCode::TooManyFiles;
            }
            if (step == FileStep::WritingOrClosing) {
                return FailureCode::DiskFull;
            }
            break;
        case EFBIG:
            if (step == FileStep::WritingOrClosing) {
                return FailureCode::DiskFull;
            }
            break;
        default:
            if (const std::optional<FailureCode> unit = unitFailure(error)) {
                return *unit;
            }
            break;
    }
    return otherFailure(step);
}

// EIO is tested here because failureForError also uses unitFailure and answers EIO by step:
// PathFileAccessError for a disk file being written.
std::optional<FailureCode> hardwareFailureForError(int error) {
    return error == EIO ? FailureCode::DeviceIoError : unitFailure(error);
}

std::optional<FailureCode> standardOutputFailureForError(int error) {
    // Zero must be caught here, since hardwareFailureForError(0) is empty and would let a write
    // that took nothing pass.
    if (error == 0 || error == ENOSPC || error == EDQUOT || error == EFBIG) {
        return FailureCode::DiskFull;
    }
    return hardwareFailureForError(error);
}

}  // namespace wayp
