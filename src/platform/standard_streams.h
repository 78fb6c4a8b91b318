#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wayp {

// The process's standard input and output, as the program sees them.
class StandardStreams {
  public:
    virtual ~StandardStreams() = default;

    // Whether each is the terminal (decided once at start).
    virtual bool inputIsConsole() const = 0;
    virtual bool outputIsConsole() const = 0;
    // The next byte of standard input; nullopt at its end, or when reading it failed.
    virtual std::optional<unsigned char> readInputByte() = 0;
    // Whether the input ended by a failure (an I/O error) rather than at its end.
    virtual bool inputFailed() const = 0;
    // Bytes for standard output, held until flushOutput() (or until enough are held); bytes
    // the system does not take are passed over. Each call gives the errno of the first write
    // to standard output that failed since the last one given, 0 when none did, so that a
    // failure is told once, by the call that met it or the next; a caller that passes
    // failures over may ignore it.
    int writeOutput(std::string_view bytes) {
        // Inline for the common case, bytes that fit in the room the stream has set aside: a
        // copy, which meets no write and so has no failure to tell.
        if (bytes.size() < heldRoom_) [[likely]] {
            std::copy_n(bytes.data(), bytes.size(), heldNext_);
            heldNext_ += bytes.size();
            heldRoom_ -= bytes.size();
            return 0;
        }
        return writeOutputPastRoom(bytes);
    }
    virtual int flushOutput() = 0;
    // Whether `count` bytes, in one write or in several, would all go into the room set aside,
    // so that none of those writes would write to standard output or meet a failure.
    bool holdsWithoutWrite(std::size_t count) const { return count < heldRoom_; }

  protected:
    // Room for held output that writeOutput fills by itself: bytes go to `next` on while fewer
    // than `room` are written; a write of `room` bytes or more goes to writeOutputPastRoom.
    // Without room (the start) every write does.
    void setHeldRoom(char* next, std::size_t room) {
        heldNext_ = next;
        heldRoom_ = room;
    }
    char* heldNext() const { return heldNext_; }

  private:
    // writeOutput for bytes that do not fit in the room set aside.
    virtual int writeOutputPastRoom(std::string_view bytes) = 0;

    char* heldNext_ = nullptr;
    std::size_t heldRoom_ = 0;
};

}  // namespace wayp
