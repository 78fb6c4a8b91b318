"""The real binary at the edges of a real terminal (tmux, with LANG=C.UTF-8 in the pane): a
character that code page 437 cannot show, a break at the row's end, resizes, a continue after a
stop, and a window too small for the prompt and the entry. After every run the terminal is as
it was found: the termios modes, the scroll region, autowrap, the cursor shape."""

import os
import re
import signal

import test_terminal
from test_terminal import (DATA_PROMPT, ENTRY_COLUMN, HIT_ANY_KEY, RESULT_PROMPT, TerminalCase,
                           cursor_shapes, example_rows)
from tmux_session import HEIGHT, Pane
from wayp_run import example_report, main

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
        # A console written as a stream never changes the shape at all.
        shapes = cursor_shapes(s.output())
        self.assertIn(shapes[-1:], ([], ["0"]), "cursor shape not restored")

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


def report_screen(rows):
    """The rows of a window `rows` high, 80 or more wide, at the end of the example's report: its last
    lines in the text window, the cursor on a blank row under them, the last row blank."""
    window = [row.rstrip(" ") for row in example_rows()][-(rows - 2):] + [""]
    return window + [""] * (rows - len(window))


class Resizes(EdgeCase):
    """The window changes size while a name is typed, or while the run waits for its data
    (a FIFO holds it between the second Enter and the report)."""

    CASES = [
        ((80, 8), (120, 30), "typing"),
        ((80, 25), (80, 14), "typing"),
        ((80, 25), (40, 12), "typing"),
        ((80, 8), (120, 30), "waiting"),
        ((80, 25), (80, 14), "waiting"),
        ((80, 25), (40, 12), "waiting"),
    ]

    def test_the_report_is_drawn_whole_for_the_window_as_it_is(self):
        for first, then, when in self.CASES:
            with self.subTest(first=first, then=then, when=when):
                self.fresh()
                self.run_with_resize(first, then, when)

    def run_with_resize(self, first, then, when):
        s = self.session
        fifo = self.dir.file("net.fifo")
        os.mkfifo(fifo)
        s.start(*first)
        s.wait_until(lambda: s.size() == first, "the first size")
        s.wait_for_keys()
        if when == "typing":
            s.type("net.f")
            s.wait_until(lambda: "net.f" in "".join(s.all_rows()), "the first half typed")
            s.resize(*then)
            s.wait_until(lambda: s.size() == then, "the new size")
            s.wait_until(lambda: s.info("scroll_region_lower") == str(then[1] - 2),
                         "the scroll region set again")
            s.type("ifo")
        else:
            s.type("net.fifo")
        s.keys("Enter")
        s.wait_until(lambda: any(row.startswith("Enter the result") for row in s.all_rows()),
                     "the result prompt")
        s.wait_for_keys()
        s.keys("Enter")
        # The program now waits for a writer on the FIFO.
        s.wait_opening_fifo()
        if when == "waiting":
            s.resize(*then)
            s.wait_until(lambda: s.size() == then, "the new size")
            # Told of the resize, the program goes back to its wait for a writer.
            s.wait_resize_taken(*then)
            s.wait_opening_fifo()
        with open(self.dir.file("wayp.dat"), "rb") as f:
            data = f.read()
        with open(fifo, "wb") as writer:
            writer.write(data)
        self.end_with(0)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        rows = s.all_rows()
        if then[0] >= 80:
            self.assertEqual(rows, report_screen(then[1]))
        else:
            # Narrower than the report: its end stands in the text window, the last row blank.
            self.assertTrue(any(row.startswith("THE MINIMUM COST  IS :") for row in
                                rows[:-1]), "\n".join(rows))
            self.assertEqual(rows[-1], "")
            self.assertEqual(rows[-2], "")


