"""Standard output that fails, and standard input that fails, through pipes: a full disk is
"Disk full" (61), a hardware fault "Device I/O error" (57), and only a closed pipe is passed over.
A failure is never reported as success."""

import errno
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from wayp_run import ExampleCase, example_report, main, prompts, run_with_output

DISK_FULL = 61
DEVICE_IO_ERROR = 57


class OutputFaults(ExampleCase):
    timeout = 20

    def run_to(self, stdout, **kwargs):
        kwargs.setdefault("timeout", self.timeout)
        return run_with_output(self.binary, self.dir, b"\r\r", stdout, **kwargs)

    def test_a_full_device_as_standard_output_is_disk_full(self):
        with open("/dev/full", "wb") as full:
            status, err = self.run_to(full)
        self.assertEqual(status, DISK_FULL, err)

    def test_a_file_size_limit_on_standard_output_is_disk_full(self):
        # The result file fits under the limit; standard output (prompts and report) does not.
        limit = len(example_report()) + 10
        with open(self.dir.file("out"), "wb") as out:
            status, err = self.run_to(out, file_size_limit=limit)
        self.assertEqual(status, DISK_FULL, err)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        self.assertEqual(len(self.dir.read("out")), limit)

    def test_a_closed_pipe_is_passed_over(self):
        reader = subprocess.Popen(["head", "-c", "10"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        try:
            status, err = self.run_to(reader.stdin)
        finally:
            reader.stdin.close()
            head = reader.stdout.read()
            reader.stdout.close()
            reader.wait()
        self.assertEqual(status, 0, err)
        self.assertEqual(head, prompts()[:10])
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())

    def test_a_failing_read_of_standard_input_is_a_device_error(self):
        # A directory opens for reading, and every read of it fails (EISDIR).
        fd = os.open(self.dir.path, os.O_RDONLY | os.O_DIRECTORY)
        try:
            proc = subprocess.run([self.binary], stdin=fd, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, cwd=self.dir.path,
                                  timeout=self.timeout, preexec_fn=os.setsid,
                                  env={k: v for k, v in os.environ.items() if k != "TERM"})
        finally:
            os.close(fd)
        self.assertEqual(proc.returncode, DEVICE_IO_ERROR, proc.stderr)
        self.assertIn(b"Device I/O error", proc.stdout)
        self.assertFalse(self.dir.exists("wayp.rlt"))


@unittest.skipUnless(shutil.which("strace"), "strace is not installed: it injects the faults")
class EachStandardOutputWrite(ExampleCase):
    """A fault plan from outside: the tracer fails the Nth write of the run, for each write
    that goes to standard output in turn, the last flush of the run included."""

    timeout = 30

    def writes_of_a_run(self, stdout_path):
        log = self.dir.file("trace")
        with open(stdout_path, "wb") as out:
            status, err = run_with_output(self.binary, self.dir, b"\r\r", out,
                                          prefix=["strace", "-qq", "-o", log, "-e",
                                                  "trace=write,writev"], timeout=self.timeout)
        self.assertEqual(status, 0, err)
        with open(log) as f:
            return [int(m.group(1)) for m in
                    (re.match(r"writev?\((\d+),", line) for line in f) if m]

    def test_each_write_to_standard_output_that_fails_is_a_failure(self):
        out_path = os.path.join(tempfile.mkdtemp(prefix="wayp-out-", dir="/tmp"), "out")
        self.addCleanup(shutil.rmtree, os.path.dirname(out_path), True)
        descriptors = self.writes_of_a_run(out_path)
        to_standard_output = [n + 1 for n, fd in enumerate(descriptors) if fd == 1]
        self.assertTrue(to_standard_output, descriptors)
        for error, expected in (("ENOSPC", DISK_FULL), ("EIO", DEVICE_IO_ERROR)):
            for nth in to_standard_output:
                with self.subTest(error=error, write=nth):
                    with open(out_path, "wb") as out:
                        status, err = run_with_output(
                            self.binary, self.dir, b"\r\r", out, timeout=self.timeout,
                            prefix=["strace", "-qq", "-o", "/dev/null", "-e",
                                    "trace=write,writev", "-e",
                                    "inject=write,writev:error=%s:when=%d" % (error, nth)])
                    if b"SanitizerTool" in err:
                        # In a sanitizer build the runtime's own probing writes move the count.
                        self.skipTest("the fault met the sanitizer runtime's own write")
                    self.assertEqual(status, expected, err)


if __name__ == "__main__":
    main()
