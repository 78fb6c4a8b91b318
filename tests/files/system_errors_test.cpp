/*
 * Checks the two functions that turn an errno into a failure number: failureForError, which also
 * weighs the step, a missing directory and a character device, and hardwareFailureForError, which
 * reports only hardware faults. Both tests walk a table and name the errno in the message, so one
 * wrong row does not hide the others.
 */
#include "files/system_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace wayp {
namespace {

constexpr FileStep DATA = FileStep::OpeningDataFile;
constexpr FileStep CREATE = FileStep::CreatingResultFile;
constexpr FileStep READ = FileStep::ReadingDataFile;
constexpr FileStep WRITE = FileStep::WritingOrClosing;

// Inputs of one call to failureForError and the number it must give. The two flags change the
// answer for the same errno: ENOENT is 53, but 76 with directoryMissing, and ENOSPC while writing
// is 61, but 57 with characterDevice.
struct ErrorCase {
    FileStep step;
    int error;
    bool directoryMissing;
    bool characterDevice;
    int expected;
};

// One row for each cell of the host's errno table, plus the read of the data file.
constexpr ErrorCase CASES[] = {
    {DATA, ENOENT, false, false, 53},
    {CREATE, ENOENT, false, false, 53},
    {DATA, ENOENT, true, false, 76},
    {CREATE, ENOENT, true, false, 76},
    {DATA, ENOTDIR, false, false, 76},
    {CREATE, ENOTDIR, false, false, 76},
    {DATA, EACCES, false, false, 75},
    {CREATE, EPERM, false, false, 75},
    {WRITE, EISDIR, false, false, 75},
    {DATA, EROFS, false, false, 70},
    {CREATE, ETXTBSY, false, false, 70},
    {WRITE, EBUSY, false, false, 70},
    {WRITE, EAGAIN, false, false, 70},
    {DATA, EMFILE, false, false, 53},
    {DATA, ENFILE, false, false, 53},
    {CREATE, EMFILE, false, false, 67},
    {CREATE, ENFILE, false, false, 67},
    {CREATE, ENOSPC, false, false, 67},
    {CREATE, EDQUOT, false, false, 67},
    {WRITE, ENOSPC, false, false, 61},
    {WRITE, EDQUOT, false, false, 61},
    {WRITE, EFBIG, false, false, 61},
    {DATA, ENXIO, false, false, 68},
    {CREATE, ENODEV, false, false, 68},
    {WRITE, ENXIO, false, false, 68},
    {DATA, ENOMEDIUM, false, false, 71},
    {CREATE, ENOMEDIUM, false, false, 71},
    {WRITE, ENOMEDIUM, false, false, 71},
    {DATA, EMEDIUMTYPE, false, false, 72},
    {CREATE, EMEDIUMTYPE, false, false, 72},
    {WRITE, EMEDIUMTYPE, false, false, 72},
    {DATA, EIO, false, false, 57},
    {CREATE, EIO, false, false, 67},
    {WRITE, EIO, false, false, 75},
    {DATA, ELOOP, false, false, 57},
    {CREATE, ENAMETOOLONG, false, false, 67},
    {WRITE, ENOENT, false, false, 75},
    // On a character device every failure of a write or close is a device I/O error.
    {WRITE, EIO, false, true, 57},
    {WRITE, ENOSPC, false, true, 57},
    {WRITE, EAGAIN, false, true, 57},
    {READ, EAGAIN, false, false, 70},
    {READ, EIO, false, false, 75},
    {READ, ENOSPC, false, false, 75},
    {READ, ENOMEDIUM, false, false, 71},
    {READ, EIO, false, true, 57},
};

TEST(SystemErrors, EachErrnoSortsIntoItsFailureForEachStep) {
    for (const ErrorCase& c : CASES) {
        // The cast lets the result be compared with the plain number in the table.
        EXPECT_EQ(static_cast<int>(
                      failureForError(c.step, c.error, c.directoryMissing, c.characterDevice)),
                  c.expected)
            << "step " << static_cast<int>(c.step) << ", errno " << c.error;
    }
}

// Standard output passes over what it cannot write, but for a hardware fault.
TEST(SystemErrors, OnlyHardwareFaultsAreFailuresOfAStream) {
    // A 0 in the second place means that no failure is expected: a broken pipe or a full disk does
    // not stop output to a stream.
    const std::pair<int, int> cases[] = {
        {EIO, 57},  {ENXIO, 68}, {ENODEV, 68}, {ENOMEDIUM, 71}, {EMEDIUMTYPE, 72},
        {EPIPE, 0}, {ENOSPC, 0}, {EAGAIN, 0},  {EBADF, 0},
    };
    for (const auto& [error, expected] : cases) {
        const auto failure = hardwareFailureForError(error);
        // An empty result is turned into 0 to match the table, so no real failure may have the
        // number 0.
        EXPECT_EQ(failure ? static_cast<int>(*failure) : 0, expected) << "errno " << error;
    }
}

}  // namespace
}  // namespace wayp
