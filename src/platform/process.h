#pragma once

namespace wayp {

// SIGPIPE and SIGXFSZ are ignored, so that a write that is refused (a closed pipe, the
// file-size limit) comes back as an error instead of ending the process. Call once at start,
// whatever the program is asked to do.
void ignoreRefusedWriteSignals();

// Once a terminal is involved: every signal whose default action ends the process (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, the timer, user and fault signals) restores the terminal and then
// ends the process by that same signal, so the parent still sees how it ended. A stop (SIGTSTP,
// SIGTTIN, SIGTTOU) restores the terminal first, and the continue sets the screen and an entry's
// raw mode again. A signal that was already ignored when the program started (nohup, a
// background job) stays ignored. A resize (SIGWINCH) and a continue (SIGCONT) are only noted,
// for the screen to take up (window_events.h). Call once.
void installTerminalSignalHandlers();

// Restores the terminal (screen reset and the modes found) and ends the process with `status`.
// It ends by std::exit: static objects are destroyed, but objects on the stack are not, so the
// caller flushes its own buffers (screen, standard output, files) before.
[[noreturn]] void endProcess(int status);

}  // namespace wayp
