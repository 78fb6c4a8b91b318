"""The real binary in a real terminal emulator (tmux, 80 x 25): what the screen shows, the keys
of the line editor, the failure report and its key wait, signals, and the terminal left in its
normal mode afterwards."""

import os
import re
import shutil
import signal
import sys
import tempfile
import termios
import unittest

from tmux_session import HEIGHT, WIDTH, Session, tmux_available
from wayp_run import PROMPT_DATA, PROMPT_RESULT, SEPARATOR, Workdir, example_report, main

BINARY = None

DATA_PROMPT = PROMPT_DATA.decode("cp437") + "? "
RESULT_PROMPT = PROMPT_RESULT.decode("cp437") + "? "
ENTRY_COLUMN = len(DATA_PROMPT) + 1
RULE = SEPARATOR.decode("cp437")
HIT_ANY_KEY = "Hit any key to return to system"
SKIP_REASON = "tmux is not installed: the terminal tests need it"


def example_rows():
    return example_report().decode("cp437").split("\r\n")[:-1]


# The last 24 rows of the ten-stage report: the tail of the branch table, whose rows of ten
# costs take two screen rows each, then the route and the cost.
BIG_TAIL = [
    "           4.00",
    "C( 9 , 2 ,K)  =   9.00    7.00    5.00    3.00    1.00    8.00    6.00    4.00 1",
    "222.00    9.00",
    "C( 9 , 3 ,K)  =   5.00    3.00    1.00    8.00    6.00    4.00    2.00    9.00",
    "",
    "C( 9 , 4 ,K)  =  12.50    8.00    6.00    4.00    2.00    9.00    7.00    5.00 1",
    "444.00    1.00",
    "C( 9 , 5 ,K)  =   6.00    4.00    2.00    9.00    7.00    5.00    3.00    1.00",
    "           6.00",
    "C( 9 , 6 ,K)  =   2.00    9.00    7.00    5.00    3.00    1.00    8.00    6.00 1",
    "666.00",
    "C( 9 , 7 ,K)  =   7.00    5.00    3.00    1.00    8.00    6.00    4.00    2.00",
    "           7.00",
    "C( 9 , 8 ,K)  =   3.00    1.00    8.00    6.00    4.00    2.00    9.00    7.00 1",
    "888.00    3.00",
    "C( 9 , 9 ,K)  =   8.00    6.00    4.00    2.00    9.00    7.00    5.00    3.00",
    "",
    "C( 9 ,10 ,K)  =   4.00    2.00    9.00    7.00    5.00    3.00    1.00    8.00 2",
    "110.00    4.00",
    RULE,
    "THE OPTIMUM ROUTE IS :    0   12   25   35   42   55   65   72   85   90",
    "THE MINIMUM COST  IS :   12",
    RULE,
    "",
]


def screen_rows(line):
    """The screen rows of one report line on 80 columns: a branch row of ten costs goes on
    at the start of the next row, before its ninth entry when that is the blank cost."""
    if len(line) <= WIDTH:
        return [line]
    cut = WIDTH - 1 if line[WIDTH - 1:WIDTH + 7] == " " * 8 else WIDTH
    return [line[:cut], line[cut:]]


def cursor_shapes(output):
    """The DECSCUSR parameters the program sent, in order."""
    return [m.decode() for m in re.findall(rb"\x1b\[([0-9]*) q", output)]


