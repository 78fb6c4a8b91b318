"""A terminal on standard input in a process that has no controlling terminal (started with
setsid, standard output to a file): the names are still typed on that terminal and read raw,
so Enter ends each entry."""

import os
import subprocess
import time
import unittest

from tmux_session import tmux_available
from wayp_run import ExampleCase, example_report, main

TIMEOUT = 10


@unittest.skipUnless(tmux_available(), "tmux is not installed: the terminal tests need it")
class InputTerminalWithoutControllingTerminal(ExampleCase):
    def setUp(self):
        super().setUp()
        self.socket = "wayp-input-%d" % os.getpid()
        self.addCleanup(subprocess.run, ["tmux", "-L", self.socket, "kill-server"],
                        stderr=subprocess.DEVNULL)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True)

    def wait_for(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                self.fail("timed out waiting for " + what)
            time.sleep(0.05)

    def test_enter_ends_each_entry(self):
        command = "setsid -w %s > out.txt; echo $? > status.txt; sleep 30" % self.binary
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "-c", self.dir.path, command)
        out = self.dir.file("out.txt")
        self.wait_for(lambda: os.path.exists(out) and b"? " in open(out, "rb").read(),
                      "the first prompt")
        time.sleep(0.2)  # the program is in raw mode once the prompt is out
        self.tmux("send-keys", "-t", "0", "Enter")
        self.wait_for(lambda: open(out, "rb").read().count(b"? ") == 2, "the second prompt")
        time.sleep(0.2)
        self.tmux("send-keys", "-t", "0", "Enter")
        status = self.dir.file("status.txt")
        self.wait_for(lambda: os.path.exists(status) and os.path.getsize(status) > 0,
                      "the end of the run")
        with open(status) as f:
            self.assertEqual(f.read().strip(), "0")
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())


if __name__ == "__main__":
    main()
