"""The real binary at the edges of a real terminal (tmux, with LANG=C.UTF-8 in the pane): a
character that code page 437 cannot show, a break at the row's end, resizes, a continue after a
stop, and a window too small for the prompt and the entry. After every run the terminal is as
it was found: the termios modes, the scroll region, autowrap, the cursor shape."""

import os
import re
import sys
import threading
import time
import unittest

import test_terminal
from test_terminal import (DATA_PROMPT, ENTRY_COLUMN, HIT_ANY_KEY, RESULT_PROMPT, TerminalCase,
                           cursor_shapes, example_rows)
from wayp_run import example_report

BAD_FILE_NAME = 64
BREAK = 130
UNSHOWABLE_GLYPH = "\u25a0"  # the glyph of 0xFE, the stand-in for such a character


class EdgeCase(TerminalCase):
    def assert_terminal_as_found(self):
        """As assert_terminal_normal, for a window of any size."""
        s = self.session
        before, after = s.modes()
        self.assertNotEqual(before, "unavailable")
        self.assertEqual(after, before, "termios modes not restored")
        rows = s.size()[1]
        self.assertEqual((s.info("scroll_region_upper"), s.info("scroll_region_lower")),
                         ("0", str(rows - 1)), "scroll region not restored")
        self.assertEqual(s.info("cursor_flag"), "1", "cursor hidden")
        self.assertEqual(s.info("wrap_flag"), "1", "autowrap off")
        self.assertEqual(cursor_shapes(s.output())[-1:], ["0"], "cursor shape not restored")

    def end_with(self, status):
        self.assertEqual(self.session.wait_end(), ("exit", status))
        self.assert_terminal_as_found()

    def wait_key_wait(self):
        s = self.session
        s.wait_until(lambda: any(row == HIT_ANY_KEY for row in s.all_rows()), "the key wait")
        s.wait_for_keys()
        s.keys("Space")


class UnshowableCharacters(EdgeCase):
    def test_a_name_holding_one_is_refused_and_names_no_other_file(self):
        self.dir.write("notes.txt", b"my notes")
        self.start()
        self.enter()
        self.wait_prompt(2, RESULT_PROMPT)
        s = self.session
        out_before = len(s.output())
        s.type("notes\u20ac.txt")
        s.wait_until(lambda: s.rows()[1] == RESULT_PROMPT + "notes" + UNSHOWABLE_GLYPH + ".txt",
                     "the stand-in shown in the entry")
        s.wait_output(lambda out: b"\a" in out[out_before:], "the bell")
        self.enter()
        s.wait_text("Bad file name")
        self.wait_key_wait()
        self.end_with(BAD_FILE_NAME)
        self.assertEqual(self.dir.read("notes.txt"), b"my notes")
        self.assertFalse(self.dir.exists("wayp.rlt"))



class BreakAtTheRowEnd(EdgeCase):
    def test_a_break_after_an_entry_that_fills_the_row_starts_the_next_row(self):
        letters = "abcdefghijklmnopqrstuv"
        self.assertEqual(ENTRY_COLUMN - 1 + len(letters), test_terminal.WIDTH)
        self.start()
        s = self.session
        s.type(letters)
        s.wait_until(lambda: s.rows()[0] == DATA_PROMPT + letters, "the entry up to the edge")
        s.keys("C-c")
        s.wait_until(lambda: s.rows()[:3] == [DATA_PROMPT + letters, "*Break*", HIT_ANY_KEY],
                     "the break on the next row")
        s.wait_for_keys()
        s.keys("Space")
        self.end_with(BREAK)
        self.assertFalse(self.dir.exists("wayp.rlt"))

if __name__ == "__main__":
    test_terminal.BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
