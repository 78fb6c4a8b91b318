"""Runs the real binary in a tmux pane of its own and reads the screen back.

Each session has its own tmux server (its own socket, no configuration file) with one 80 x 25
pane. The program runs under a small wrapper, this module run as a script, which records the
terminal modes before and after the run and how the program ended, so a test can check the exit
status and that the terminal is left as it was found. The wrapper starts the program only once
the test has attached its capture of the pane's output, so no byte is missed.
"""

import fcntl
import itertools
import os
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

WIDTH = 80
HEIGHT = 25
TIMEOUT = 5.0
POLL = 0.02

_counter = itertools.count()


def tmux_available():
    return shutil.which("tmux") is not None


def pane_environment():
    """The environment of a pane: a UTF-8 locale whatever the test runner's, so the prompt's
    glyphs show; none of the runner's tmux variables."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
    env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return env


def captured_rows(capture, height=HEIGHT):
    """The rows of a capture-pane text, `height` of them (None: every row captured). Trailing
    blanks are not part of what the screen shows (newer tmux keeps some that 3.3 drops), so
    they are dropped here, for every capture."""
    rows = capture.split("\n")[:-1] if capture.endswith("\n") else capture.split("\n")
    if height is not None:
        rows = rows[:height] + [""] * (height - len(rows))
    return [row.rstrip(" ") for row in rows]


class Pane:
    """A tmux server of its own with one pane running `command` as it stands (a shell, or a
    command line of the test's own), for tests that need no wrapper around the program."""

    def __init__(self, cwd, command, timeout=10.0):
        self.socket = "wayp-pane-%d-%d" % (os.getpid(), next(_counter))
        self.timeout = timeout
        self.env = pane_environment()
        self.tmux("new-session", "-d", "-x", str(WIDTH), "-y", str(HEIGHT), "-c", cwd, command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True, text=True, env=self.env).stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], stderr=subprocess.DEVNULL)

    def flag(self, name):
        return self.tmux("display-message", "-p", "-t", "0", "#{%s}" % name).strip()

    def screen(self):
        return "\n".join(captured_rows(self.tmux("capture-pane", "-p", "-t", "0")))

    def keys(self, *names):
        self.tmux("send-keys", "-t", "0", *names)

    def type(self, text):
        self.tmux("send-keys", "-t", "0", "-l", text)

    def wait_for(self, condition, what):
        deadline = time.monotonic() + self.timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s" %
                                     (what, self.screen()))
            time.sleep(POLL)

    def child(self):
        """The pid of the process the pane's shell runs now, or None."""
        found = subprocess.run(["pgrep", "-P", self.flag("pane_pid")], capture_output=True,
                               text=True).stdout.split()
        return int(found[0]) if found else None

    def wait_for_keys(self, pid):
        """Waits until the process `pid` sits waiting for a key: the pane's terminal in raw
        mode and the process asleep in a poll of it. A shell at its prompt keeps the terminal
        raw too, hence the process asked about by its id."""
        tty = self.flag("pane_tty")
        self.wait_for(lambda: _raw(tty) and _polling(pid), "the program to wait for a key")


