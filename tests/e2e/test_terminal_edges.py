"""The real binary at the edges of a real terminal (tmux, with LANG=C.UTF-8 in the pane): a
character that code page 437 cannot show, a break at the row's end, resizes, a continue after a
stop, narrow windows and windows too small for the prompt and the entry, and standard output
through a pipe to the terminal. After every run the terminal is as it was found: the termios
modes, the scroll region, autowrap, the cursor shape."""

import os
import re
import signal
import subprocess

import test_terminal
from test_terminal import (DATA_PROMPT, ENTRY_COLUMN, HIT_ANY_KEY, RESULT_PROMPT, TerminalCase,
                           cursor_shapes, example_rows)
from tmux_session import HEIGHT, Pane
from wayp_run import PROMPT_DATA, PROMPT_RESULT, example_report, main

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


def laid_out(text, columns, rows):
    """The rows of a window `columns` wide showing `text` from the start of its first row,
    wrapped at the edge, without trailing blanks."""
    shown = [text[n:n + columns] for n in range(0, len(text), columns)]
    shown += [""] * (rows - len(shown))
    return [row.rstrip(" ") for row in shown[:rows]]


def cell(index, columns):
    """The place (column, row) of the character `index` cells from the start of row 1."""
    return index % columns + 1, index // columns + 1