@unittest.skipUnless(tmux_available(), SKIP_REASON)
class TerminalCase(unittest.TestCase):
    def setUp(self):
        self.session = None
        self.fresh()

    def fresh(self):
        """A new directory holding the example as wayp.dat, and a new session; the previous
        ones (of the last subtest) are closed."""
        if self.session is not None:
            self.session.close()
            self.dir.close()
        self.dir = Workdir()
        self.addCleanup(self.dir.close)
        self.dir.copy_example()
        state = tempfile.mkdtemp(prefix="wayp-tmux-", dir="/tmp")
        self.addCleanup(shutil.rmtree, state, True)
        self.session = Session(BINARY, self.dir.path, state)
        self.addCleanup(self.session.close)

    def start(self):
        """Starts the program and waits until it awaits the data file name."""
        self.session.start()
        self.wait_prompt(1, DATA_PROMPT)

    def wait_prompt(self, row, prompt):
        s = self.session
        s.wait_until(lambda: s.rows()[row - 1] == prompt.rstrip() and
                     s.cursor() == (ENTRY_COLUMN, row), "the prompt on row %d" % row)
        s.wait_for_keys()

    def enter(self, text=""):
        """Types an entry, if any, and Enter."""
        if text:
            self.session.type(text)
        self.session.keys("Enter")

    def wait_entry(self, text, position=None, row=1, prompt=DATA_PROMPT):
        """Waits until the entry on `row` reads `text`, the cursor at `position` in it."""
        s = self.session
        position = len(text) if position is None else position
        want = (ENTRY_COLUMN + position, row)
        s.wait_until(lambda: s.rows()[row - 1] == (prompt + text).rstrip() and
                     s.cursor() == want, "the entry %r, cursor at %d" % (text, position))

    def assert_ends(self, status):
        self.assertEqual(self.session.wait_end(), status)
        self.assert_terminal_normal()

    def assert_terminal_normal(self):
        """The termios modes as found, and the screen settings a shell expects."""
        s = self.session
        before, after = s.modes()
        self.assertNotEqual(before, "unavailable")
        self.assertEqual(after, before, "termios modes not restored")
        normal = termios.ICANON | termios.ECHO | termios.ISIG
        self.assertEqual(s.tty_local_modes() & normal, normal)
        self.assertEqual((s.info("scroll_region_upper"), s.info("scroll_region_lower")),
                         ("0", str(HEIGHT - 1)))
        self.assertEqual(s.info("cursor_flag"), "1", "cursor hidden")
        self.assertEqual(s.info("wrap_flag"), "1", "autowrap off")
        out = s.output()
        self.assertEqual(cursor_shapes(out)[-1:], ["0"], "cursor shape not restored")
        renditions = re.findall(rb"\x1b\[([0-9;]*)m", out)
        self.assertIn(renditions[-1], (b"", b"0"), "rendition not reset")


class Prompts(TerminalCase):
    def test_the_data_prompt_then_the_result_prompt(self):
        self.start()
        s = self.session
        rows = s.rows()
        self.assertEqual(rows[0], DATA_PROMPT.rstrip())
        self.assertEqual(rows[1:], [""] * (HEIGHT - 1))
        self.assertEqual(s.info("cursor_x"), "58")  # after the prompt's closing blank
        # Text scrolls in rows 1 to 24 only while the program runs.
        self.assertEqual((s.info("scroll_region_upper"), s.info("scroll_region_lower")),
                         ("0", str(HEIGHT - 2)))
        self.enter()
        self.wait_prompt(2, RESULT_PROMPT)
        rows = s.rows()
        self.assertEqual(rows[0], DATA_PROMPT.rstrip())
        self.assertEqual(rows[1], RESULT_PROMPT.rstrip())
        self.assertEqual(rows[2:], [""] * (HEIGHT - 2))
        self.assertEqual(s.info("cursor_x"), "58")


class CompletedRuns(TerminalCase):
    def test_the_example_report_fills_the_screen_from_the_top(self):
        self.start()
        self.enter()
        self.wait_prompt(2, RESULT_PROMPT)
        self.enter()
        s = self.session
        report = example_rows()
        s.wait_rows(report + [""] * (HEIGHT - len(report)))
        self.assert_ends(("exit", 0))
        self.assertEqual(s.cursor(), (1, len(report) + 1))
        self.assertEqual(s.rows()[HEIGHT - 1], "")
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        # The report is written in the normal rendition: the capture shows no attribute.
        plain = s.tmux("capture-pane", "-p", "-e", "-t", s.target)
        self.assertNotIn("\x1b[", plain)

    def test_a_long_report_scrolls_above_the_last_row_and_wraps_long_rows(self):
        self.dir.copy_fixture("terminal_big.dat", "big.dat")
        self.start()
        self.enter("big.dat")
        self.wait_prompt(2, RESULT_PROMPT)
        self.enter()
        s = self.session
        s.wait_rows(BIG_TAIL + [""])
        self.assert_ends(("exit", 0))
        rows = s.rows()
        self.assertEqual(rows[HEIGHT - 1], "")
        self.assertEqual(s.cursor(), (1, HEIGHT - 1))
        # A ninth cost starts in column 80 and goes on at the start of the next row; a ninth
        # blank cost moves to the next row whole.
        self.assertEqual((len(rows[1]), rows[1][-1], rows[2][:3]), (WIDTH, "1", "222"))
        # (The eighth cost's closing blank, in column 79, is not part of the captured row.)
        self.assertEqual((len(rows[3]), rows[4]), (WIDTH - 2, ""))
        # The whole report as the screen showed it, where the terminal keeps the rows that
        # scrolled off the top of the window in its history.
        shown = s.history()
        if len(shown) > HEIGHT:
            lines = self.dir.read("wayp.rlt").decode("cp437").split("\r\n")[:-1]
            expected = [row.rstrip(" ") for line in lines for row in screen_rows(line)]
            self.assertEqual(expected[-len(BIG_TAIL) + 1:], BIG_TAIL[:-1])
            self.assertEqual(shown[shown.index(RULE):], expected + ["", ""])


