#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/terminal_restore.h"
#include "platform/window_events.h"

namespace wayp {
namespace {

// Every signal whose default action ends the process, but the two that are ignored: however
// the program ends, the terminal is restored first.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGABRT, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,
                                  SIGTRAP, SIGSYS,  SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL};

// Takes the signal's default action from inside its handler, as it would have been taken
// without the handler: the signal is blocked while its handler runs, so raise() leaves it
// pending and the unblock delivers it. Async-signal-safe.
void takeDefaultAction(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void endBySignal(int signalNumber) {
    restoreTerminal();
    takeDefaultAction(signalNumber);
    ::_exit(128 + signalNumber);  // not reached
}

// The signals that stop the process (Ctrl-Z outside an entry, a background read or write of
// the terminal): the shell gets its terminal back meanwhile.
constexpr int STOPPING_SIGNALS[] = {SIGTSTP, SIGTTIN, SIGTTOU};

extern "C" void stopBySignal(int signalNumber);

void installStopHandler(int signalNumber) {
    struct sigaction stopping {};
    stopping.sa_handler = stopBySignal;
    ::sigemptyset(&stopping.sa_mask);
    for (int other : STOPPING_SIGNALS) {
        ::sigaddset(&stopping.sa_mask, other);
    }
    ::sigaction(signalNumber, &stopping, nullptr);
}

extern "C" void stopBySignal(int signalNumber) {
    restoreTerminal();
    // The process stops right there until it is continued.
    takeDefaultAction(signalNumber);
    // Continued: the screen and the raw modes of an entry in progress are set again.
    installStopHandler(signalNumber);
    resumeTerminal();
    noteContinued();
}

extern "C" void windowResized(int) {
    noteWindowResized();
}

extern "C" void continued(int) {
    noteContinued();
}

// Noted only: the drawing code takes the event up. Calls that a signal interrupts go on.
void installNoteHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction noting {};
    noting.sa_handler = handler;
    noting.sa_flags = SA_RESTART;
    ::sigemptyset(&noting.sa_mask);
    ::sigaction(signalNumber, &noting, nullptr);
}

}  // namespace

void ignoreRefusedWriteSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void installTerminalSignalHandlers() {
    struct sigaction ending {};
    ending.sa_handler = endBySignal;
    // While one of them restores the terminal, the others wait.
    ::sigemptyset(&ending.sa_mask);
    for (int signalNumber : ENDING_SIGNALS) {
        ::sigaddset(&ending.sa_mask, signalNumber);
    }
    for (int signalNumber : ENDING_SIGNALS) {
        struct sigaction before {};
        if (::sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signalNumber, &ending, nullptr);
    }
    for (int signalNumber : STOPPING_SIGNALS) {
        struct sigaction before {};
        if (::sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        installStopHandler(signalNumber);
    }
    installNoteHandler(SIGWINCH, windowResized);
    installNoteHandler(SIGCONT, continued);
}

void endProcess(int status) {
    restoreTerminal();
    std::exit(status);
}

}  // namespace wayp
