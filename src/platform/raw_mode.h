#pragma once

#include <termios.h>

#include "platform/terminal.h"

namespace wayp {

// The terminal in raw mode for the life of the guard: no echo, no line editing, no signals
// from keys, bytes passed through unchanged, each read returning as soon as one byte is there.
// The modes found at entry come back when the guard goes away. Keys typed before the guard
// stay queued. Without a terminal device the guard does nothing.
class RawMode {
  public:
    explicit RawMode(const Terminal& terminal);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

  private:
    int fd_;
    // Whether the terminal was put in raw mode, and so has modes to give back.
    bool active_ = false;
    termios saved_{};
};

}  // namespace wayp
