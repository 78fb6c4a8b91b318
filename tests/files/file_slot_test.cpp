/*
 * Drives a FileSlot through opening, reading, writing and closing real files in a fresh directory,
 * while a FaultPlan in between records each host call and can make a chosen one fail. The tests
 * check three things together: the bytes left on disk, the calls that were made and their order,
 * and the failure number raised. Disk output is collected in blocks of 512 bytes, and cutting an
 * existing file is put off until the first block goes out or the file is closed. Comparing closes
 * with successful opens shows whether a handle was lost or released twice.
 */
#include "files/file_slot.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "files/file_slot_fixture.h"
#include "support/failure_of.h"
#include "support/fault_plan.h"

namespace wayp {
namespace {

using testing::failureOf;
using testing::FileCall;
using testing::fileExists;
using testing::FileSlotTest;
using testing::numberedBytes;
using testing::readAll;
using testing::readWholeFile;
using testing::writeWholeFile;

// The old file has 2000 bytes and the new text 5, so without the cut 1995 old bytes would remain
// behind the report.
TEST_F(FileSlotTest, ReplacesALongerExistingFileWhole) {
    writeWholeFile(dir / "r.rlt", std::string(2000, 'o'));
    slot.createResultFile(dir / "r.rlt");
    slot.writeText("new");
    slot.writeText("\r\n");
    slot.closeFile();
    EXPECT_EQ(readWholeFile(dir / "r.rlt"), "new\r\n");
}

// The 1300 bytes go out as 512, 512 and 276. The first item fills the buffer exactly and writes
// nothing; byte 513 pushes the full block out and stays behind alone. The other 787 bytes bring
// the buffered total to 788, which gives one more block and leaves 276 for the close.
TEST_F(FileSlotTest, WritesWholeBlocksOnlyWhenAnotherByteComesThenTheRemainderAtClose) {
    // 0x1A and every other byte reach a disk file unchanged.
    const std::string report = numberedBytes(1299) + "\x1A";
    slot.createResultFile(dir / "r.rlt");
    slot.writeText(report.substr(0, 512));
    EXPECT_EQ(plan.count(FileCall::Write), 0) << "a full buffer waits for the next byte";
    slot.writeText(report.substr(512, 1));
    EXPECT_EQ(plan.writeSizes(), std::vector<std::size_t>({512}));
    slot.writeText(report.substr(513));
    slot.closeFile();
    EXPECT_EQ(plan.writeSizes(), std::vector<std::size_t>({512, 512, 276}));
    EXPECT_EQ(plan.count(FileCall::Truncate), 1);
    const auto firstOf = [&](FileCall call) {
        return std::find_if(plan.calls().begin(), plan.calls().end(),
                            [call](const auto& made) { return made.call == call; });
    };
    // The iterators compare by position in the list of calls. If no cut had been made, the search
    // would return the end of the list and this check would fail too.
    EXPECT_LT(firstOf(FileCall::Truncate), firstOf(FileCall::Write)) << "the cut comes first";
    EXPECT_EQ(readWholeFile(dir / "r.rlt"), report);
    EXPECT_EQ(plan.count(FileCall::Close), successfulOpens());
}

// With no text there is no write to trigger the cut, so closing has to make it; otherwise the old
// content would survive an empty report.
TEST_F(FileSlotTest, CreatedAndClosedWithoutWritingLeavesAnEmptyFile) {
    writeWholeFile(dir / "old.rlt", "old content");
    slot.createResultFile(dir / "old.rlt");
    slot.closeFile();
    EXPECT_EQ(readWholeFile(dir / "old.rlt"), "");
    EXPECT_EQ(plan.count(FileCall::Truncate), 1);
    EXPECT_EQ(plan.count(FileCall::Write), 0);

    slot.createResultFile(dir / "new.rlt");
    // Unlike the first file, this one does not exist yet, so the slot must create it. Closing
    // through closeAllFiles must also leave it in place and empty.
    EXPECT_EQ(plan.count(FileCall::Create), 1);
    slot.closeAllFiles();
    EXPECT_TRUE(fileExists(dir / "new.rlt"));
    EXPECT_EQ(readWholeFile(dir / "new.rlt"), "");
    EXPECT_TRUE(allReleased());
}

// The data is longer than one 512-byte block and its bytes show their position, so a block that is
// lost, repeated or out of order changes the result.
TEST_F(FileSlotTest, ReadsTheDataFileAndClosesIt) {
    const std::string data = numberedBytes(700);
    writeWholeFile(dir / "d.dat", data);
    slot.openDataFile(dir / "d.dat");
    EXPECT_FALSE(slot.isCharacterDevice());
    EXPECT_EQ(readAll(slot), data);
    slot.closeFile();
    slot.closeFile();  // closing a closed slot does nothing
    EXPECT_EQ(plan.count(FileCall::Close), 1);
}

// The directory "sub" is not created. The name opens only because ".." is resolved in the text of
// the path; the host would fail to walk through a missing directory.
TEST_F(FileSlotTest, RelativeNamesStartFromTheCurrentDirectory) {
    writeWholeFile(dir / "d.dat", "5");
    plan.setCurrentDirectory(dir.path() + "/sub");
    slot.openDataFile("..\\d.dat");
    EXPECT_EQ(plan.calls().back().path, dir / "d.dat");
    EXPECT_EQ(readAll(slot), "5");
    slot.closeFile();

    plan.failCurrentDirectory(ENOENT);
    EXPECT_EQ(failureOf([&] { slot.openDataFile("d.dat"); }), 68);
    // The planned failure of the current directory is still in force here, so this open succeeds
    // only if the slot does not depend on it. The file stays open and is released when the slot is
    // destroyed.
    slot.openDataFile(dir / "d.dat");  // a name from the root needs no current directory
}

// The result file may not be the data file by any name: the slot refuses it before a byte is
// cut or written, and releases what it opened.
TEST_F(FileSlotTest, TheDataFileByAnyNameIsRefusedAsTheResultFile) {
    const std::string data = "data that is longer than the report";
    writeWholeFile(dir / "net.dat", data);
    ASSERT_EQ(::symlink("net.dat", (dir / "soft.dat").c_str()), 0);
    ASSERT_EQ(::link((dir / "net.dat").c_str(), (dir / "hard.dat").c_str()), 0);
    // The first two names differ only in spelling, the soft link leads to the same file by another
    // path, and the hard link is an equal name for it. The last one cannot be recognised by
    // comparing or resolving paths, so the check has to rest on the identity of the file.
    for (const std::string name : {"net.dat", "./net.dat", "soft.dat", "hard.dat"}) {
        SCOPED_TRACE(name);
        // A plan and a slot of its own for each name, so the counts below start from zero and
        // nothing remembered from an earlier name can help.
        testing::FaultPlan calls{real};
        FileSlot named{calls, nullptr};
        named.openDataFile(dir / "net.dat");
        EXPECT_EQ(readAll(named), data);
        // The data file is closed before the result file is created, so the slot must still know
        // which file it read after the handle is gone.
        named.closeFile();
        EXPECT_EQ(failureOf([&] { named.createResultFile(dir / name); }), 75);
        EXPECT_EQ(calls.count(FileCall::Truncate), 0);
        EXPECT_EQ(calls.count(FileCall::Write), 0);
        // One close belongs to the data file and the other to the refused result file, which had
        // to be opened before it could be recognised.
        EXPECT_EQ(calls.count(FileCall::Close), 2) << "the result file's handle is released";
        EXPECT_EQ(readWholeFile(dir / "net.dat"), data);
    }
}

// The counterpart of the test above: a different file must be accepted even though a data file was
// read before, and its longer content must be replaced whole.
TEST_F(FileSlotTest, AnotherFileIsReplacedAfterTheDataIsRead) {
    writeWholeFile(dir / "net.dat", "data");
    writeWholeFile(dir / "copy.dat", "data that is longer than the report");
    slot.openDataFile(dir / "net.dat");
    EXPECT_EQ(readAll(slot), "data");
    slot.closeFile();
    slot.createResultFile(dir / "copy.dat");
    slot.writeText("report\r\n");
    slot.closeFile();
    EXPECT_EQ(readWholeFile(dir / "copy.dat"), "report\r\n");
    EXPECT_EQ(readWholeFile(dir / "net.dat"), "data");
}

// The host accepts opening a directory for reading, so that case has to be noticed after the open.
// A missing file and a missing directory on the way to it both come back as ENOENT, yet they must
// give 53 and 76.
TEST_F(FileSlotTest, DirectoriesAndMissingNamesAreRefused) {
    ::mkdir((dir / "sub").c_str(), 0700);
    EXPECT_EQ(failureOf([&] { slot.createResultFile(dir / "sub"); }), 75);
    EXPECT_EQ(failureOf([&] { slot.openDataFile(dir / "sub"); }), 75);
    EXPECT_EQ(failureOf([&] { slot.openDataFile(dir / "none.dat"); }), 53);
    EXPECT_EQ(failureOf([&] { slot.openDataFile(dir / "none/d.dat"); }), 76);
    EXPECT_EQ(failureOf([&] { slot.createResultFile(dir / "none/r.rlt"); }), 76);
    // A plain file where a directory of the path should stand.
    writeWholeFile(dir / "f", "x");
    EXPECT_EQ(failureOf([&] { slot.createResultFile(dir / "f/r.rlt"); }), 76);
    EXPECT_FALSE(fileExists(dir / "none"));
    // A result file whose directory is missing must be refused without any attempt to create it.
    EXPECT_EQ(plan.count(FileCall::Create), 0);
    // The directory opened for reading was released before the failure.
    EXPECT_TRUE(allReleased());
}

TEST_F(FileSlotTest, ANewResultFileThatCannotBeFoundAfterItsCreationIsFileNotFound) {
    // A dangling link: the open finds no file, the create finds the name taken.
    ASSERT_EQ(::symlink((dir / "nowhere/x").c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(failureOf([&] { slot.createResultFile(dir / "link"); }), 53);
    // A new result file takes the steps open, create, open. The first open finds nothing, and the
    // second is the one whose failure is reported.
    EXPECT_EQ(plan.count(FileCall::Open), 2);
}

// Opening a FIFO for reading waits for a writer, so the writing is done by a child process; in one
// process the open would block for good. The reading ends when the child closes its end.
TEST_F(FileSlotTest, AFifoAsTheDataFileIsReadAsAnyFile) {
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child leaves through _exit, so it does not run the rest of the test or the fixture's
    // clean-up, which would otherwise happen in both processes.
    if (writer == 0) {
        writeWholeFile(fifo, "1,2\r\n");
        ::_exit(0);
    }
    slot.openDataFile(fifo);
    EXPECT_EQ(readAll(slot), "1,2\r\n");
    slot.closeFile();
    int status = 0;
    ::waitpid(writer, &status, 0);
}

// The first block takes 512 bytes and the second can take only 488 before the limit of 1000, so
// the host accepts part of it. That short write must be treated as a full disk, failure 61, with
// the accepted bytes kept.
TEST_F(FileSlotTest, AFileSizeLimitGivesDiskFullAndKeepsExactlyTheBytesTaken) {
    const std::string report = numberedBytes(1500);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only this child is limited; without SIGXFSZ ignored the limit would end it.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int code = failureOf([&] {
            slot.createResultFile(dir / "r.rlt");
            slot.writeText(report);
        });
        // Noted before closeAllFiles runs, to prove that the failure itself released the handle.
        const bool closed = allReleased();
        slot.closeAllFiles();  // nothing is left to close or to repeat
        ::_exit(closed && plan.count(FileCall::Close) == 1 ? code : 1);
    }
    // Expectations checked in the child would not reach this process, so its exit status carries
    // the verdict: the failure number if the handle was closed exactly once, otherwise 1.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 61);
    EXPECT_EQ(readWholeFile(dir / "r.rlt"), report.substr(0, 1000));
}

// A character device gets no 512-byte buffering: each item becomes one write, even the one of 600
// bytes. The byte 0x1A is taken out first, so four bytes arrive as three, and an item made of that
// byte alone causes no write at all.
TEST_F(FileSlotTest, ACharacterDeviceByItsPathTakesEachItemAtOnceWithout1AAndIsNeverCut) {
    slot.createResultFile("/dev/null");
    slot.writeText(
        "ab\x1A"
        "c");
    EXPECT_EQ(plan.writeSizes(), std::vector<std::size_t>({3}));
    slot.writeText("\x1A");  // nothing left to pass on
    slot.writeText(std::string(600, 'x'));
    EXPECT_EQ(plan.writeSizes(), std::vector<std::size_t>({3, 600}));
    slot.closeFile();
    EXPECT_EQ(plan.count(FileCall::Truncate), 0);

    // This device refuses each write with ENOSPC. On a disk file that gives 61, but on a character
    // device it must give 57.
    slot.createResultFile("/dev/full");
    EXPECT_EQ(failureOf([&] { slot.writeText("x"); }), 57);
    slot.closeAllFiles();
    EXPECT_EQ(plan.count(FileCall::Close), successfulOpens());
}

// What a test does with the slot, so that a planned fault meets the step it aims at.
enum class Scenario {
    OpenData,        // open an existing data file
    ReadData,        // open it and read it
    CreateExisting,  // create the result file over an existing one
    CreateNew,       // create a result file where none exists
    WriteItem,       // write 600 bytes: the first block goes out
    // The 100 bytes fit in the buffer, so both the cut and the write wait for closeFile, and a
    // fault in either one meets the close.
    CloseResult,     // write 100 bytes and close
};

// One row: while the slot plays the scenario, the given call fails with a host error, and the slot
// must raise the given failure number.
struct FaultCase {
    const char* label;
    Scenario scenario;
    FileCall call;
    // Counts calls of this kind from 1. Creating a new file opens twice, so 2 aims at the open
    // that follows the create.
    int nth;
    int error;
    int failure;
};

// The same host error gives different failures depending on the step. EIO is 57 when opening the
// data file, 67 when opening the result file and 75 when reading, writing or closing; EMFILE is 53
// for the data file but 67 for the result file. The translation therefore needs to know the step
// as well as the error.
constexpr FaultCase FAULTS[] = {
    {"data open, no free handle", Scenario::OpenData, FileCall::Open, 1, EMFILE, 53},
    {"data open, access refused", Scenario::OpenData, FileCall::Open, 1, EACCES, 75},
    {"data open, locked", Scenario::OpenData, FileCall::Open, 1, ETXTBSY, 70},
    {"data open, unit missing", Scenario::OpenData, FileCall::Open, 1, ENXIO, 68},
    {"data open, no medium", Scenario::OpenData, FileCall::Open, 1, ENOMEDIUM, 71},
    {"data open, unknown medium", Scenario::OpenData, FileCall::Open, 1, EMEDIUMTYPE, 72},
    {"data open, I/O error", Scenario::OpenData, FileCall::Open, 1, EIO, 57},
    {"data read, locked", Scenario::ReadData, FileCall::Read, 1, EAGAIN, 70},
    {"data read, I/O error", Scenario::ReadData, FileCall::Read, 1, EIO, 75},
    {"data close refused", Scenario::ReadData, FileCall::Close, 1, EIO, 75},
    {"result open, no free handle", Scenario::CreateExisting, FileCall::Open, 1, EMFILE, 67},
    {"result open, read-only medium", Scenario::CreateExisting, FileCall::Open, 1, EROFS, 70},
    {"result open, access refused", Scenario::CreateExisting, FileCall::Open, 1, EPERM, 75},
    {"result open, device missing", Scenario::CreateExisting, FileCall::Open, 1, ENODEV, 68},
    {"result open, unknown medium", Scenario::CreateExisting, FileCall::Open, 1, EMEDIUMTYPE, 72},
    {"result open, I/O error", Scenario::CreateExisting, FileCall::Open, 1, EIO, 67},
    {"result create, directory full", Scenario::CreateNew, FileCall::Create, 1, ENOSPC, 67},
    {"result create, quota", Scenario::CreateNew, FileCall::Create, 1, EDQUOT, 67},
    {"result create, access refused", Scenario::CreateNew, FileCall::Create, 1, EACCES, 75},
    {"result create, no medium", Scenario::CreateNew, FileCall::Create, 1, ENOMEDIUM, 71},
    {"new result file not found", Scenario::CreateNew, FileCall::Open, 2, ENOENT, 53},
    {"cut, read-only medium", Scenario::WriteItem, FileCall::Truncate, 1, EROFS, 70},
    {"write, locked", Scenario::WriteItem, FileCall::Write, 1, EAGAIN, 70},
    {"write, I/O error", Scenario::WriteItem, FileCall::Write, 1, EIO, 75},
    {"write, no space", Scenario::WriteItem, FileCall::Write, 1, ENOSPC, 61},
    {"write, too big", Scenario::WriteItem, FileCall::Write, 1, EFBIG, 61},
    {"write, no medium", Scenario::WriteItem, FileCall::Write, 1, ENOMEDIUM, 71},
    {"close write-out, locked", Scenario::CloseResult, FileCall::Write, 1, EBUSY, 70},
    {"close write-out, unit gone", Scenario::CloseResult, FileCall::Write, 1, ENXIO, 68},
    {"close cut, I/O error", Scenario::CloseResult, FileCall::Truncate, 1, EIO, 75},
    {"close refused", Scenario::CloseResult, FileCall::Close, 1, EIO, 75},
    {"close, quota", Scenario::CloseResult, FileCall::Close, 1, EDQUOT, 61},
};

// The test framework finds this by the namespace of FaultCase and prints the label; without it, a
// failing row would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.label;
}

// FileSlotTest is a plain fixture, so the parameter interface is added here to let the same
// fixture serve the table.
class FileSlotFault : public FileSlotTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FileSlotFault, RaisesItsFailureAndLeavesNothingToCloseTwice) {
    const FaultCase& c = GetParam();
    // Both files are present for every scenario, so the planned fault is the only thing that can
    // go wrong. They are written without going through the plan and do not use up its count of
    // calls.
    writeWholeFile(dir / "d.dat", "1,2\r\n");
    writeWholeFile(dir / "old.rlt", "old");
    plan.fail(c.call, c.nth, c.error);
    const int code = failureOf([&] {
        switch (c.scenario) {
            case Scenario::OpenData:
                slot.openDataFile(dir / "d.dat");
                break;
            case Scenario::ReadData:
                slot.openDataFile(dir / "d.dat");
                readAll(slot);
                slot.closeFile();
                break;
            case Scenario::CreateExisting:
                slot.createResultFile(dir / "old.rlt");
                break;
            case Scenario::CreateNew:
                slot.createResultFile(dir / "new.rlt");
                break;
            case Scenario::WriteItem:
                slot.createResultFile(dir / "old.rlt");
                slot.writeText(std::string(600, 'w'));
                break;
            case Scenario::CloseResult:
                slot.createResultFile(dir / "old.rlt");
                slot.writeText(std::string(100, 'w'));
                slot.closeFile();
                break;
        }
    });
    EXPECT_EQ(code, c.failure) << c.label;
    // A refused read, or a write-out during an item that the disk did not refuse for room,
    // leaves the file open; an open or close in progress, or a full disk, releases it first.
    const bool keptOpen =
        c.call == FileCall::Read || (c.scenario == Scenario::WriteItem && c.failure != 61);
    // A close that the host refuses still counts as a release, because the slot must not try that
    // handle again. For a write failing with EIO there is one open and no close yet; with ENOSPC
    // the close has already been made.
    EXPECT_EQ(allReleased(), !keptOpen) << c.label;
    // The end of a failed run closes every file: it neither fails again nor repeats a write.
    const int writes = plan.count(FileCall::Write);
    // A result of 0 means that nothing was raised. After a failed write the buffer may still hold
    // text, and it must be dropped here, not tried again.
    EXPECT_EQ(failureOf([&] { slot.closeAllFiles(); }), 0) << c.label;
    EXPECT_EQ(plan.count(FileCall::Write), writes) << c.label;
    EXPECT_TRUE(allReleased()) << c.label;
}

// The rows are numbered in the test names, which is why the checks above print the label as well.
INSTANTIATE_TEST_SUITE_P(HostErrors, FileSlotFault, ::testing::ValuesIn(FAULTS));

// The second write accepts only 100 of its 512 bytes, so the file ends at 512 + 100 = 612. The
// close is counted before the test asks for one, which shows that the slot made it while failing.
TEST_F(FileSlotTest, AShortWriteClosesTheFileFirstAndKeepsWhatWasTaken) {
    plan.shortenWrite(2, 100);
    slot.createResultFile(dir / "r.rlt");
    EXPECT_EQ(failureOf([&] { slot.writeText(std::string(1100, 's')); }), 61);
    EXPECT_EQ(plan.count(FileCall::Close), 1);
    EXPECT_EQ(readWholeFile(dir / "r.rlt"), std::string(612, 's'));
}

// 513 bytes are the fewest that force a block out during an item. Unlike a full disk, this failure
// leaves the release of the handle to the caller's closeFile.
TEST_F(FileSlotTest, AWriteFailureDuringAnItemKeepsTheFileOpenForTheClose) {
    plan.fail(FileCall::Write, 1, EIO);
    slot.createResultFile(dir / "r.rlt");
    EXPECT_EQ(failureOf([&] { slot.writeText(std::string(513, 'e')); }), 75);
    EXPECT_EQ(plan.count(FileCall::Close), 0);
    slot.closeFile();
    EXPECT_EQ(plan.count(FileCall::Close), 1);
}

// The four bytes are still in the buffer when the slot goes out of scope. The destructor closes
// the handle but does not write them, so text reaches the disk for certain only through closeFile.
TEST_F(FileSlotTest, TheDestructorReleasesAHandleLeftOpen) {
    {
        FileSlot scoped(plan, nullptr);
        scoped.createResultFile(dir / "r.rlt");
        scoped.writeText("held");
    }
    EXPECT_EQ(plan.count(FileCall::Close), 1);
    EXPECT_EQ(plan.count(FileCall::Write), 0);
}

}  // namespace
}  // namespace wayp
