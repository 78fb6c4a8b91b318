"""Job control at a real shell in tmux: a program stopped during an entry gives the terminal
back to the shell in its normal state, and `fg` resumes the entry where it was. Without any
terminal the program sets no handler that restores one."""

import os
import signal
import subprocess
import unittest

from tmux_session import HEIGHT, Pane, tmux_available
from wayp_run import PROMPT_DATA, ExampleCase, example_report, main


def dispositions(pid):
    """The signals a process ignores and the ones it catches, from /proc."""
    masks = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("SigIgn", "SigCgt"):
                bits = int(value, 16)
                masks[key] = {n for n in range(1, 65) if bits & (1 << (n - 1))}
    return masks["SigIgn"], masks["SigCgt"]


class WithoutATerminal(ExampleCase):
    def test_only_the_refused_writes_are_ignored_and_nothing_is_caught(self):
        env = {k: v for k, v in os.environ.items() if k != "TERM"}
        # A sanitizer's runtime catches the fault signals for its own reports; only the
        # program's own dispositions are asked for here.
        env["ASAN_OPTIONS"] = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
        env["UBSAN_OPTIONS"] = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
        proc = subprocess.Popen([self.binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                cwd=self.dir.path, env=env, start_new_session=True)
        # A failed check must not leave the program waiting for its names.
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)
        # The prompt is out, so the program is past its start and waits for the name.
        self.assertEqual(proc.stdout.read(len(PROMPT_DATA) + 2), PROMPT_DATA + b"? ")
        ignored, caught = dispositions(proc.pid)
        self.assertEqual(ignored, {signal.SIGPIPE, signal.SIGXFSZ})
        self.assertEqual(caught, set())
        proc.stdin.write(b"\r\r")
        proc.stdin.close()
        proc.stdout.read()
        proc.stdout.close()
        self.assertEqual(proc.wait(timeout=10), 0)

PROMPT_END = "\u00bb\u00bb\u00bb  ?"  # the screen row ends there: trailing blanks are not kept
TEXT_WINDOW_BOTTOM = str(HEIGHT - 2)  # tmux counts rows from 0
SCREEN_BOTTOM = str(HEIGHT - 1)


@unittest.skipUnless(tmux_available(), "tmux is not installed: the terminal tests need it")
class StopAndContinue(ExampleCase):
    def test_a_stopped_entry_resumes_after_fg(self):
        pane = Pane(self.dir.path,
                    "env PS1='$ ' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc --noprofile")
        self.addCleanup(pane.close)
        after = self.dir.file("stty.after")
        pane.keys("stty -g > stty.before; %s" % self.binary, "Enter")
        pane.wait_for(lambda: PROMPT_END in pane.screen(), "the first prompt")
        pane.wait_for(lambda: pane.flag("scroll_region_lower") == TEXT_WINDOW_BOTTOM,
                      "the text window")
        # The program is the child of the pane's shell (other tests may run programs too).
        program = pane.child()
        pane.wait_for_keys(program)  # raw mode follows the prompt
        pane.type("wayp.da")
        pane.wait_for(lambda: "? wayp.da" in pane.screen(), "the typed text")
        ignored, caught = dispositions(program)
        self.assertTrue({signal.SIGPIPE, signal.SIGXFSZ} <= ignored)
        self.assertTrue({signal.SIGTERM, signal.SIGHUP, signal.SIGTSTP} <= caught)
        os.kill(program, signal.SIGTSTP)

        # Back at the shell: autowrap on, the whole screen scrolls, the modes as found.
        pane.wait_for(lambda: pane.screen().rstrip().endswith("$"), "the shell's prompt")
        self.assertEqual(pane.flag("wrap_flag"), "1")
        self.assertEqual(pane.flag("scroll_region_lower"), SCREEN_BOTTOM)
        pane.keys("stty -g > stty.after", "Enter")
        pane.wait_for(lambda: os.path.exists(after) and os.path.getsize(after) > 0, "stty")
        self.assertEqual(self.dir.read("stty.before"), self.dir.read("stty.after"))

        # fg: the text window and raw mode again; the entry goes on where it stood.
        pane.keys("fg", "Enter")
        pane.wait_for(lambda: pane.flag("scroll_region_lower") == TEXT_WINDOW_BOTTOM,
                      "the text window again")
        pane.wait_for_keys(program)
        pane.type("t")
        pane.keys("Enter")
        pane.wait_for(lambda: pane.screen().count(PROMPT_END) >= 2, "the second prompt")
        pane.wait_for_keys(program)
        pane.keys("Enter")
        pane.wait_for(lambda: "THE MINIMUM COST" in pane.screen(), "the report")
        pane.keys("echo status=$?", "Enter")
        pane.wait_for(lambda: "status=" in pane.screen().split("echo status")[-1],
                      "the exit status")
        self.assertIn("status=0", pane.screen().split("echo status")[-1])
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())


if __name__ == "__main__":
    main()
