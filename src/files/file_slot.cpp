#include "files/file_slot.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "failure/run_error.h"
#include "files/device_table.h"
#include "files/system_errors.h"
#include "text/cp437.h"

namespace wayp {
namespace {

std::string parentDirectory(const std::string& path) {
    // "/a/b" gives "/a"; "/b" has its slash at 0, where the part before it would be empty, so the
    // root is named outright.
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

}  // namespace

FileSlot::FileSlot(FileSystem& files, ByteSource* keyboardDevice, StreamGlyphs terminalGlyphs,
                   bool consoleOnTerminal)
    : files_(files),
      keyboard_(keyboardDevice),
      terminalGlyphs_(terminalGlyphs),
      consoleOnTerminal_(consoleOnTerminal) {}

FileSlot::~FileSlot() {
    // Only the handle is given back: buffered bytes and a pending cut are left undone, since
    // carrying them out can throw.
    if (handle_ >= 0) {
        files_.close(handle_);
    }
}

FileName FileSlot::beginOpen(std::string_view name) {
    // Closing comes first and may throw; a name refused afterwards still leaves the earlier file
    // closed.
    closeFile();
    carriageReturnOnly_ = false;
    toTerminal_ = false;
    fill_ = 0;
    truncatePending_ = false;
    // Without a current directory only a name from the root can pass the check.
    const DirectoryResult current = files_.currentDirectory();
    return checkFileName(name, current.error == 0 ? current.path : std::string());
}

bool FileSlot::directoryMissing(int error) {
    // Looks at path_, so an open must store the path before it asks. The directory is looked up
    // only after ENOENT.
    return error == ENOENT && !files_.directoryExists(parentDirectory(path_));
}

void FileSlot::openDataFile(std::string_view name) {
    lineFeedEnds_ = false;
    firstBlockRead_ = false;
    const FileName checked = beginOpen(name);
    if (checked.device) {
        openDevice(*checked.device, false);
        return;
    }
    path_ = checked.path;
    const OpenResult opened = files_.openForReading(path_);
    if (opened.error != 0) {
        throw RunError(failureForError(FileStep::OpeningDataFile, opened.error,
                                       directoryMissing(opened.error)));
    }
    // A directory opens for reading on this host, but it is no data file.
    if (files_.isDirectory(opened.handle)) {
        files_.close(opened.handle);
        throw RunError(FailureCode::PathFileAccessError);
    }
    handle_ = opened.handle;
    target_ = Target::File;
    characterDevice_ = files_.isCharacterDevice(handle_);
    dataFile_ = files_.identity(handle_);
    state_ = State::Reading;
}

void FileSlot::createResultFile(std::string_view name) {
    const FileName checked = beginOpen(name);
    if (checked.device) {
        openDevice(*checked.device, true);
        return;
    }
    path_ = checked.path;
    openDiskFileForWriting();
}

void FileSlot::openDevice(DeviceName name, bool forWriting) {
    const DeviceRule& rule = deviceRule(name);
    // Tested before the kind, so the cases below need not check the direction again; PIPE, which
    // serves neither, is refused here.
    if (!(forWriting ? rule.writable : rule.readable)) {
        throw RunError(rule.refusal);
    }
    switch (rule.kind) {
        case DeviceKind::Keyboard:
            if (keyboard_ == nullptr) {
                throw RunError(FailureCode::DeviceUnavailable);
            }
            openWithoutHandle(Target::Keyboard, State::Reading);
            return;
        case DeviceKind::Screen:
            openWithoutHandle(Target::Screen, State::Writing);
            return;
        case DeviceKind::Terminal:
            if (consoleOnTerminal_) {
                openWithoutHandle(Target::Console, State::Writing);
                return;
            }
            openHostDevice(std::string(rule.hostPath), forWriting);
            // Set only once the open has succeeded; writeToDevice then converts the text to the
            // terminal's glyphs.
            toTerminal_ = true;
            return;
        case DeviceKind::Serial:
        case DeviceKind::Printer:
            openHostDevice(std::string(rule.hostPath), forWriting);
            carriageReturnOnly_ = rule.kind == DeviceKind::Serial;
            return;
        case DeviceKind::None:
            break;
    }
    throw RunError(FailureCode::DeviceUnavailable);
}

void FileSlot::openWithoutHandle(Target target, State state) {
    // handle_ stays negative from the close before, and closeFile knows by that that there is no
    // handle to close.
    target_ = target;
    characterDevice_ = true;
    path_.clear();
    state_ = state;
}

void FileSlot::openDiskFileForWriting() {
    OpenResult opened = files_.openForWriting(path_);
    if (opened.error == ENOENT && !directoryMissing(opened.error)) {
        // EEXIST: the name appeared meanwhile (or is a dangling link); the open tells which.
        const int created = files_.createEmptyFile(path_);
        if (created != 0 && created != EEXIST) {
            throw RunError(
                failureForError(FileStep::CreatingResultFile, created, directoryMissing(created)));
        }
        opened = files_.openForWriting(path_);
    }
    if (opened.error != 0) {
        throw RunError(failureForError(FileStep::CreatingResultFile, opened.error,
                                       directoryMissing(opened.error)));
    }
    // The data file itself, by any name or link: writing it would destroy the problem just
    // read. It is refused before a byte is cut or written.
    if (dataFile_ && files_.identity(opened.handle) == dataFile_) {
        files_.close(opened.handle);
        throw RunError(FailureCode::PathFileAccessError);
    }
    handle_ = opened.handle;
    target_ = Target::File;
    characterDevice_ = files_.isCharacterDevice(handle_);
    // A device reached by its path is written as it comes and never cut; a pipe or a socket
    // cannot be cut either, and holds no older bytes to replace.
    truncatePending_ = !characterDevice_ && files_.isRegularFile(handle_);
    state_ = State::Writing;
    diskFileWriting_ = !characterDevice_;
}

void FileSlot::openHostDevice(const std::string& devicePath, bool forWriting) {
    // A host device that is missing or cannot be opened, whatever the cause, is unavailable.
    const OpenResult opened =
        forWriting ? files_.openForWriting(devicePath) : files_.openForReading(devicePath);
    if (opened.error != 0) {
        throw RunError(FailureCode::DeviceUnavailable);
    }
    handle_ = opened.handle;
    path_ = devicePath;
    target_ = Target::File;
    // Taken as a character device without asking the host, so its output skips the buffer and it
    // is never cut.
    characterDevice_ = true;
    state_ = forWriting ? State::Writing : State::Reading;
}

std::size_t FileSlot::read(char* buffer, std::size_t capacity) {
    if (state_ != State::Reading) {
        return 0;
    }
    if (target_ == Target::Keyboard) {
        return keyboard_->read(buffer, capacity);
    }
    const TransferResult got = files_.read(handle_, buffer, capacity);
    if (got.error != 0) {
        throw RunError(
            failureForError(FileStep::ReadingDataFile, got.error, false, characterDevice_));
    }
    const std::size_t count = std::min(got.count, capacity);
    if (!firstBlockRead_ && !characterDevice_) {
        firstBlockRead_ = true;
        noteLineFeedEnds(std::string_view(buffer, count));
    }
    return count;
}

void FileSlot::noteLineFeedEnds(std::string_view bytes) {
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
         at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r') {
            lineFeedEnds_ = true;
            return;
        }
    }
}

