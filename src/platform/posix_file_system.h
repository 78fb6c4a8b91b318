#pragma once

#include <cstdint>
#include <optional>

#include "platform/file_system.h"

namespace wayp {

// The host's files through POSIX calls. Every handle is close-on-exec, and a call that a
// signal interrupts is made again. No question is put to the system twice: the current
// directory is asked once (the program never changes it), and the type of an open file once,
// however many of the is... questions are asked about it.
class PosixFileSystem : public FileSystem {
  public:
    DirectoryResult currentDirectory() override;
    OpenResult openForReading(const std::string& path) override;
    OpenResult openForWriting(const std::string& path) override;
    int createEmptyFile(const std::string& path) override;
    TransferResult read(FileHandle file, char* buffer, std::size_t capacity) override;
    // Bytes from `offset` on, leaving the file's own position; safe on several threads at once.
    TransferResult readAt(FileHandle file, char* buffer, std::size_t capacity,
                          std::uint64_t offset);
    // The size of a plain file; none for another kind of file.
    std::optional<std::uint64_t> regularFileSize(FileHandle file);
    TransferResult write(FileHandle file, const char* bytes, std::size_t size) override;
    int truncateToZero(FileHandle file) override;
    int close(FileHandle file) override;
    bool isCharacterDevice(FileHandle file) override;
    bool isDirectory(FileHandle file) override;
    bool isRegularFile(FileHandle file) override;
    std::optional<FileIdentity> identity(FileHandle file) override;
    bool directoryExists(const std::string& path) override;

  private:
    // The type bits of the file on `file`; 0 when the system cannot tell. Its identity is
    // taken by the same look.
    unsigned fileType(FileHandle file);

    std::optional<DirectoryResult> currentDirectory_;
    // The last handle whose type was asked, and that type; forgotten when it is closed.
    FileHandle typedHandle_ = -1;
    unsigned typeOfHandle_ = 0;
    FileIdentity identityOfHandle_;
};

}  // namespace wayp
