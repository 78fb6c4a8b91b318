#pragma once

#include <cstdint>

namespace wayp {

// The one list of the failures a step of a run can raise: name, number, and the text the
// failure report shows for it (plain ASCII, without a final period or line end). The codes
// below and the message table are both made from it.
#define WAYP_FAILURES(FAILURE)                                 \
    FAILURE(Overflow, 6, "Overflow")                           \
    FAILURE(SubscriptOutOfRange, 9, "Subscript out of range")  \
    FAILURE(TypeMismatch, 13, "Type mismatch")                 \
    FAILURE(DeviceTimeout, 24, "Device timeout")               \
    FAILURE(DeviceFault, 25, "Device fault")                   \
    FAILURE(OutOfPaper, 27, "Out of paper")                    \
    FAILURE(FileNotFound, 53, "File not found")                \
    FAILURE(BadFileMode, 54, "Bad file mode")                  \
    FAILURE(DeviceIoError, 57, "Device I/O error")             \
    FAILURE(DiskFull, 61, "Disk full")                         \
    FAILURE(InputPastEndOfFile, 62, "Input past end of file")  \
    FAILURE(BadFileName, 64, "Bad file name")                  \
    FAILURE(TooManyFiles, 67, "Too many files")                \
    FAILURE(DeviceUnavailable, 68, "Device unavailable")       \
    FAILURE(PermissionDenied, 70, "Permission denied")         \
    FAILURE(DiskNotReady, 71, "Disk not ready")                \
    FAILURE(DiskMediaError, 72, "Disk-media error")            \
    FAILURE(PathFileAccessError, 75, "Path/File access error") \
    FAILURE(PathNotFound, 76, "Path not found")

enum class FailureCode : std::uint8_t {
#define WAYP_FAILURE_CODE(name, number, text) name = number,
    WAYP_FAILURES(WAYP_FAILURE_CODE)
#undef WAYP_FAILURE_CODE
};

}  // namespace wayp