void FileSlot::writeTextAtLength(std::string_view bytes) {
    // Text for the screen or the console target is passed over here without an error, as is text
    // for a closed slot.
    if (state_ != State::Writing || target_ != Target::File) {
        return;
    }
    if (characterDevice_) {
        writeToDevice(bytes);
        return;
    }
    while (!bytes.empty()) {
        // A full buffer goes out only when another byte needs its room.
        if (fill_ == FILE_BUFFER_SIZE) {
            writeOut(false);
        }
        // With room for 3 bytes and 5 to add, 3 are copied, the full buffer goes out on the next
        // turn and the other 2 start the new one.
        const std::size_t count = std::min(FILE_BUFFER_SIZE - fill_, bytes.size());
        std::copy_n(bytes.begin(), count, buffer_.begin() + static_cast<std::ptrdiff_t>(fill_));
        fill_ += count;
        bytes.remove_prefix(count);
    }
}

void FileSlot::writeToDevice(std::string_view bytes) {
    std::string passed;
    passed.reserve(bytes.size());
    // End-of-data bytes are dropped before the glyph conversion, and text made of nothing else
    // causes no write.
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(passed),
                 [](char c) { return static_cast<unsigned char>(c) != END_OF_DATA_BYTE; });
    if (passed.empty()) {
        return;
    }
    if (toTerminal_ && terminalGlyphs_ != StreamGlyphs::Bytes) {
        passed = cp437ForTerminal(passed, terminalGlyphs_ == StreamGlyphs::Utf8, true);
    }
    const TransferResult written = files_.write(handle_, passed.data(), passed.size());
    // The count is compared with the converted text's length; a short write is a device error
    // here, not a full disk. The slot stays open after it.
    if (written.error != 0 || written.count < passed.size()) {
        fail(FailureCode::DeviceIoError, false);
    }
}

