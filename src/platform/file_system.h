#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace wayp {

// An opened file, as the file system that opened it knows it.
using FileHandle = int;

// Each call reports a refusal as the host's errno value (0: none); the file slot sorts these
// into failure numbers, so nothing here throws.
struct OpenResult {
    FileHandle handle = -1;
    int error = 0;
};

// `count` bytes were moved; `error` says why the call stopped short, 0 when it did not.
struct TransferResult {
    std::size_t count = 0;
    int error = 0;
};

// Which file an open handle reaches, whatever name and link led there.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct DirectoryResult {
    std::string path;
    int error = 0;
};

// The files of the host, as the file slot needs them.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The absolute path of the current directory, with "/" separators.
    virtual DirectoryResult currentDirectory() = 0;
    // An existing file for reading. A FIFO is opened as any file: the open waits for a writer.
    virtual OpenResult openForReading(const std::string& path) = 0;
    // An existing file for writing, its content left in place: it is neither cut nor appended to.
    virtual OpenResult openForWriting(const std::string& path) = 0;
    // Makes a new empty file and closes it at once; refused when the name exists already.
    virtual int createEmptyFile(const std::string& path) = 0;
    // Up to `capacity` bytes; a count of 0 without an error is the end of the file.
    virtual TransferResult read(FileHandle file, char* buffer, std::size_t capacity) = 0;
    // Writes until all `size` bytes are taken or the system takes no more; the count says how
    // many it took.
    virtual TransferResult write(FileHandle file, const char* bytes, std::size_t size) = 0;
    // Cuts the file to length 0.
    virtual int truncateToZero(FileHandle file) = 0;
    // The handle is released whatever the result.
    virtual int close(FileHandle file) = 0;
    virtual bool isCharacterDevice(FileHandle file) = 0;
    virtual bool isDirectory(FileHandle file) = 0;
    // A plain disk file, as opposed to a device, a pipe or a socket.
    virtual bool isRegularFile(FileHandle file) = 0;
    // The file the handle reaches; none when the system cannot tell.
    virtual std::optional<FileIdentity> identity(FileHandle file) = 0;
    // Tells a missing file from a missing directory on its path.
    virtual bool directoryExists(const std::string& path) = 0;
};

}  // namespace wayp
