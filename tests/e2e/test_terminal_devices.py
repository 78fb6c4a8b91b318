"""The terminal as a device, in tmux: a terminal that cannot be addressed (TERM=dumb), CONS: on
the terminal the console draws on, and the keyboard as the data file (KYBD:) ended by Ctrl-D."""

import os
import shutil
import sys
import tempfile
import unittest

from tmux_session import Session, tmux_available
from wayp_run import PROMPT_DATA, PROMPT_RESULT, SEPARATOR, Workdir, example_report, main

BINARY = None

DATA_PROMPT = PROMPT_DATA.decode("cp437") + "? "
RESULT_PROMPT = PROMPT_RESULT.decode("cp437") + "? "
RULE = SEPARATOR.decode("cp437")
RULE_ON_ROW_16 = 80 - len("THE OPTIMUM ROUTE IS : ")

# The example report with CONS: as the result file: each statement of the report writes to the
# console and then to CONS:, or the other way round, and CONS: text stands where the console's
# cursor is, never moved to a new line (the separator after "THE OPTIMUM ROUTE IS : ").
CONS_SCREEN = [
    RULE,
    "# of Branches =   1       2       3       4       5       6       7       8",
    "C( 1 , 1 ,K)  =C( 1 , 1 ,K)  =   2.00    2.00    4.00    4.00    3.00    3.00",
    "",
    "C( 2 , 1 ,K)  =C( 2 , 1 ,K)  =   7.00    7.00    4.00    4.00",
    "",
    "C( 2 , 2 ,K)  =C( 2 , 2 ,K)  =   3.00    3.00    2.00    2.00",
    "",
    "C( 2 , 3 ,K)  =C( 2 , 3 ,K)  =   4.00    4.00    1.00    1.00",
    "",
    "C( 3 , 1 ,K)  =C( 3 , 1 ,K)  =   1.00    1.00",
    "",
    "C( 3 , 2 ,K)  =C( 3 , 2 ,K)  =   4.00    4.00",
    "",
    RULE,
    "THE OPTIMUM ROUTE IS : " + RULE[:RULE_ON_ROW_16],
    RULE[RULE_ON_ROW_16:],
    "THE OPTIMUM ROUTE IS :    1    1    3    3    5    5    7    7",
    "THE MINIMUM COST  IS :   8",
    RULE,
    "",
    "THE MINIMUM COST  IS :   8",
    RULE,
    "",
    "",
]


def example_rows():
    return example_report().decode("cp437").split("\r\n")[:-1]


@unittest.skipUnless(tmux_available(), "tmux is not installed: the terminal tests need it")
class TerminalDeviceCase(unittest.TestCase):
    def start(self, term=None):
        """Starts the program in a UTF-8 locale, with TERM as tmux sets it or as given, and
        waits until it awaits the data file name."""
        self.dir = Workdir()
        self.addCleanup(self.dir.close)
        self.dir.copy_example()
        state = tempfile.mkdtemp(prefix="wayp-tmux-", dir="/tmp")
        self.addCleanup(shutil.rmtree, state, True)
        # The pane's wrapper starts this script, which becomes the program itself.
        launcher = os.path.join(state, "wayp.sh")
        with open(launcher, "w") as f:
            f.write("#!/bin/sh\nexport LANG=C.UTF-8 LC_ALL=C.UTF-8\n%sexec '%s'\n" %
                    ("export TERM=%s\n" % term if term else "", BINARY))
        os.chmod(launcher, 0o700)
        self.session = Session(launcher, self.dir.path, state)
        self.addCleanup(self.session.close)
        self.session.start()
        s = self.session
        s.wait_until(lambda: s.rows()[0] == DATA_PROMPT.rstrip(), "the data file prompt")
        s.wait_for_keys()

    def answer(self, text, row, prompt):
        """Types an answer and Enter once the program waits for it on `row`."""
        s = self.session
        s.wait_until(lambda: s.rows()[row - 1].startswith(prompt.rstrip()), "prompt %d" % row)
        s.wait_for_keys()
        if text:
            s.type(text)
        s.keys("Enter")

    def assert_modes_restored(self):
        before, after = self.session.modes()
        self.assertNotEqual(before, "unavailable")
        self.assertEqual(after, before, "termios modes not restored")


class UnaddressableTerminal(TerminalDeviceCase):
    def finish_as_a_stream(self):
        """Enter after "wayp.dat", the default result name, and the report as plain lines."""
        s = self.session
        s.keys("Enter")
        self.answer("", 2, RESULT_PROMPT)
        s.wait_rows([DATA_PROMPT + "wayp.dat", RESULT_PROMPT] + example_rows() + [""])
        self.assertEqual(s.wait_end(), ("exit", 0))
        self.assert_modes_restored()
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())

    def test_the_console_writes_plain_lines_and_the_bell_still_sounds(self):
        self.start(term="dumb")
        s = self.session
        s.keys("C-g")  # a key that rings the bell
        s.wait_output(lambda out: b"\x07" in out, "the bell")
        s.type("wayp.dat")
        self.finish_as_a_stream()
        out = s.output()
        # No cursor placement, no clearing, no scroll region: nothing but text, CR, LF, BEL.
        self.assertNotIn(b"\x1b", out)
        self.assertEqual(out.count(b"\x07"), 1)
        self.assertIn("─".encode() * 80, out, "the separator in the terminal's glyphs")

    def test_keys_are_decoded_and_each_character_is_shown_as_typed(self):
        self.start(term="dumb")
        s = self.session
        # Left is a key, not Esc and "[D": "wayp.dxt" becomes "wayp.dat".
        s.type("wayp.dxt")
        s.keys("Left", "Left", "BSpace")
        s.type("da")
        s.wait_until(lambda: s.rows()[0] == DATA_PROMPT + "wayp.da" and
                     s.cursor() == (len(DATA_PROMPT) + 8, 1), "the name as typed")
        s.keys("End")
        s.type("t")
        self.finish_as_a_stream()
        # Moved back with back-spaces: no control sequence at all.
        self.assertNotIn(b"\x1b", s.output())


class ConsoleDeviceOnTheConsolesTerminal(TerminalDeviceCase):
    def test_cons_text_is_interleaved_in_order_with_the_console_text(self):
        self.start()
        s = self.session
        self.answer("", 1, DATA_PROMPT)
        self.answer("CONS:", 2, RESULT_PROMPT)
        s.wait_rows(CONS_SCREEN)
        self.assertEqual(s.wait_end(), ("exit", 0))
        self.assert_modes_restored()
        self.assertFalse(self.dir.exists("wayp.rlt"))
        self.assertFalse(self.dir.exists("CONS:"))


class KeyboardAsTheDataFile(TerminalDeviceCase):
    def test_ctrl_d_ends_the_typed_data_and_its_last_field(self):
        self.start()
        s = self.session
        self.answer("kybd:", 1, DATA_PROMPT)
        self.answer("", 2, RESULT_PROMPT)
        lines = self.dir.read("wayp.dat").decode("ascii").split("\r\n")[:-1]
        # Each key is typed once the program waits for it: between two keys the terminal is
        # in its normal mode, which would echo and hold a key typed then.
        for line_number, line in enumerate(lines):
            for char in line:
                s.wait_for_keys()
                s.type(char)
            s.wait_for_keys()
            s.keys("C-d" if line_number == len(lines) - 1 else "Enter")
        s.wait_rows(example_rows())
        self.assertEqual(s.wait_end(), ("exit", 0))
        self.assert_modes_restored()
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())


if __name__ == "__main__":
    main(sys.modules[__name__])
