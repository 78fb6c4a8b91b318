"""Helpers for the end-to-end tests: run the real binary in a short temporary directory."""

import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(HERE), "data")
EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples")

PROMPT_DATA = b"Enter the data   file name \xae\xae\xae< default: wayp.dat >\xaf\xaf\xaf  "
PROMPT_RESULT = b"Enter the result file name \xae\xae\xae< default: wayp.rlt >\xaf\xaf\xaf  "
SEPARATOR = b"\xc4" * 80
CRLF = b"\r\n"


def failure_line(message, position):
    """The report line of a failure, with the blank line before it."""
    return CRLF + message + b" in module WAYP     at address 0D9E:" + position + CRLF


def prompts(data_name=b"", result_name=b""):
    return (PROMPT_DATA + b"? " + data_name + CRLF +
            PROMPT_RESULT + b"? " + result_name + CRLF)


def example_report():
    lines = [
        SEPARATOR,
        b"StageCoach problem with   4 stages ",
        SEPARATOR,
        b"#  of NODEs = 1     2     3     4     5     6     7     8     9",
        b"Stage  1  :   1   ",
        b"Stage  2  :   2     3     4   ",
        b"Stage  3  :   5     6   ",
        b"Stage  4  :   7   ",
        SEPARATOR,
        b"# of Branches =   1       2       3       4       5       6       7       8",
        b"C( 1 , 1 ,K)  =   2.00    4.00    3.00 ",
        b"C( 2 , 1 ,K)  =   7.00    4.00 ",
        b"C( 2 , 2 ,K)  =   3.00    2.00 ",
        b"C( 2 , 3 ,K)  =   4.00    1.00 ",
        b"C( 3 , 1 ,K)  =   1.00 ",
        b"C( 3 , 2 ,K)  =   4.00 ",
        SEPARATOR,
        b"THE OPTIMUM ROUTE IS :    1    3    5    7 ",
        b"THE MINIMUM COST  IS :   8 ",
        SEPARATOR,
    ]
    return b"".join(line + CRLF for line in lines)


class Workdir:
    """A fresh directory under /tmp (short, so every name passes the path-length rule)."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="wayp-", dir="/tmp")

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.file(name))

    def copy_fixture(self, fixture, name=None):
        shutil.copy(os.path.join(DATA, fixture), self.file(name or fixture))

    def copy_example(self, name="wayp.dat"):
        """The bundled example network, whose report example_report() gives."""
        shutil.copy(os.path.join(EXAMPLES, "wayp.dat"), self.file(name))


def run(binary, workdir, stdin_bytes, file_size_limit=None, cwd=None, timeout=30, args=()):
    """Runs wayp (with the command-line arguments `args`) with standard input and output
    redirected; returns (status, stdout bytes, stderr bytes)."""

    def limit():
        os.setsid()  # no controlling terminal: the run sees no screen at all
        if file_size_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    env = dict(os.environ)
    env.pop("TERM", None)
    proc = subprocess.run([binary, *args], input=stdin_bytes, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=cwd or workdir.path, timeout=timeout,
                          preexec_fn=limit, env=env)
    return proc.returncode, proc.stdout, proc.stderr


def run_with_output(binary, workdir, stdin_bytes, stdout, file_size_limit=None, prefix=(),
                    timeout=30):
    """Runs wayp as run() does, with standard output on `stdout` (a file object or descriptor)
    and the command line started by `prefix` (a tracer, say); returns (status, stderr bytes).
    Under a tracer a sanitizer build cannot look for leaks, so it is told not to."""

    def limit():
        os.setsid()
        if file_size_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    env = dict(os.environ)
    env.pop("TERM", None)
    if prefix:
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    proc = subprocess.run(list(prefix) + [binary], input=stdin_bytes, stdout=stdout,
                          stderr=subprocess.PIPE, cwd=workdir.path, timeout=timeout,
                          preexec_fn=limit, env=env)
    return proc.returncode, proc.stderr


class ExampleCase(unittest.TestCase):
    """A test with its own directory holding the example network as wayp.dat."""

    binary = None
    timeout = 30  # a run that hangs fails here instead of holding the suite

    def setUp(self):
        self.dir = Workdir()
        self.addCleanup(self.dir.close)
        self.dir.copy_example()

    def run_wayp(self, stdin, **kwargs):
        kwargs.setdefault("timeout", self.timeout)
        return run(self.binary, self.dir, stdin, **kwargs)


# The exit status CTest counts as "Skipped": every test of the script was skipped (no tmux).
SKIPPED_STATUS = 77


def main(*modules):
    """Runs a test script: its first argument is the wayp binary, which ExampleCase takes, and
    so does the BINARY of each module given (for scripts that keep it there)."""
    binary = os.path.abspath(sys.argv.pop(1))
    ExampleCase.binary = binary
    for module in modules:
        module.BINARY = binary
    result = unittest.main(module="__main__", verbosity=2, exit=False).result
    sys.exit(run_status(result, sys.stderr))


def run_status(result, out):
    """The exit status of a finished run: 1 when a test failed, SKIPPED_STATUS when every
    test was skipped, else 0. A run that skipped any test says on `out` how many and why, so
    that a pass with tests missing reads as one."""
    whole, part = {}, {}
    for test, reason in result.skipped:
        # A skip inside a subTest leaves the rest of its test to run.
        parent = test.test_case if isinstance(test, unittest.case._SubTest) else None
        if parent is None:
            whole.setdefault(test.id(), reason)
        else:
            part.setdefault(parent.id(), []).append(reason)
    for test_id in whole:
        part.pop(test_id, None)
    if whole:
        # max: a class set-up that skips is one entry for tests never counted as run.
        print("%d of %d tests skipped: %s" % (len(whole), max(result.testsRun, len(whole)),
                                              reasons(whole.values())), file=out)
    if part:
        skips = [reason for test_reasons in part.values() for reason in test_reasons]
        print("%d of %d tests skipped in part (%d subtests): %s" %
              (len(part), result.testsRun, len(skips), reasons(skips)), file=out)
    if not result.wasSuccessful():
        return 1
    if whole and not part and len(whole) >= result.testsRun:
        return SKIPPED_STATUS
    return 0


def reasons(texts):
    """Each reason once, in the order first given."""
    return "; ".join(dict.fromkeys(texts))
