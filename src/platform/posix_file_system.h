#pragma once

#include "platform/file_system.h"

namespace wayp {

// The host's files through POSIX calls. Every handle is close-on-exec, and a call that a
// signal interrupts is made again.
class PosixFileSystem : public FileSystem {
  public:
    DirectoryResult currentDirectory() override;
    OpenResult openForReading(const std::string& path) override;
    OpenResult openForWriting(const std::string& path) override;
    int createEmptyFile(const std::string& path) override;
    TransferResult read(FileHandle file, char* buffer, std::size_t capacity) override;
    TransferResult write(FileHandle file, const char* bytes, std::size_t size) override;
    int truncateToZero(FileHandle file) override;
    int close(FileHandle file) override;
    bool isCharacterDevice(FileHandle file) override;
    bool isDirectory(FileHandle file) override;
    bool isRegularFile(FileHandle file) override;
    bool directoryExists(const std::string& path) override;
};

}  // namespace wayp
