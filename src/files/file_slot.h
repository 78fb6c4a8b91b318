#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "failure/failure_code.h"
#include "fields/byte_source.h"
#include "files/file_names.h"
#include "platform/file_system.h"
#include "text/stream_glyphs.h"

namespace wayp {

// The result file grows in blocks of this size; the remainder goes out at the close.
constexpr std::size_t FILE_BUFFER_SIZE = 512;
// The line end of a disk file (and of every device but a serial port).
inline constexpr std::string_view DISK_FILE_LINE_END = "\r\n";

// The one file slot of a run: first the data file is read through it, then the result file is
// written through it. At most one file is open at a time. Every refusal raises a RunError.
class FileSlot : public ByteSource {
  public:
    // `keyboardDevice` serves the data file name KYBD:; null where there is none.
    // `terminalGlyphs`: how the terminal (CONS:) shows code page 437; Bytes when there is none.
    // `consoleOnTerminal`: the console draws on that terminal, so CONS: is written through the
    // console, at its cursor, and keeps its place among the console's own text.
    FileSlot(FileSystem& files, ByteSource* keyboardDevice,
             StreamGlyphs terminalGlyphs = StreamGlyphs::Bytes, bool consoleOnTerminal = false);
    // Releases a handle still open without writing out the buffer: closeAllFiles() is the
    // close that keeps the data.
    ~FileSlot() override;
    FileSlot(const FileSlot&) = delete;
    FileSlot& operator=(const FileSlot&) = delete;

    // Opens the named device or the existing file for reading.
    void openDataFile(std::string_view name);
    // Opens the named device, or the file for writing: an existing file is cut at the first
    // write-out or at the close, so it is always replaced whole; a missing one is created.
    void createResultFile(std::string_view name);
    // Writes out what the buffer holds (with the pending cut), then releases the handle.
    // Nothing happens when the slot is closed. A failure leaves the slot closed.
    void closeFile();
    // The close of every open file at the end of a run or of a failed run; in this program
    // there is only the slot, so it is closeFile().
    void closeAllFiles();

    std::size_t read(char* buffer, std::size_t capacity) override;
    bool isCharacterDevice() const override { return characterDevice_; }
    // Whether the first block read from the data file last opened (and closed since, perhaps)
    // holds a line feed that no carriage return comes before: a file with Linux line ends, which
    // a run misreads. One block tells, as such a file has line ends from its first lines on, and
    // looking further would cost every run a scan of all its data.
    bool dataHadLineFeedEnds() const { return lineFeedEnds_; }

    // The bytes of one item for the result file. A disk file takes them into the buffer; a
    // character device receives them before this returns, bytes 0x1A dropped.
    void writeText(std::string_view bytes) {
        // Inline for the common case, an item of a disk file that fits in the buffer.
        if (diskFileWriting_ && bytes.size() <= FILE_BUFFER_SIZE - fill_) {
            // The copy comes last, so that nothing waits on it.
            char* const to = buffer_.data() + fill_;
            fill_ += bytes.size();
            std::copy_n(bytes.data(), bytes.size(), to);
            return;
        }
        writeTextAtLength(bytes);
    }
    // CR for a serial port, CR LF for everything else.
    std::string_view lineEnd() const;
    // A disk file open for writing, whose bytes gather in the buffer: neither a device nor the
    // console, and its line end is DISK_FILE_LINE_END.
    bool writesToDiskFile() const { return diskFileWriting_; }
    // For a disk file: how many more bytes its buffer takes before it is written out.
    std::size_t roomBeforeWriteOut() const { return FILE_BUFFER_SIZE - fill_; }
    // The result goes to the console channel (SCRN:); the slot itself takes no bytes then.
    bool writesToScreen() const { return target_ == Target::Screen && state_ == State::Writing; }
    // CONS: on the terminal the console draws on: bytes at the console's cursor, no line width.
    bool writesToConsole() const { return target_ == Target::Console && state_ == State::Writing; }

  private:
    enum class State { Closed, Reading, Writing };
    enum class Target { File, Keyboard, Screen, Console };

    // Closes the open file, forgets what it left behind, and checks the name for the next.
    FileName beginOpen(std::string_view name);
    bool directoryMissing(int error);
    void openDevice(DeviceName name, bool forWriting);
    // The keyboard, the screen or the console: served inside the program, no handle of its own.
    void openWithoutHandle(Target target, State state);
    void openHostDevice(const std::string& devicePath, bool forWriting);
    void openDiskFileForWriting();
    // writeText for an item that goes to a device or does not fit in the buffer as it stands.
    void writeTextAtLength(std::string_view bytes);
    void noteLineFeedEnds(std::string_view bytes);
    void writeOut(bool closing);
    void writeToDevice(std::string_view bytes);
    // Gives the handle back, ignoring the answer: the failure at hand is the one to report.
    void release();
    [[noreturn]] void fail(FailureCode code, bool closing);

    FileSystem& files_;
    ByteSource* keyboard_;
    State state_ = State::Closed;
    Target target_ = Target::File;
    FileHandle handle_ = -1;
    // The normalised path of the open file, or the host device opened for a device name.
    std::string path_;
    // The disk file the data was read from, which the result file may not be.
    std::optional<FileIdentity> dataFile_;
    bool characterDevice_ = false;
    bool carriageReturnOnly_ = false;
    bool lineFeedEnds_ = false;
    bool firstBlockRead_ = false;
    StreamGlyphs terminalGlyphs_;
    bool consoleOnTerminal_;
    // Written to the terminal itself (CONS:), which is shown glyphs, never raw bytes.
    bool toTerminal_ = false;
    bool truncatePending_ = false;
    // Open for writing, a disk file (State::Writing, Target::File, no character device), kept
    // as one flag for the test of every item.
    bool diskFileWriting_ = false;
    // On a cache line's start: the kernel copies a block out of it faster than from an odd place.
    alignas(64) std::array<char, FILE_BUFFER_SIZE> buffer_{};
    std::size_t fill_ = 0;
};

}  // namespace wayp
