#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace wayp::testing {

// The kinds of call a fault plan counts; both opens count as Open.
enum class FileCall { Open, Create, Read, Write, Truncate, Close };

struct FileCallRecord {
    FileCall call;
    std::string path;       // for an open or a create
    std::size_t size = 0;   // the bytes passed to a write, the room given to a read
    std::size_t count = 0;  // the bytes a read or write moved
    int error = 0;
};

// Real files with planned faults: the Nth call of a kind fails with a chosen errno, or the Nth
// write takes fewer bytes than it was given. Every call is recorded.
class FaultPlan : public FileSystem {
  public:
    explicit FaultPlan(FileSystem& real) : real_(real) {}

    // The `nth` call (from 1) of `call` fails with `error` without reaching the real files,
    // except that a failed close still releases the real handle.
    void fail(FileCall call, int nth, int error);
    // The `nth` write really writes and reports only its first `taken` bytes.
    void shortenWrite(int nth, std::size_t taken);
    // Opens of `path` reach `replacement` instead, so a test can stand a file in for a device;
    // the record keeps the path that was asked for.
    void substitute(std::string path, std::string replacement);
    // Stands in for the host's current directory.
    void setCurrentDirectory(std::string path) { currentDirectory_ = std::move(path); }
    void failCurrentDirectory(int error) { currentDirectoryError_ = error; }

    const std::vector<FileCallRecord>& calls() const { return calls_; }
    // The byte counts passed to the writes, in order.
    std::vector<std::size_t> writeSizes() const;
    int count(FileCall call) const;

    DirectoryResult currentDirectory() override;
    OpenResult openForReading(const std::string& path) override;
    OpenResult openForWriting(const std::string& path) override;
    int createEmptyFile(const std::string& path) override;
    TransferResult read(FileHandle file, char* buffer, std::size_t capacity) override;
    TransferResult write(FileHandle file, const char* bytes, std::size_t size) override;
    int truncateToZero(FileHandle file) override;
    int close(FileHandle file) override;
    bool isCharacterDevice(FileHandle file) override { return real_.isCharacterDevice(file); }
    bool isDirectory(FileHandle file) override { return real_.isDirectory(file); }
    bool isRegularFile(FileHandle file) override { return real_.isRegularFile(file); }
    std::optional<FileIdentity> identity(FileHandle file) override { return real_.identity(file); }
    bool directoryExists(const std::string& path) override { return real_.directoryExists(path); }

  private:
    struct Fault {
        FileCall call;
        int nth;
        int error;
        std::optional<std::size_t> taken;
    };

    // Counts the call and gives the fault planned for it, if any.
    const Fault* next(FileCall call);
    OpenResult open(const std::string& path, bool forWriting);

    FileSystem& real_;
    std::vector<Fault> faults_;
    std::vector<FileCallRecord> calls_;
    int counts_[6] = {};
    std::vector<std::pair<std::string, std::string>> substitutes_;
    std::optional<std::string> currentDirectory_;
    int currentDirectoryError_ = 0;
};

}  // namespace wayp::testing