class LineEditorKeys(TerminalCase):
    # Each case: the keys, literal text as a str and tmux key names in a tuple, then the entry
    # the screen shows and the cursor's place in it.
    CASES = [
        ("overwrite at home", ["abc", ("Home",), "x"], "xbc", 1),
        ("insert at home", ["abc", ("Home", "IC"), "x"], "xabc", 1),
        ("left ends insert", ["abc", ("Home", "IC"), "x", ("Left",), "y"], "yabc", 1),
        ("backspace", ["abcd", ("BSpace",)], "abc", 3),
        ("backspace at the start", ["abc", ("Home", "BSpace")], "bc", 0),
        ("delete", ["abcd", ("Left", "Left", "DC")], "abd", 2),
        ("delete at the end", ["abc", ("DC",)], "abc", 3),
        ("left then overwrite", ["abc", ("Left", "Left"), "x"], "axc", 2),
        ("right at the end types a blank", ["abc", ("Right",), "d"], "abc d", 5),
        ("end", ["abc", ("Home", "End"), "d"], "abcd", 4),
        ("ctrl-left", ["one two three", ("C-Left", "C-Left")], "one two three", 4),
        ("ctrl-left over separators", ["one, two", ("C-Left", "C-Left")], "one, two", 0),
        ("ctrl-right", ["one two three", ("Home", "C-Right"), "X"], "one Xwo three", 5),
        ("ctrl-right to the end", ["one two", ("Home", "C-Right", "C-Right")], "one two", 7),
        ("ctrl-end erases to the end", ["abcdef", ("Home", "Right", "Right", "C-End")],
         "ab", 2),
        ("esc erases the entry", ["abc", ("Escape",)], "", 0),
        ("tab on an empty entry", [("Tab",), "x"], "        x", 9),
        ("tab after three", ["abc", ("Tab",), "x"], "abc     x", 9),
        ("tab at a stop", ["abcdefgh", ("Tab",), "x"], "abcdefgh        x", 17),
    ]

    def test_editing_keys(self):
        for name, keys, entry, position in self.CASES:
            with self.subTest(name):
                self.fresh()
                self.start()
                for step in keys:
                    if isinstance(step, tuple):
                        self.session.keys(*step)
                    else:
                        self.session.type(step)
                self.wait_entry(entry, position)

    def test_cursor_shape_shows_the_insert_mode(self):
        self.start()
        s = self.session
        self.assertEqual(cursor_shapes(s.output())[-1:], ["4"], "overwrite is an underline")
        for key, shape in (("IC", "2"), ("IC", "4"), ("IC", "2"), ("Left", "4")):
            s.keys(key)
            s.wait_output(lambda out: cursor_shapes(out)[-1:] == [shape],
                          "cursor shape %s after %s" % (shape, key))

    def test_the_bell_at_255_characters(self):
        self.start()
        s = self.session
        s.type("a" * 255)
        # The entry wraps at the right edge: 22 characters on the prompt's row, then full rows.
        full = ["a" * 22, "a" * WIDTH, "a" * WIDTH, "a" * 73]
        s.wait_until(lambda: s.rows()[:4] == [DATA_PROMPT + full[0]] + full[1:] and
                     s.cursor() == (74, 4), "255 characters")
        self.assertNotIn(b"\x07", s.output())
        s.type("b")  # at the end: refused
        s.wait_output(lambda out: out.count(b"\x07") == 1, "the bell")
        s.keys("Home")
        s.type("b")  # overwrites inside a full entry: allowed
        s.keys("IC")
        s.type("c")  # inserts: refused
        s.wait_output(lambda out: out.count(b"\x07") == 2, "the second bell")
        s.wait_until(lambda: s.rows()[:4] == [DATA_PROMPT + "b" + full[0][1:]] + full[1:] and
                     s.cursor() == (ENTRY_COLUMN + 1, 1), "the entry unchanged but one")

    def test_ctrl_t_shows_and_hides_the_legend(self):
        self.start()
        s = self.session
        s.type("ab")
        s.keys("C-t")
        s.wait_until(lambda: s.rows()[HEIGHT - 1].split() == [str(n) for n in range(1, 13)],
                     "the function-key legend on row 25")
        self.wait_entry("ab")
        s.type("c")
        self.wait_entry("abc")
        s.keys("C-t")
        s.wait_until(lambda: s.rows()[HEIGHT - 1] == "", "the legend gone")
        self.wait_entry("abc")
        s.keys("C-t")
        s.wait_until(lambda: s.rows()[HEIGHT - 1] != "", "the legend again")
        s.keys("Escape")
        self.wait_entry("")
        self.enter()
        # Ending the entry takes the legend away.
        self.wait_prompt(2, RESULT_PROMPT)
        self.assertEqual(s.rows()[HEIGHT - 1], "")

    def test_an_edited_name_is_opened(self):
        self.start()
        s = self.session
        s.type("junk")
        s.keys("Escape")
        self.wait_entry("")
        s.type("xwayp.da")
        s.keys("Home", "DC", "End")
        s.type("t")
        self.wait_entry("wayp.dat")
        s.keys("Left", "Left", "Left", "Enter")
        self.wait_prompt(2, RESULT_PROMPT)
        s.type("out.rl")
        s.keys("C-Left", "End")
        s.type("t")
        self.wait_entry("out.rlt", row=2, prompt=RESULT_PROMPT)
        s.keys("Enter")
        report = example_rows()
        s.wait_rows(report)
        self.assert_ends(("exit", 0))
        self.assertEqual(self.dir.read("out.rlt"), example_report())
        self.assertFalse(self.dir.exists("wayp.rlt"))