def fewest_rows(columns):
    """The fewest rows of a window `columns` wide that is drawn: its text window holds a
    prompt's line and the longest entry with the cursor, ceil(314 / columns) rows."""
    return -(-314 // columns) + 1


# A name typed with edits across the rows of a narrow window: word moves, an insert, erasing at
# the end and the cursor left inside it.
EDITED_NAME = ["Operations Research/HW 3/net.dat", ("Home", "C-Right", "C-Right", "IC"), "X",
               ("End", "BSpace", "BSpace", "BSpace", "BSpace"), ".rlt",
               ("Left", "Left", "Left", "Left", "Left")]
EDITED_ENTRY = "Operations Research/XHW 3/net.rlt"
EDITED_CURSOR = 28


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


class ResizeInTheKeyWait(EdgeCase):
    def test_a_resize_is_no_key_press(self):
        s = self.session
        self.start()
        self.enter("nothere.dat")
        self.wait_prompt(2, RESULT_PROMPT)
        self.enter()
        s.wait_until(lambda: HIT_ANY_KEY in s.all_rows(), "the key wait")
        s.wait_for_keys()
        s.resize(70, 20)
        s.wait_resize_taken(70, 20)
        # Told of the resize, the program goes back to its wait for a key.
        s.wait_for_keys()
        self.assertTrue(s.running())
        s.keys("Space")
        self.end_with(53)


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
        # Written as a stream, as on a terminal that cannot be addressed, but each character is
        # shown as it is typed, and the keys decode.
        s.type("xayp.dax")
        s.keys("Home")
        s.type("w")
        s.keys("End", "BSpace")
        s.type("t")
        line = DATA_PROMPT + "wayp.dat"
        s.wait_until(lambda: s.all_rows()[:4] == laid_out(line, 20, 4) and
                     s.cursor() == cell(len(line), 20), "the name shown as typed")
        s.keys("Enter")
        s.wait_output(lambda out: out.count(b"? ") >= 2, "the second prompt")
        s.wait_for_keys()
        s.keys("Enter")
        self.end_with(0)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        out = s.output()
        # Nothing is placed or confined: no scroll region, no cursor placement.
        self.assertIsNone(re.search(rb"\x1b\[[0-9;]*[rH]", out), out)


class NarrowWindows(EdgeCase):
    """Around the fewest rows that are drawn at a width: drawn at that size, a stream one row
    below it; either way the prompt's line and the name as typed, wrapped at the width."""

    SIZES = [(60, 7), (60, 6), (40, 9), (40, 8), (32, 11)]

    def test_the_name_is_shown_as_the_console_lays_it_out(self):
        for columns, rows in self.SIZES:
            with self.subTest(size=(columns, rows)):
                self.fresh()
                s = self.session
                s.start(columns, rows)
                s.wait_until(lambda: s.all_rows()[:2] == laid_out(DATA_PROMPT, columns, 2),
                             "the first prompt")
                s.wait_for_keys()
                for step in EDITED_NAME:
                    if isinstance(step, tuple):
                        s.keys(*step)
                    else:
                        s.type(step)
                line = DATA_PROMPT + EDITED_ENTRY
                s.wait_until(lambda: s.all_rows() == laid_out(line, columns, rows) and
                             s.cursor() == cell(len(DATA_PROMPT) + EDITED_CURSOR, columns),
                             "the edited name laid out at %dx%d" % (columns, rows))
                # Drawn, scrolling stays above the last row; a stream leaves the whole screen.
                drawn = rows >= fewest_rows(columns)
                self.assertEqual(s.info("scroll_region_lower"),
                                 str(rows - 2 if drawn else rows - 1))
                s.keys("Escape")
                # Once it has acted: a key right behind Esc would be Alt with that key.
                s.wait_until(lambda: s.all_rows() == laid_out(DATA_PROMPT, columns, rows) and
                             s.cursor() == cell(len(DATA_PROMPT), columns), "the name erased")
                s.type("wayp.dat")
                s.keys("Enter")
                s.wait_until(lambda: any(row.startswith(RESULT_PROMPT[:columns].rstrip())
                                         for row in s.all_rows()), "the second prompt")
                s.wait_for_keys()
                s.keys("Enter")
                self.end_with(0)
                self.assertEqual(self.dir.read("wayp.rlt"), example_report())


class TypingAcrossAResize(EdgeCase):
    """The window gets narrower while the result file name is typed: the prompt's line and the
    whole name are drawn again at once for the new width, and the report after them too."""

    def test_the_whole_name_stays_in_view_and_is_the_name_opened(self):
        for columns in (70, 40):
            with self.subTest(columns=columns):
                self.fresh()
                os.makedirs(self.dir.file("Operations Research/HW 3"))
                s = self.session
                self.start()
                self.enter()
                self.wait_prompt(2, RESULT_PROMPT)
                s.type("Operations R")
                self.wait_entry("Operations R", row=2, prompt=RESULT_PROMPT)
                s.resize(columns, test_terminal.HEIGHT)
                s.wait_resize_taken(columns, test_terminal.HEIGHT)
                line = RESULT_PROMPT + "Operations R"
                s.wait_until(lambda: s.all_rows()[1:4] == laid_out(line, columns, 3),
                             "the prompt's line drawn again at %d columns" % columns)
                s.wait_for_keys()
                s.type("esearch/HW 3/net.dat")
                line = RESULT_PROMPT + "Operations Research/HW 3/net.dat"
                column, row = cell(len(line), columns)
                s.wait_until(lambda: s.all_rows()[1:5] == laid_out(line, columns, 4) and
                             s.cursor() == (column, row + 1),
                             "the whole name at %d columns" % columns)
                s.keys("Enter")
                self.end_with(0)
                self.assertEqual(self.dir.read("Operations Research/HW 3/net.dat"),
                                 example_report())
                rows = s.all_rows()
                self.assertTrue(any(row.startswith("THE MINIMUM COST  IS :") for row in rows))
                self.assertEqual(rows[-1], "")


class StandardOutputThroughAPipe(EdgeCase):
    """`wayp | tee run.log` at a shell: the prompts come to the terminal through the pipe, and
    the echo of each name is drawn after them, wherever they have left the cursor."""

    def test_each_prompt_is_followed_by_the_name_typed(self):
        pane = Pane(self.dir.path, "env PS1='$ ' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc "
                    "--noprofile")
        self.addCleanup(pane.close)
        pane.keys("stty -g > stty.before; %s | tee run.log; stty -g > stty.after" %
                  test_terminal.BINARY, "Enter")

        def rows():
            return pane.screen().split("\n")

        pane.wait_for(lambda: rows()[0].startswith("Enter the data") and
                      rows()[0].endswith("?"), "the first prompt through the pipe")
        program = int(subprocess.run(["pgrep", "-P", pane.flag("pane_pid"), "-x", "wayp"],
                                     capture_output=True, text=True).stdout.split()[0])
        pane.wait_for_keys(program)
        prompt = rows()[0] + " "
        # Left and Backspace in the name: "hw1.dta" becomes "hw1.dat".
        pane.type("hw1.dta")
        pane.keys("Left", "Left", "BSpace")
        pane.type("da")
        pane.type("t")
        cursor = (str(len(prompt) + len("hw1.dat")), "0")
        pane.wait_for(lambda: rows()[0] == prompt + "hw1.dat" and
                      (pane.flag("cursor_x"), pane.flag("cursor_y")) == cursor,
                      "the name after the prompt")
        pane.keys("Enter")
        pane.wait_for(lambda: rows()[1].startswith("Enter the result") and
                      rows()[1].endswith("?"), "the second prompt on the next row")
        self.assertEqual(rows()[0], prompt + "hw1.dat")
        pane.wait_for_keys(program)
        second = rows()[1] + " "
        pane.type("out")
        pane.wait_for(lambda: rows()[1] == second + "out", "the second name")
        pane.keys("C-c")
        pane.wait_for(lambda: rows()[1].startswith(second + "out*Break*"),
                      "the break after the text")
        after = self.dir.file("stty.after")
        pane.wait_for(lambda: os.path.exists(after) and os.path.getsize(after) > 0,
                      "the end of the run")
        self.assertEqual(rows()[0], prompt + "hw1.dat")
        self.assertEqual(self.dir.read("run.log"),
                         PROMPT_DATA + b"? hw1.dat\r\n" + PROMPT_RESULT + b"? *Break*")
        self.assertEqual(self.dir.read("stty.before"), self.dir.read("stty.after"))
        self.assertEqual(pane.flag("scroll_region_lower"), str(HEIGHT - 1))
        self.assertEqual(pane.flag("wrap_flag"), "1")
        self.assertEqual(pane.flag("cursor_flag"), "1")


if __name__ == "__main__":
    main(test_terminal)
