"""A terminal on standard input in a process that has no controlling terminal (started with
setsid, standard output to a file): the names are still typed on that terminal and read raw,
so Enter ends each entry."""

import os
import unittest

from tmux_session import Pane, tmux_available
from wayp_run import ExampleCase, example_report, main


@unittest.skipUnless(tmux_available(), "tmux is not installed: the terminal tests need it")
class InputTerminalWithoutControllingTerminal(ExampleCase):
    def test_enter_ends_each_entry(self):
        pane = Pane(self.dir.path,
                    "setsid -w %s > out.txt; echo $? > status.txt; sleep 30" % self.binary)
        self.addCleanup(pane.close)
        out = self.dir.file("out.txt")

        def prompts():
            return open(out, "rb").read().count(b"? ") if os.path.exists(out) else 0

        pane.wait_for(lambda: prompts() == 1, "the first prompt")
        program = pane.child()
        pane.wait_for_keys(program)  # raw mode follows the prompt
        pane.keys("Enter")
        pane.wait_for(lambda: prompts() == 2, "the second prompt")
        pane.wait_for_keys(program)
        pane.keys("Enter")
        status = self.dir.file("status.txt")
        pane.wait_for(lambda: os.path.exists(status) and os.path.getsize(status) > 0,
                      "the end of the run")
        with open(status) as f:
            self.assertEqual(f.read().strip(), "0")
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())


if __name__ == "__main__":
    main()