class Refusals(TerminalCase):
    def test_an_entry_of_two_fields_is_asked_again(self):
        self.start()
        self.enter("a,b")
        self.wait_prompt(4, DATA_PROMPT)
        self.assertEqual(self.session.rows()[:5],
                         [DATA_PROMPT + "a,b", "", "Redo from start", DATA_PROMPT.rstrip(), ""])
        self.enter("wayp.dat")
        self.wait_prompt(5, RESULT_PROMPT)
        self.enter()
        self.session.wait_rows(example_rows())
        self.assert_ends(("exit", 0))


class FailuresOnTheConsole(TerminalCase):
    def wait_key_wait(self, rows, first=1):
        s = self.session
        s.wait_rows(rows, first)
        # The key wait holds the process: it sleeps in a poll of the terminal, raw.
        s.wait_for_keys()
        self.assertTrue(s.running())

    def test_a_missing_data_file(self):
        self.dir.write("wayp.rlt", b"old")
        self.start()
        self.enter("nothere.dat")
        self.wait_prompt(2, RESULT_PROMPT)
        self.enter()
        self.wait_key_wait([
            DATA_PROMPT + "nothere.dat",
            RESULT_PROMPT.rstrip(),
            "",
            "File not found in module WAYP     at address 0D9E:0093",
            "",
            HIT_ANY_KEY,
        ])
        self.session.type("q")
        self.assert_ends(("exit", 53))
        self.assertEqual(self.session.cursor(), (1, 7))
        self.assertEqual(self.session.rows()[6:], [""] * (HEIGHT - 6))
        self.assertEqual(self.dir.read("wayp.rlt"), b"old")

    def test_ctrl_c_during_an_entry_is_a_break(self):
        # The break text follows the typed text wherever the cursor stood.
        for keys in ([], ["Left", "Left"], ["Home"]):
            with self.subTest(keys=keys):
                self.fresh()
                self.start()
                self.session.type("abc")
                if keys:
                    self.session.keys(*keys)
                self.session.keys("C-c")
                self.wait_key_wait([DATA_PROMPT + "abc*Break*", HIT_ANY_KEY, ""])
                self.session.keys("Space")
                self.assert_ends(("exit", 130))
                self.assertEqual(self.session.cursor(), (1, 3))
                self.assertFalse(self.dir.exists("wayp.rlt"))


class Signals(TerminalCase):
    def test_a_signal_during_an_entry_restores_the_terminal(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                self.fresh()
                self.dir.write("wayp.rlt", b"old result")
                s = self.session
                self.start()
                s.keys("IC")
                s.type("wayp")
                self.wait_entry("wayp")
                os.kill(s.pid(), number)
                self.assert_ends(("signal", number))
                self.assertEqual(self.dir.read("wayp.rlt"), b"old result")

    def test_the_pane_closing_during_an_entry_ends_the_program(self):
        self.dir.write("wayp.rlt", b"old result")
        s = self.session
        self.start()
        s.type("wayp")
        self.wait_entry("wayp")
        s.tmux("kill-pane", "-t", s.target)
        # Only the session leader (here the wrapper) gets the hangup signal; the program
        # reads the end of its input and reports it, with no key wait on a dead terminal.
        self.assertEqual(s.wait_end(), ("exit", 62))
        self.assertEqual(self.dir.read("wayp.rlt"), b"old result")


if __name__ == "__main__":
    main(sys.modules[__name__])
