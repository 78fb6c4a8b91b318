/*
 * Walks one table of failure codes and checks two links for each row: the integer value of the
 * enumerator, and the text looked up by that integer. The lookup is given the table's own number,
 * not the enumerator, so a renumbered enumerator and a changed text show up as separate failures.
 * A new code is checked here only once it has a row in the table.
 */
#include "failure/error_messages.h"

#include <gtest/gtest.h>

#include "failure/failure_code.h"

namespace wayp {
namespace {

struct MessageCase {
    FailureCode code;
    int number;
    const char* text;
};

// The numbers and texts the failure report shows, as users and scripts see them.
constexpr MessageCase MESSAGES[] = {
    {FailureCode::Overflow, 6, "Overflow"},
    {FailureCode::TypeMismatch, 13, "Type mismatch"},
    {FailureCode::DeviceTimeout, 24, "Device timeout"},
    {FailureCode::DeviceFault, 25, "Device fault"},
    {FailureCode::OutOfPaper, 27, "Out of paper"},
    {FailureCode::FileNotFound, 53, "File not found"},
    {FailureCode::BadFileMode, 54, "Bad file mode"},
    {FailureCode::DeviceIoError, 57, "Device I/O error"},
    {FailureCode::DiskFull, 61, "Disk full"},
    {FailureCode::InputPastEndOfFile, 62, "Input past end of file"},
    {FailureCode::BadFileName, 64, "Bad file name"},
    {FailureCode::TooManyFiles, 67, "Too many files"},
    {FailureCode::DeviceUnavailable, 68, "Device unavailable"},
    {FailureCode::PermissionDenied, 70, "Permission denied"},
    {FailureCode::DiskNotReady, 71, "Disk not ready"},
    {FailureCode::DiskMediaError, 72, "Disk-media error"},
    {FailureCode::PathFileAccessError, 75, "Path/File access error"},
    {FailureCode::PathNotFound, 76, "Path not found"},
};

TEST(ErrorMessages, EachFailureHasItsNumberAndText) {
    for (const MessageCase& c : MESSAGES) {
        EXPECT_EQ(static_cast<int>(c.code), c.number);
        // The number is streamed because the loop carries on after a mismatch, and it tells which
        // row failed.
        EXPECT_EQ(errorMessage(c.number), c.text) << c.number;
    }
}

}  // namespace
}  // namespace wayp
