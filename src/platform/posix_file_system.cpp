/*
 * Wraps POSIX file calls so that failures come back as values, usually an errno with 0 for
 * success. Opening goes through one helper, and questions about an open file's type and identity
 * share one fstat whose answer is kept for a single handle. That answer is keyed by the descriptor
 * number alone, and the system reuses numbers, so a handle asked about here must also be closed
 * here, or the old file's type would stand for the next one.
 */
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

namespace wayp {
namespace {

OpenResult openFile(const std::string& path, int flags) {
    for (;;) {
        // A new file gets the usual mode, narrowed by the user's umask.
        // No terminal named as a file (a serial port) becomes the controlling terminal.
        const int handle = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
        if (handle >= 0) {
            return {handle, 0};
        }
        if (errno != EINTR) {
            return {-1, errno};
        }
    }
}

}  // namespace

DirectoryResult PosixFileSystem::currentDirectory() {
    if (currentDirectory_) {
        return *currentDirectory_;
    }
    // Most directories fit a short buffer, left unfilled: a run calls this at its deepest,
    // where a page-sized array would cost a page of stack.
    std::array<char, 256> buffer;
    // The size counts the terminating null, so a 255-byte path still fits; a longer one fails with
    // ERANGE and goes on to the loop below.
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
        currentDirectory_ = DirectoryResult{std::string(buffer.data()), 0};
        return *currentDirectory_;
    }
    // Grows the buffer for a longer directory name.
    std::vector<char> deeper(buffer.size());
    int error = errno;
    // Only ERANGE is worth a larger buffer. Sizes run 512, 1024 and so on; the check precedes the
    // doubling, so the last try has 2 MiB.
    while (error == ERANGE && deeper.size() <= (1u << 20)) {
        deeper.resize(deeper.size() * 2);
        if (::getcwd(deeper.data(), deeper.size()) != nullptr) {
            currentDirectory_ = DirectoryResult{std::string(deeper.data()), 0};
            return *currentDirectory_;
        }
        error = errno;
    }
    // A failure is kept too: later calls return this same error without asking again.
    currentDirectory_ = DirectoryResult{{}, error};
    return *currentDirectory_;
}

OpenResult PosixFileSystem::openForReading(const std::string& path) {
    return openFile(path, O_RDONLY);
}

OpenResult PosixFileSystem::openForWriting(const std::string& path) {
    // Neither O_CREAT nor O_TRUNC: a missing file is an error, and old contents stay until
    // truncateToZero.
    return openFile(path, O_WRONLY);
}

int PosixFileSystem::createEmptyFile(const std::string& path) {
    // O_EXCL makes an existing name fail with EEXIST, so no file's contents are touched.
    const OpenResult created = openFile(path, O_WRONLY | O_CREAT | O_EXCL);
    if (created.error != 0) {
        return created.error;
    }
    return close(created.handle);
}

TransferResult PosixFileSystem::read(FileHandle file, char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t count = ::read(file, buffer, capacity);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), 0};
        }
        if (errno != EINTR) {
            return {0, errno};
        }
    }
}

TransferResult PosixFileSystem::readAt(FileHandle file, char* buffer, std::size_t capacity,
                                       std::uint64_t offset) {
    for (;;) {
        const ssize_t count = ::pread(file, buffer, capacity, static_cast<off_t>(offset));
        if (count >= 0) {
            return {static_cast<std::size_t>(count), 0};
        }
        if (errno != EINTR) {
            return {0, errno};
        }
    }
}

std::optional<std::uint64_t> PosixFileSystem::regularFileSize(FileHandle file) {
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

// Repeats short writes: if 6 of 10 bytes are taken, the next call offers the 4 from bytes + 6. On
// an error the count still tells how much went out before it.
TransferResult PosixFileSystem::write(FileHandle file, const char* bytes, std::size_t size) {
    std::size_t taken = 0;
    while (taken < size) {
        const ssize_t count = ::write(file, bytes + taken, size - taken);
        if (count > 0) {
            taken += static_cast<std::size_t>(count);
        } else if (count == 0) {
            // Trying again could loop forever. The result has error 0 but a count below size, so
            // callers must compare both.
            break;
        } else if (errno != EINTR) {
            return {taken, errno};
        }
    }
    return {taken, 0};
}

// The file position does not move, so a later write at a position beyond 0 leaves a gap of zeros
// before it.
int PosixFileSystem::truncateToZero(FileHandle file) {
    while (::ftruncate(file, 0) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

int PosixFileSystem::close(FileHandle file) {
    if (file == typedHandle_) {
        typedHandle_ = -1;
    }
    // Linux releases the handle even when close is interrupted, so it is never called twice:
    // a second call could close a handle opened meanwhile.
    if (::close(file) != 0 && errno != EINTR) {
        return errno;
    }
    return 0;
}

unsigned PosixFileSystem::fileType(FileHandle file) {
    if (file != typedHandle_) {
        struct stat status {};
        if (::fstat(file, &status) != 0) {
            // The kept answer is untouched, so the next question about this handle asks again.
            return 0;
        }
        typedHandle_ = file;
        typeOfHandle_ = status.st_mode & S_IFMT;
        identityOfHandle_ = {static_cast<std::uint64_t>(status.st_dev),
                             static_cast<std::uint64_t>(status.st_ino)};
    }
    return typeOfHandle_;
}

bool PosixFileSystem::isCharacterDevice(FileHandle file) {
    return fileType(file) == S_IFCHR;
}

bool PosixFileSystem::isDirectory(FileHandle file) {
    return fileType(file) == S_IFDIR;
}

bool PosixFileSystem::isRegularFile(FileHandle file) {
    return fileType(file) == S_IFREG;
}

std::optional<FileIdentity> PosixFileSystem::identity(FileHandle file) {
    // Called for its effect as well: success means identityOfHandle_ now belongs to this handle.
    if (fileType(file) == 0) {
        return std::nullopt;
    }
    return identityOfHandle_;
}

bool PosixFileSystem::directoryExists(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link to a directory counts; any failure, such as a denied
    // search, reads as false.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace wayp
