#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace wayp {

// The bytes that leave the screen as a shell expects it: the full-screen scroll region (with
// the cursor saved around it, since setting the region homes the cursor), the terminal's own
// cursor shape, the default rendition, the cursor visible and autowrap on.
std::string_view screenResetSequence();

// The one record of how to leave the terminal as it was found. It is filled in advance, so that
// restoreTerminal() needs nothing but write() and tcsetattr() and can run in a signal handler.
//
// Records the terminal's descriptor and, when it is a terminal device, the modes it was found
// in (`found` null otherwise). Replaces any earlier record.
void recordTerminal(int fd, const termios* found);
// From now on the restore also sends the screen reset sequence: the screen has been set up.
void recordScreenSetUp();
// Empties the record; restoreTerminal() then does nothing.
void forgetTerminal();

// While raw mode is in force on `fd`, the modes to set again when the process is continued
// after a stop; `raw` null when raw mode ends.
void recordRawModes(int fd, const termios* raw);
// The bytes that set the screen up again after a stop (scroll region, autowrap, cursor shape);
// at most SCREEN_STATE_LIMIT bytes are kept.
inline constexpr std::size_t SCREEN_STATE_LIMIT = 64;
void recordScreenState(std::string_view setUp);
// After a stop, when the process is continued: sets the screen up and the raw modes again, as
// recorded. Async-signal-safe; keeps errno.
void resumeTerminal() noexcept;

// Sends the screen reset sequence (once the screen has been set up) and puts back the modes
// found; nothing when nothing is recorded. Async-signal-safe; keeps errno.
void restoreTerminal() noexcept;

}  // namespace wayp
