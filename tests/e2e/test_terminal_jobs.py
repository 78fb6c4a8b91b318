"""Job control at a real shell in tmux: a program stopped during an entry gives the terminal
back to the shell in its normal state, and `fg` resumes the entry where it was."""

import os
import subprocess
import time
import unittest

from tmux_session import tmux_available
from wayp_run import ExampleCase, example_report, main

TIMEOUT = 10
PROMPT_END = "\u00bb\u00bb\u00bb  ?"  # the screen row ends there: trailing blanks are not kept


@unittest.skipUnless(tmux_available(), "tmux is not installed: the terminal tests need it")
class StopAndContinue(ExampleCase):
    def setUp(self):
        super().setUp()
        self.socket = "wayp-jobs-%d" % os.getpid()
        self.addCleanup(subprocess.run, ["tmux", "-L", self.socket, "kill-server"],
                        stderr=subprocess.DEVNULL)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              check=True, capture_output=True, text=True).stdout

    def flag(self, name):
        return self.tmux("display-message", "-p", "-t", "0", "#{%s}" % name).strip()

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "0")

    def wait_for(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                self.fail("timed out waiting for %s; screen:\n%s" % (what, self.screen()))
            time.sleep(0.05)

    def test_a_stopped_entry_resumes_after_fg(self):
        before, after = self.dir.file("stty.before"), self.dir.file("stty.after")
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "-c", self.dir.path,
                  "env PS1='$ ' bash --norc --noprofile")
        self.tmux("send-keys", "-t", "0", "stty -g > stty.before; %s" % self.binary, "Enter")
        self.wait_for(lambda: PROMPT_END in self.screen(), "the first prompt")
        self.wait_for(lambda: self.flag("scroll_region_lower") == "23", "the text window")
        time.sleep(0.3)  # raw mode follows the prompt
        self.tmux("send-keys", "-t", "0", "-l", "wayp.da")
        self.wait_for(lambda: "? wayp.da" in self.screen(), "the typed text")
        # The program is the child of the pane's shell (other tests may run programs too).
        shell = self.flag("pane_pid")
        pid = int(subprocess.run(["pgrep", "-P", shell], capture_output=True,
                                 text=True).stdout.split()[0])
        os.kill(pid, 20)  # SIGTSTP

        # Back at the shell: autowrap on, the whole screen scrolls, the modes as found.
        self.wait_for(lambda: self.screen().rstrip().endswith("$"), "the shell's prompt")
        self.assertEqual(self.flag("wrap_flag"), "1")
        self.assertEqual(self.flag("scroll_region_lower"), "24")
        self.tmux("send-keys", "-t", "0", "stty -g > stty.after", "Enter")
        self.wait_for(lambda: os.path.exists(after) and os.path.getsize(after) > 0, "stty")
        with open(before) as b, open(after) as a:
            self.assertEqual(b.read(), a.read())

        # fg: the text window and raw mode again; the entry goes on where it stood.
        self.tmux("send-keys", "-t", "0", "fg", "Enter")
        self.wait_for(lambda: self.flag("scroll_region_lower") == "23", "the text window again")
        time.sleep(0.3)
        self.tmux("send-keys", "-t", "0", "-l", "t")
        self.tmux("send-keys", "-t", "0", "Enter")
        self.wait_for(lambda: self.screen().count(PROMPT_END) >= 2, "the second prompt")
        time.sleep(0.3)
        self.tmux("send-keys", "-t", "0", "Enter")
        self.wait_for(lambda: "THE MINIMUM COST" in self.screen(), "the report")
        self.tmux("send-keys", "-t", "0", "echo status=$?", "Enter")
        self.wait_for(lambda: "status=" in self.screen().split("echo status")[-1],
                      "the exit status")
        self.assertIn("status=0", self.screen().split("echo status")[-1])
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())


if __name__ == "__main__":
    main()