void FileSlot::writeOut(bool closing) {
    // Emptied first, so that the close after a failed write-out does not repeat it.
    const std::size_t count = fill_;
    fill_ = 0;
    if (truncatePending_) {
        // Cleared before the attempt, so a failed cut is not tried again at the close. The old
        // contents last until this first write-out.
        truncatePending_ = false;
        const int error = files_.truncateToZero(handle_);
        if (error != 0) {
            fail(failureForError(FileStep::WritingOrClosing, error), closing);
        }
    }
    // Tested after the cut, so a result file closed with nothing written still ends up empty.
    if (count == 0) {
        return;
    }
    const TransferResult written = files_.write(handle_, buffer_.data(), count);
    if (written.error != 0) {
        fail(failureForError(FileStep::WritingOrClosing, written.error), closing);
    }
    if (written.count < count) {
        fail(FailureCode::DiskFull, closing);
    }
}

std::string_view FileSlot::lineEnd() const {
    return carriageReturnOnly_ ? "\r" : DISK_FILE_LINE_END;
}

void FileSlot::closeFile() {
    if (state_ == State::Closed) {
        return;
    }
    if (handle_ < 0) {
        // The keyboard or the screen: nothing to give back.
        state_ = State::Closed;
        return;
    }
    if (state_ == State::Writing && !characterDevice_) {
        // If this throws, fail has already released the file, so the steps below are not needed
        // for it.
        writeOut(true);
    }
    const FileHandle handle = handle_;
    // The slot forgets the handle before closing it, so an error from the close cannot lead the
    // destructor to close it twice.
    handle_ = -1;
    state_ = State::Closed;
    diskFileWriting_ = false;
    const int error = files_.close(handle);
    if (error != 0) {
        throw RunError(failureForError(FileStep::WritingOrClosing, error, false, characterDevice_));
    }
}

void FileSlot::closeAllFiles() {
    closeFile();
}

void FileSlot::release() {
    // Drops unwritten bytes and ignores the close's result, because the caller is about to raise
    // the first failure. A later closeFile then returns at once.
    if (handle_ >= 0) {
        files_.close(handle_);
    }
    handle_ = -1;
    state_ = State::Closed;
    diskFileWriting_ = false;
    fill_ = 0;
    truncatePending_ = false;
}

void FileSlot::fail(FailureCode code, bool closing) {
    // A full disk closes the file so that it keeps what it took. A failure while closing
    // releases the file too, so that the closing is never repeated for it.
    if (closing || code == FailureCode::DiskFull) {
        // Other failures during writing leave the file open, and a later closeFile still closes
        // it.
        release();
    }
    throw RunError(code);
}

}  // namespace wayp
