#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/standard_streams.h"

namespace wayp {

// Held output is written once it reaches this size.
inline constexpr std::size_t OUTPUT_BLOCK_SIZE = 4096;

// Standard input and output as POSIX descriptors. Each counts as the console when it is a
// terminal, decided when the object is made. Output is held until flushOutput() or until a
// block of it is full; bytes that standard output does not take (a closed pipe, a full disk)
// are passed over, and the failure is given by the call that met it.
class PosixStandardStreams : public StandardStreams {
  public:
    // Descriptors 0 and 1.
    PosixStandardStreams();
    // Other descriptors, which stay the caller's.
    PosixStandardStreams(int inputFd, int outputFd);
    // Sends what is still held.
    ~PosixStandardStreams() override;
    PosixStandardStreams(const PosixStandardStreams&) = delete;
    PosixStandardStreams& operator=(const PosixStandardStreams&) = delete;

    bool inputIsConsole() const override { return inputIsConsole_; }
    bool outputIsConsole() const override { return outputIsConsole_; }
    // One byte per read, so nothing past the byte asked for is taken from the input; a read
    // error ends it too, and inputFailed() tells which.
    std::optional<unsigned char> readInputByte() override;
    bool inputFailed() const override { return inputFailed_; }
    int flushOutput() override;

  private:
    // Room for a block and the item that fills it (a longer item goes out at once, behind what
    // is held): held output never moves, and what follows it on the heap is near.
    static constexpr std::size_t HELD_CAPACITY = OUTPUT_BLOCK_SIZE + 512;

    // The room writeOutput fills by itself is what is left of the block: a write that fills
    // the block, or more, comes here.
    int writeOutputPastRoom(std::string_view bytes) override;
    int writeWithHeld(std::string_view bytes);
    int sendHeld();
    std::size_t heldCount() const { return static_cast<std::size_t>(heldNext() - held_.get()); }
    void setHeldCount(std::size_t count) {
        setHeldRoom(held_.get() + count, OUTPUT_BLOCK_SIZE - count);
    }
    // The bytes written whole, or the errno of the failure that cut them short.
    int send(const char* bytes, std::size_t count);

    int inputFd_;
    int outputFd_;
    bool inputIsConsole_;
    bool outputIsConsole_;
    // Held output, from held_ to heldNext(), always less than a block between two calls.
    std::unique_ptr<char[]> held_ = std::make_unique_for_overwrite<char[]>(HELD_CAPACITY);
    bool inputFailed_ = false;
};

// One line for standard error, written at once (standard error holds nothing back).
void writeStandardError(std::string_view line);
// Whether standard error is a terminal, where a line may be rewritten in place.
bool standardErrorIsTerminal();

}  // namespace wayp
