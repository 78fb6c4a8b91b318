/*
 * Checks how the process ends and what state it leaves the terminal in. Each scenario runs in a
 * child process, since the signals and exits would otherwise end the test runner. The child sets
 * up its handlers and, where needed, draws on a pseudo-terminal; the parent keeps that terminal
 * open, collects the exit status with wait(), and only then examines the modes and the output left
 * behind. Where the parent has to act at a certain moment, the child reports with tell() and the
 * parent waits in heard().
 */
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix_screen.h"
#include "platform/posix_standard_streams.h"
#include "platform/raw_mode.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "support/child_process.h"
#include "support/pseudo_terminal.h"

namespace wayp {
namespace {

using testing::ChildProcess;
using testing::PseudoTerminal;
using testing::sameModes;

// The program's start on the pseudo-terminal: handlers, the terminal, the screen set up.
// `controlling` makes the pseudo-terminal the child's controlling terminal, so that keys typed
// there raise signals.
// How the program starts at a terminal: the refused writes ignored, the handlers installed.
void installSignalHandlers() {
    ignoreRefusedWriteSignals();
    installTerminalSignalHandlers();
}

void startOn(const PseudoTerminal& pty, bool controlling) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would dump one
    // TIOCSCTTY needs a session leader that has no controlling terminal yet, so setsid() has to
    // come first.
    if (controlling) {
        ::setsid();
        ::ioctl(pty.device(), TIOCSCTTY, 0);
    }
    installSignalHandlers();
}

bool endsWithReset(const std::string& output) {
    // Only the end is compared, because the set-up and drawing bytes come before the reset.
    return output.ends_with(screenResetSequence());
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalAndEndsByTheSameSignal) {
    const int signalNumber = GetParam();
    PseudoTerminal pty;
    // Taken before the child starts, as the state that must be back after its death.
    const termios found = pty.modes();
    ChildProcess child([&](ChildProcess& self) {
        startOn(pty, false);
        Terminal terminal(pty.device(), {{80, 25}, true, true});
        PosixScreen screen(terminal);
        screen.writeText(1, 1, "x");
        screen.flush();
        const RawMode raw(terminal);
        // Sent only once raw mode is on, so the signal cannot arrive before there is something to
        // restore.
        self.tell("raw");
        // pause() returns whenever a handler does, so the loop keeps the child from leaving
        // normally and hiding a signal that failed to end it.
        for (;;) {
            ::pause();
        }
    });
    ASSERT_EQ(child.heard(), "raw");
    EXPECT_FALSE(sameModes(pty.modes(), found));
    ::kill(child.pid(), signalNumber);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    // A process killed by a signal runs no destructors, so RawMode's cannot have put these modes
    // back.
    EXPECT_TRUE(sameModes(pty.modes(), found));
    EXPECT_TRUE(endsWithReset(pty.drain()));
}

INSTANTIATE_TEST_SUITE_P(Process, EndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM,
                                           SIGABRT),
                         [](const auto& signal) {
                             // Gives the name without its prefix, such as TERM for SIGTERM, which
                             // is valid as a test name suffix.
                             return std::string(sigabbrev_np(signal.param));
                         });

// Outside raw mode Ctrl-C typed at the terminal ends the process as it always does, with the
// screen reset first.
TEST(Process, CtrlCOutsideAnEntryEndsTheProcessWithTheTerminalRestored) {
    PseudoTerminal pty;
    ChildProcess child([&](ChildProcess& self) {
        startOn(pty, true);
        Terminal terminal(pty.device(), {{80, 25}, true, true});
        PosixScreen screen(terminal);
        screen.flush();
        self.tell("ready");
        for (;;) {
            ::pause();
        }
    });
    ASSERT_EQ(child.heard(), "ready");
    // Byte 3 is Ctrl-C. The line discipline turns it into SIGINT for the foreground process group
    // of the controlling terminal, hence startOn() with true.
    ASSERT_EQ(::write(pty.far(), "\x03", 1), 1);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(endsWithReset(pty.drain()));
}

TEST(Process, EndProcessRestoresTheTerminalAndExitsWithTheStatus) {
    PseudoTerminal pty;
    const termios found = pty.modes();
    ChildProcess child([&](ChildProcess&) {
        startOn(pty, false);
        Terminal terminal(pty.device(), {{80, 25}, true, true});
        PosixScreen screen(terminal);
        screen.flush();
        const RawMode raw(terminal);
        endProcess(130);
    });
    const int status = child.wait();
    // This must be an ordinary exit, not a death by signal as in the tests above.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_TRUE(sameModes(pty.modes(), found));
    EXPECT_TRUE(endsWithReset(pty.drain()));
}

TEST(Process, ASignalIgnoredAtStartStaysIgnored) {
    ChildProcess child([](ChildProcess&) {
        ::signal(SIGHUP, SIG_IGN);
        // Installed after SIGHUP is ignored; if a handler replaced that setting, the raise would
        // end the child before it reached its exit with 3.
        installSignalHandlers();
        ::raise(SIGHUP);
        ::_exit(3);
    });
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

// A write that is refused comes back to the writer instead of ending the process.
TEST(Process, RefusedWritesDoNotEndTheProcess) {
    ChildProcess closedPipe([](ChildProcess&) {
        installSignalHandlers();
        int ends[2];
        if (::pipe(ends) < 0) {
            ::_exit(1);
        }
        ::close(ends[0]);
        PosixStandardStreams streams(STDIN_FILENO, ends[1]);
        streams.writeOutput("nobody reads this");
        // The text is only held until this flush, whose write to a pipe without a reader raises
        // SIGPIPE. Status 4 is reached only if that signal does not kill the child.
        streams.flushOutput();
        ::_exit(4);
    });
    ChildProcess sizeLimit([](ChildProcess&) {
        installSignalHandlers();
        // mkstemp() writes the final name into this array, so it cannot be a pointer to a literal.
        char name[] = "/tmp/wayp-fsize-XXXXXX";
        const int fd = ::mkstemp(name);
        ::unlink(name);
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // With a limit of 10 bytes, the 16-byte write stops short and returns 10. The next starts
        // at the limit, where the system raises SIGXFSZ and, if that is ignored, fails the write
        // with -1.
        const ssize_t first = ::write(fd, "0123456789abcdef", 16);
        const ssize_t second = ::write(fd, "x", 1);
        ::_exit(first == 10 && second < 0 ? 5 : 1);
    });
    const int pipeStatus = closedPipe.wait();
    ASSERT_TRUE(WIFEXITED(pipeStatus)) << pipeStatus;
    EXPECT_EQ(WEXITSTATUS(pipeStatus), 4);
    const int sizeStatus = sizeLimit.wait();
    ASSERT_TRUE(WIFEXITED(sizeStatus)) << sizeStatus;
    EXPECT_EQ(WEXITSTATUS(sizeStatus), 5);
}

}  // namespace
}  // namespace wayp