class ContinueAfterStop(EdgeCase):
    def test_the_prompt_line_and_the_entry_are_drawn_again_where_they_stand(self):
        pane = Pane(self.dir.path, "env PS1='$ ' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc "
                    "--noprofile")
        self.addCleanup(pane.close)
        output = self.dir.file("pane.out")
        pane.tmux("pipe-pane", "-O", "-t", "0", "cat >> %s" % output)
        pane.keys("stty -a > stty.before; %s" % test_terminal.BINARY, "Enter")
        pane.wait_for(lambda: DATA_PROMPT.rstrip() in pane.screen(), "the first prompt")
        pane.wait_for(lambda: pane.flag("scroll_region_lower") == str(HEIGHT - 2),
                      "the text window")
        program = pane.child()
        pane.wait_for_keys(program)  # raw mode follows the prompt
        pane.type("wayp.da")
        entry_row = DATA_PROMPT + "wayp.da"
        pane.wait_for(lambda: pane.screen().split("\n")[0] == entry_row, "the typed text")
        os.kill(program, signal.SIGTSTP)
        pane.wait_for(lambda: "Stopped" in pane.screen(), "the shell's report of the stop")
        pane.keys("fg", "Enter")
        # The shell's lines are gone; the prompt's line and the entry stand where they stood,
        # the cursor after the entry.
        cursor = (str(ENTRY_COLUMN - 1 + len("wayp.da")), "0")
        pane.wait_for(lambda: pane.screen().split("\n")[:4] == [entry_row, "", "", ""] and
                      (pane.flag("cursor_x"), pane.flag("cursor_y")) == cursor,
                      "the entry drawn again")
        self.assertEqual(pane.flag("scroll_region_lower"), str(HEIGHT - 2))
        pane.wait_for_keys(program)
        pane.type("t")
        pane.keys("Enter")
        pane.wait_for(lambda: RESULT_PROMPT.rstrip() in pane.screen(), "the second prompt")
        pane.wait_for_keys(program)
        pane.keys("Enter")
        pane.wait_for(lambda: "THE MINIMUM COST" in pane.screen(), "the report")
        pane.wait_for(lambda: pane.screen().rstrip().endswith("$"), "the shell's prompt")
        # A list would go on while the program is stopped, so the modes after are asked apart.
        pane.keys("stty -a > stty.after", "Enter")
        after = self.dir.file("stty.after")
        pane.wait_for(lambda: os.path.exists(after) and os.path.getsize(after) > 0,
                      "the end of the run")
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        self.assertEqual(self.dir.read("stty.before"), self.dir.read("stty.after"))
        self.assertEqual(pane.flag("scroll_region_lower"), str(HEIGHT - 1))
        self.assertEqual(pane.flag("wrap_flag"), "1")
        with open(output, "rb") as f:
            self.assertEqual(cursor_shapes(f.read())[-1:], ["0"])


class SmallWindows(EdgeCase):
    def test_the_smallest_drawn_window_keeps_the_longest_entry_in_view(self):
        s = self.session
        s.start(80, 6)
        s.wait_until(lambda: s.all_rows()[0] == DATA_PROMPT.rstrip(), "the first prompt")
        s.wait_for_keys()
        entry = "b" * 254 + "c"
        s.type(entry)
        s.keys("Home")
        s.type("a")
        shown = "a" + entry[1:]
        first = len(DATA_PROMPT)
        want = [DATA_PROMPT + shown[:80 - first]] + [shown[80 - first + 80 * n:][:80]
                                                     for n in range(4)] + [""]
        s.wait_until(lambda: s.all_rows() == [row.rstrip() for row in want] and
                     s.cursor() == (ENTRY_COLUMN + 1, 1), "the whole entry, the prompt above it")
        s.keys("Escape")
        s.wait_until(lambda: s.all_rows() == [DATA_PROMPT.rstrip(), "", "", "", "", ""] and
                     s.cursor() == (ENTRY_COLUMN, 1), "the entry erased, the prompt kept")
        s.type("wayp.dat")
        s.keys("Enter")
        s.wait_until(lambda: s.all_rows()[1] == RESULT_PROMPT.rstrip(), "the second prompt")
        s.wait_for_keys()
        s.keys("Enter")
        self.end_with(0)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())

    def test_a_smaller_window_gets_the_console_as_a_stream(self):
        s = self.session
        s.start(20, 5)
        s.wait_output(lambda out: b"? " in out, "the first prompt")
        s.wait_for_keys()
        # Edited blind, as on a terminal that cannot be addressed; the keys still decode.
        s.type("xayp.dax")
        s.keys("Home")
        s.type("w")
        s.keys("End", "BSpace")
        s.type("t")
        s.keys("Enter")
        s.wait_output(lambda out: out.count(b"? ") >= 2, "the second prompt")
        s.wait_for_keys()
        s.keys("Enter")
        self.end_with(0)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        out = s.output()
        self.assertIn(b"? wayp.dat\r", out)
        # Nothing is placed or confined: no scroll region, no cursor placement.
        self.assertIsNone(re.search(rb"\x1b\[[0-9;]*[rH]", out), out)

if __name__ == "__main__":
    main(test_terminal)
