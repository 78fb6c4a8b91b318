#pragma once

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
    virtual int writeOutput(std::string_view bytes) = 0;
    virtual int flushOutput() = 0;
};

}  // namespace wayp