class Session:
    """One tmux server, one pane, one run of the program in `cwd`."""

    def __init__(self, binary, cwd, state_dir, args=()):
        self.binary = binary
        self.args = list(args)
        self.cwd = cwd
        self.state = state_dir
        self.socket = "wayp-%d-%d" % (os.getpid(), next(_counter))
        self.env = pane_environment()
        self.target = "wayp:0.0"
        self._pid = None
        self._socket_path = None
        self._tty = None

    # -- tmux --------------------------------------------------------------------------------

    def tmux(self, *args):
        proc = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=TIMEOUT)
        if proc.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), proc.stderr.decode()))
        return proc.stdout.decode("utf-8", "replace")

    def start(self, columns=WIDTH, rows=HEIGHT):
        wrapper = [sys.executable, os.path.abspath(__file__), self.state, self.binary] + self.args
        self.tmux("new-session", "-d", "-s", "wayp", "-x", str(columns), "-y", str(rows),
                  "-c", self.cwd, " ".join(_quote(a) for a in wrapper))
        self.tmux("pipe-pane", "-O", "-t", self.target,
                  "cat >> %s" % _quote(self.path("output")))
        self._socket_path = self.tmux("display-message", "-p", "#{socket_path}").strip()
        with open(self.path("go"), "w"):
            pass

    def close(self):
        try:
            self.tmux("kill-server")
        except (RuntimeError, subprocess.TimeoutExpired):
            pass
        if self._socket_path:
            try:
                os.unlink(self._socket_path)
            except FileNotFoundError:
                pass
        # The program and the wrapper end with their pane; make sure of it, by their ids.
        deadline = time.monotonic() + 2
        for name in ("pid", "wrapper_pid"):
            pid = self._read_int(name)
            while _alive(pid) and time.monotonic() < deadline:
                time.sleep(POLL)
            if _alive(pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def path(self, name):
        return os.path.join(self.state, name)

    # -- the screen --------------------------------------------------------------------------

    def rows(self):
        """The 25 rows as text, without trailing blanks."""
        return captured_rows(self.tmux("capture-pane", "-p", "-t", self.target))

    def history(self):
        """Every row the pane holds, the ones scrolled off the top first."""
        return captured_rows(self.tmux("capture-pane", "-p", "-S", "-", "-t", self.target),
                             None)

    def resize(self, columns, rows):
        """Gives the window a new size, as a user dragging its corner does."""
        self.tmux("resize-window", "-t", "wayp", "-x", str(columns), "-y", str(rows))

    def size(self):
        """The pane's (columns, rows) as tmux has them now."""
        columns, rows = self.info("pane_width"), self.info("pane_height")
        return int(columns), int(rows)

    def all_rows(self):
        """Every row of the pane, whatever its size, without trailing blanks."""
        return captured_rows(self.tmux("capture-pane", "-p", "-t", self.target), self.size()[1])

    def info(self, name):
        return self.tmux("display-message", "-p", "-t", self.target, "#{%s}" % name).strip()

    def cursor(self):
        """The cursor as (column, row), both counted from 1."""
        x, y = self.tmux("display-message", "-p", "-t", self.target,
                         "#{cursor_x} #{cursor_y}").split()
        return int(x) + 1, int(y) + 1

    def dump(self):
        return "\n".join("%2d|%s" % (n + 1, row) for n, row in enumerate(self.rows()))

    # -- waiting -----------------------------------------------------------------------------

    def wait_until(self, condition, what, timeout=TIMEOUT):
        """Polls `condition` until it holds; fails with the screen shown otherwise."""
        deadline = time.monotonic() + timeout
        while True:
            if condition():
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s" % (what,
                                                                               self.dump()))
            time.sleep(POLL)

    def wait_rows(self, expected, first=1):
        """Waits until the rows from `first` on read `expected` (trailing blanks ignored)."""
        want = [row.rstrip(" ") for row in expected]
        self.wait_until(lambda: self.rows()[first - 1:first - 1 + len(want)] == want,
                        "rows %d.. to read %r" % (first, want))

    def wait_text(self, text):
        self.wait_until(lambda: any(text in row for row in self.rows()), repr(text))

    def wait_for_keys(self):
        """Waits until the program sits waiting for a key: the terminal in raw mode and the
        process asleep in a poll of it. Keys sent earlier would be echoed by the terminal or
        thrown away with the keys typed ahead."""
        self.wait_until(lambda: self.pid() is not None, "the program to start")
        self.wait_until(lambda: self._tty_raw() and _polling(self.pid()),
                        "the program to wait for a key")

    def wait_opening_fifo(self):
        """Waits until the program is asleep opening a FIFO, waiting for the other end."""
        self.wait_until(lambda: _opening_fifo(self.pid()), "the program to open a FIFO")

    def wait_resize_taken(self, columns, rows):
        """Waits until the program has taken the signal of a resize to (columns, rows). tmux
        sizes the terminal a little after it reports the new size; sizing it sends the
        signal, which stays pending until the program takes it."""
        self.wait_until(lambda: _window_size(self.tty()) == (columns, rows) and
                        signal.SIGWINCH not in _pending_signals(self.pid()),
                        "the program to take the resize")

    # -- keys --------------------------------------------------------------------------------

    def keys(self, *names):
        """Sends tmux key names (Enter, Home, IC, DC, BSpace, C-Left, ...)."""
        self.tmux("send-keys", "-t", self.target, *names)

    def type(self, text):
        """Sends text literally."""
        self.tmux("send-keys", "-t", self.target, "-l", text)

    # -- the run -----------------------------------------------------------------------------

    def pid(self):
        if self._pid is None:
            self._pid = self._read_int("pid")
        return self._pid

    def running(self):
        return not os.path.exists(self.path("status")) and _alive(self.pid())

    def wait_end(self, timeout=TIMEOUT):
        """Waits for the program to end; returns ("exit", code) or ("signal", number)."""
        self.wait_until(lambda: os.path.exists(self.path("status")), "the program to end",
                        timeout)
        kind, number = self._read("status").split()
        return kind, int(number)

    def modes(self):
        """The terminal modes (stty -g) before and after the run, as the wrapper saw them."""
        return self._read("stty_before"), self._read("stty_after")

    def output(self):
        """Every byte the program sent to the terminal so far."""
        try:
            with open(self.path("output"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def wait_output(self, condition, what):
        self.wait_until(lambda: condition(self.output()), what)

    def tty(self):
        """The path of the pane's terminal."""
        if self._tty is None:
            self._tty = self.info("pane_tty")
        return self._tty

    def tty_local_modes(self):
        """The local-mode flags (c_lflag) of the pane's terminal as they stand now."""
        return _local_modes(self.tty())

    def _tty_raw(self):
        return _raw(self.tty())

    def _read(self, name):
        with open(self.path(name)) as f:
            return f.read().strip()

    def _read_int(self, name):
        try:
            return int(self._read(name))
        except (FileNotFoundError, ValueError):
            return None


def _quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def _state(pid):
    """The process state letter (R, S, Z, ...), or None when there is no such process."""
    if pid is None:
        return None
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def _alive(pid):
    return _state(pid) not in (None, "Z", "X")


def _wait_channel(pid):
    """The kernel function the process sleeps in ("0" while it runs), or None when there is
    no such process."""
    try:
        with open("/proc/%d/wchan" % pid) as f:
            return f.read().strip()
    except (OSError, TypeError):
        return None


def _polling(pid):
    """The process sleeps in a poll (or a select), waiting for input. A kernel that does not
    name where a process sleeps leaves only the asleep to go by."""
    channel = _wait_channel(pid) or ""
    if channel == "0":
        return _state(pid) == "S"
    return "poll" in channel or "select" in channel


def _opening_fifo(pid):
    """The process sleeps in the open of a FIFO, waiting for the other end."""
    return _wait_channel(pid) in ("wait_for_partner", "fifo_open")


def _pending_signals(pid):
    """The signals sent to the process and not yet taken by it."""
    bits = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("SigPnd", "ShdPnd"):
                bits |= int(value, 16)
    return {n for n in range(1, 65) if bits & (1 << (n - 1))}


def _open_tty(tty):
    return os.open(tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)


def _local_modes(tty):
    fd = _open_tty(tty)
    try:
        return termios.tcgetattr(fd)[3]
    finally:
        os.close(fd)


def _raw(tty):
    return _local_modes(tty) & (termios.ICANON | termios.ECHO) == 0


def _window_size(tty):
    """The terminal's own size, as (columns, rows)."""
    fd = _open_tty(tty)
    try:
        rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ,
                                                                bytes(8)))
    finally:
        os.close(fd)
    return columns, rows


