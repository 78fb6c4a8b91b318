"""The command line, end to end: names given as the answers to the prompts, --help,
--version and the refusals, through pipes and at a terminal in tmux."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tmux_session import HEIGHT, Pane, Session, tmux_available
from wayp_run import CRLF, PROMPT_DATA, ExampleCase, example_report, main, prompts

SKIP_REASON = "tmux is not installed: the terminal tests need it"
USAGE_STATUS = 2

# Each line a usage error must be refused with, and the start of its message.
REFUSALS = [
    (["--bogus"], b"wayp: unknown option '--bogus'"),
    (["-x", "wayp.dat"], b"wayp: unknown option '-x'"),
    (["--help=yes"], b"wayp: option '--help' takes no argument"),
    (["wayp.dat", "out.rlt", "third"], b"wayp: too many operands"),
    (["--tables"], b"wayp: option '--tables' needs a data file name"),
    (["--tables", ""], b"wayp: option '--tables' needs a data file name, not an empty one"),
    (["--tables="], b"wayp: option '--tables' takes no argument"),
    (["--json=wayp.dat"], b"wayp: option '--json' takes no argument"),
    (["--=x"], b"wayp: option '--=x' is ambiguous"),
    (["--bogus", "--version"], b"wayp: unknown option '--bogus'"),
    (["--svg", "wayp.dat", "out.rlt"], b"wayp: too many operands"),
    (["--json", "a.dat", "--tables", "b.dat"], b"wayp: only one of"),
    (["--svg", "--json", "wayp.dat"], b"wayp: only one of"),
]


def listing(path):
    """The names and contents of every file in a directory, to show nothing was touched."""
    result = {}
    for name in sorted(os.listdir(path)):
        with open(os.path.join(path, name), "rb") as f:
            result[name] = f.read()
    return result


class InformationAndRefusals(ExampleCase):
    def test_help_is_usage_on_standard_output(self):
        before = listing(self.dir.path)
        for option in ("--help", "-h"):
            with self.subTest(option):
                status, out, err = self.run_wayp(b"", args=[option])
                self.assertEqual((status, err), (0, b""))
                self.assertTrue(out.startswith(b"Usage: wayp [DATA [RESULT]]\n"), out)
                for word in (b"--tables DATA", b"--svg DATA", b"--json DATA", b"--version"):
                    self.assertIn(word, out)
                self.assertEqual(listing(self.dir.path), before)

    def test_version_names_the_program_and_its_licence(self):
        before = listing(self.dir.path)
        status, out, err = self.run_wayp(b"", args=["--version"])
        self.assertEqual((status, err), (0, b""))
        lines = out.split(b"\n")
        self.assertRegex(lines[0], rb"^wayp [0-9]+\.[0-9]+\.[0-9]+$")
        self.assertIn(b"MIT License. Copyright (c) 2026 The wayp authors.", lines[1])
        self.assertEqual(listing(self.dir.path), before)

    def test_options_are_read_as_gnu_tools_read_them(self):
        """Abbreviations, options after the names, "--" before a name that starts with "-",
        and --help or --version acting as soon as met: each gives what the plain form gives."""
        self.dir.copy_example("-odd.dat")
        before = listing(self.dir.path)
        tables = self.run_wayp(b"", args=["--tables", "wayp.dat"])
        self.assertEqual(tables[0], 0, tables[2])
        version = self.run_wayp(b"", args=["--version"])
        help_ = self.run_wayp(b"", args=["--help"])
        cases = [
            (["--tab", "wayp.dat"], tables),
            (["wayp.dat", "--tables"], tables),
            (["--tables", "--", "-odd.dat"], tables),
            (["--vers"], version),
            (["--version", "extra"], version),
            (["--version", "--bogus"], version),
            (["wayp.dat", "--svg", "--version", "--help"], version),
            (["--he", "--version"], help_),
        ]
        for args, expected in cases:
            with self.subTest(args):
                self.assertEqual(self.run_wayp(b"", args=args), expected)
                self.assertEqual(listing(self.dir.path), before)

    def test_a_help_that_cannot_be_written_is_not_a_success(self):
        with open("/dev/full", "wb") as full:
            status = subprocess.run([self.binary, "--help"], stdout=full).returncode
        self.assertNotEqual(status, 0)

    def test_each_refusal_is_one_usage_line_and_status_2(self):
        self.dir.write("wayp.rlt", b"old")
        before = listing(self.dir.path)
        for args, message in REFUSALS:
            with self.subTest(args):
                status, out, err = self.run_wayp(b"\r\r", args=args)
                self.assertEqual((status, out), (USAGE_STATUS, b""))
                self.assertTrue(err.startswith(message), err)
                self.assertEqual(err.count(b"\n"), 1, err)
                self.assertTrue(err.endswith(b"\n"))
                self.assertIn(b"usage: wayp", err)
                self.assertEqual(listing(self.dir.path), before)


class NamesAsAnswers(ExampleCase):
    """A name on the command line does what typing it and Enter does: the same output, status,
    result file and failure."""

    def same_as_typed(self, args, typed_after=b""):
        """Runs with the names given, then with them typed, each in a fresh directory."""
        self.setUp()
        given = self.run_wayp(typed_after, args=args)
        given_files = listing(self.dir.path)
        self.setUp()
        typed = self.run_wayp(b"".join(name.encode() + b"\r" for name in args) + typed_after)
        self.assertEqual(given, typed)
        self.assertEqual(given_files, listing(self.dir.path))
        return given

    def test_both_names_solve_without_reading_standard_input(self):
        status, out, err = self.run_wayp(b"", args=["wayp.dat", "out.rlt"])
        self.assertEqual(status, 0, err)
        self.assertEqual(out, prompts(b"wayp.dat", b"out.rlt") + example_report())
        self.assertEqual(self.dir.read("out.rlt"), example_report())
        self.assertFalse(self.dir.exists("wayp.rlt"))

    def test_each_form_runs_as_if_typed(self):
        cases = [
            (["wayp.dat", "out.rlt"], b""),
            (["wayp.dat"], b"\r"),  # the result name is asked for
            (["", ""], b""),  # empty answers take the defaults
            (["  wayp.dat  ", "\"out.rlt\""], b""),
            (["nothere.dat", "out.rlt"], b""),  # 53 File not found
            (["bad*.dat", "out.rlt"], b""),  # the name check refuses it
            (["wayp.dat", "no/such/dir/out.rlt"], b""),  # 76 Path not found
            (["x" * 300], b"\r"),  # longer than an entry holds: the bell, then cut
        ]
        for args, typed_after in cases:
            with self.subTest(args):
                self.same_as_typed(args, typed_after)

    def test_a_refused_answer_is_asked_again_from_the_keyboard(self):
        status, out, _ = self.run_wayp(b"wayp.dat\r", args=["a,b", "out.rlt"])
        self.assertEqual(status, 0)
        # The second name stays the answer to the second prompt.
        self.assertEqual(out, PROMPT_DATA + b"? a,b" + CRLF + CRLF + b"Redo from start" + CRLF +
                         prompts(b"wayp.dat", b"out.rlt") + example_report())
        self.assertEqual(self.dir.read("out.rlt"), example_report())

    def test_double_dash_ends_the_options(self):
        self.dir.copy_example("-odd.dat")
        status, out, _ = self.run_wayp(b"", args=["--", "-odd.dat", "--help"])
        self.assertEqual(status, 0)
        self.assertEqual(out, prompts(b"-odd.dat", b"--help") + example_report())
        self.assertEqual(self.dir.read("--help"), example_report())


@unittest.skipUnless(tmux_available(), SKIP_REASON)
class AtATerminal(ExampleCase):
    def shell(self):
        pane = Pane(self.dir.path, "env PS1='$ ' bash --norc --noprofile")
        self.addCleanup(pane.close)
        pane.keys("clear; echo MARK", "Enter")
        pane.wait_for(lambda: pane.screen().split("\n")[:2] == ["MARK", "$"], "the mark")
        return pane

    def run_at_shell(self, pane, args):
        pane.keys("%s %s; echo status=$?" % (self.binary, args), "Enter")
        pane.wait_for(lambda: "status=" in pane.screen().split("; echo status")[-1],
                      "the exit status")
        return pane.screen().split("; echo status")[-1]

    def test_help_version_and_refusals_leave_the_screen_alone(self):
        cases = [("--help", "status=0", "Usage: wayp"), ("--version", "status=0", "wayp 1"),
                 ("--bogus", "status=2", "unknown option"),
                 ("a b c", "status=2", "too many operands")]
        for args, status, shown in cases:
            with self.subTest(args):
                pane = self.shell()
                after = self.run_at_shell(pane, args)
                self.assertIn(status, after)
                self.assertIn(shown, pane.screen())
                # Not cleared: the mark is still in its row; the whole screen scrolls.
                self.assertEqual(pane.screen().split("\n")[0], "MARK")
                self.assertEqual(pane.flag("scroll_region_lower"), str(HEIGHT - 1))
                self.assertEqual(pane.flag("cursor_flag"), "1")
                self.assertFalse(self.dir.exists("wayp.rlt"))

    def session(self, args):
        state = tempfile.mkdtemp(prefix="wayp-tmux-", dir="/tmp")
        self.addCleanup(shutil.rmtree, state, True)
        session = Session(self.binary, self.dir.path, state, args)
        self.addCleanup(session.close)
        session.start()
        return session

    def test_named_files_are_shown_as_answers_then_reported(self):
        s = self.session(["wayp.dat", "out.rlt"])
        self.assertEqual(s.wait_end(), ("exit", 0))
        self.assertEqual(self.dir.read("out.rlt"), example_report())
        self.assertFalse(self.dir.exists("wayp.rlt"))
        # What the terminal was sent, without its control sequences.
        shown = re.sub(r"\x1b(\[[0-9;?]* ?[A-Za-z]|[78])", "", s.output().decode("utf-8"))
        self.assertIn("? wayp.dat", shown)
        self.assertIn("? out.rlt", shown)
        self.assertIn("THE MINIMUM COST  IS :   8", "\n".join(s.rows()))
        before, after = s.modes()
        self.assertEqual(before, after)

    def test_a_refused_name_is_asked_again_at_the_terminal(self):
        s = self.session(["a,b"])
        s.wait_text("Redo from start")
        s.wait_for_keys()
        rows = s.rows()
        self.assertTrue(rows[0].endswith("? a,b"), rows[0])
        self.assertTrue(rows[3].endswith("?"), rows[3])  # the data prompt again, empty
        s.keys("Enter")
        s.wait_until(lambda: s.rows()[4].endswith("?"), "the result prompt")
        s.wait_for_keys()
        s.type("mine.rlt")
        s.keys("Enter")
        self.assertEqual(s.wait_end(), ("exit", 0))
        self.assertEqual(self.dir.read("mine.rlt"), example_report())


if __name__ == "__main__":
    main()
