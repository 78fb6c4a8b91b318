#pragma once

namespace wayp {

// What happened to the window behind the drawing code's back, as signal handlers note it:
// its size changed (SIGWINCH), or the process was continued after a stop, when the shell may
// have written over the screen.
struct WindowEvents {
    bool resized = false;
    bool continued = false;
};

// For signal handlers: they only note the event. Async-signal-safe.
void noteWindowResized() noexcept;
void noteContinued() noexcept;
// The events noted since the last call, which are then forgotten.
WindowEvents takeWindowEvents() noexcept;

}  // namespace wayp