# -- the wrapper in the pane -----------------------------------------------------------------


def _stty():
    proc = subprocess.run(["stty", "-g"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return proc.stdout.decode().strip() if proc.returncode == 0 else "unavailable"


def _write(state, name, text):
    # Written under another name first, so a reader never sees half a file.
    path = os.path.join(state, name)
    with open(path + ".part", "w") as f:
        f.write(text + "\n")
    os.replace(path + ".part", path)


def _wrap(state, binary, args):
    server = os.getppid()
    _write(state, "wrapper_pid", str(os.getpid()))
    deadline = time.monotonic() + 30
    while not os.path.exists(os.path.join(state, "go")) and time.monotonic() < deadline:
        time.sleep(0.005)
    _write(state, "stty_before", _stty())
    # Caught, not ignored: the program starts with these signals in their default state, and
    # a hangup of the pane leaves the wrapper alive to record how the program ended.
    for number in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, lambda *_: None)
    child = subprocess.Popen([binary] + args)
    _write(state, "pid", str(child.pid))
    _, raw_status = os.waitpid(child.pid, 0)
    _write(state, "stty_after", _stty())
    if os.WIFSIGNALED(raw_status):
        _write(state, "status", "signal %d" % os.WTERMSIG(raw_status))
    else:
        _write(state, "status", "exit %d" % os.WEXITSTATUS(raw_status))
    # Keep the pane, and so the screen, until the test ends its tmux server.
    for number in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)
    deadline = time.monotonic() + 300
    while os.getppid() == server and time.monotonic() < deadline:
        time.sleep(0.1)


if __name__ == "__main__":
    _wrap(sys.argv[1], sys.argv[2], sys.argv[3:])
