"""Every bundled network solved by the real binary: each examples/NAME.dat must give exactly the
report in tests/data/examples/NAME.rlt in the result file, and the same report after the prompts
on standard output. The largest network of tests/data, which the performance figures use, is
held to its report too. The README's command that runs the example changes no file of the
checkout."""

import glob
import os
import re
import shutil
import stat
import subprocess
import sys
import unittest

from wayp_run import DATA, HERE, Workdir, main, prompts, run

BINARY = None


ROOT = os.path.dirname(os.path.dirname(HERE))
EXAMPLES = os.path.join(ROOT, "examples")


def networks():
    """(data file, the report it gives) of every network that has a report kept for it."""
    paths = sorted(glob.glob(os.path.join(EXAMPLES, "*.dat")))
    pairs = [(path, os.path.join(DATA, "examples", os.path.basename(path)[:-4] + ".rlt"))
             for path in paths]
    return pairs + [(os.path.join(DATA, "largest.dat"), os.path.join(DATA, "largest.rlt"))]


CONSOLE_WIDTH = 80
BLANK_COST = b" " * 8
COST_TEXT = re.compile(rb" *[^ ]+ ")
BRANCH_ROW_HEAD = 15


def console_text(report):
    """The report as standard output carries it. The result file has no width, but standard
    output keeps an 80-column count: a blank cost, a plain item, that does not fit in the rest of
    the line starts a new one. Cost texts are template text and are never moved."""
    lines = []
    for line in report.split(b"\r\n"):
        if not line.startswith(b"C("):
            lines.append(line)
            continue
        text, column, at = line[:BRANCH_ROW_HEAD], 1 + BRANCH_ROW_HEAD, BRANCH_ROW_HEAD
        while at < len(line):
            if line.startswith(BLANK_COST, at):
                item = BLANK_COST
                if column > 1 and len(item) > CONSOLE_WIDTH - (column - 1):
                    text, column = text + b"\r\n", 1
            else:
                item = COST_TEXT.match(line, at).group(0)
            text, column, at = text + item, column + len(item), at + len(item)
        lines.append(text)
    return b"\r\n".join(lines)


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def tree_state(root):
    """Every file of the checkout (build and test output left aside) with its size and time."""
    state = {}
    for folder, folders, files in os.walk(root):
        folders[:] = [name for name in folders
                      if not name.startswith(("build", ".git", "__pycache__"))]
        for name in files:
            info = os.stat(os.path.join(folder, name))
            state[os.path.join(folder, name)] = (info.st_size, info.st_mtime_ns)
    return state


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Examples(unittest.TestCase):
    def test_the_examples_are_there(self):
        names = {os.path.basename(path) for path, _ in networks()}
        self.assertTrue({"wayp.dat", "ties.dat", "missing.dat", "wide.dat",
                         "largest.dat"} <= names, names)

    def test_every_example_gives_its_report(self):
        for path, report in networks():
            name = os.path.splitext(os.path.basename(path))[0]
            with self.subTest(network=name):
                expected = read(report)
                workdir = Workdir()
                try:
                    shutil.copy(path, workdir.file(name + ".dat"))
                    data_name, result_name = (name + ".dat").encode(), (name + ".rlt").encode()
                    status, out, err = run(BINARY, workdir,
                                           data_name + b"\r" + result_name + b"\r")
                    self.assertEqual(status, 0, err)
                    self.assertEqual(workdir.read(name + ".rlt"), expected)
                    self.assertEqual(out, prompts(data_name, result_name) + console_text(expected))
                finally:
                    workdir.close()

    def test_the_readme_command_that_runs_the_example_changes_no_file_of_the_checkout(self):
        with open(os.path.join(ROOT, "README.md")) as f:
            command = next(line.strip() for line in f if "--target wayp" in line)
        # The part after the build, with the program under test in place of build/wayp.
        run_part = command[command.index("&& (") + 3:]
        self.assertIn('"$OLDPWD/build/wayp"', run_part)
        run_part = run_part.replace('"$OLDPWD/build/wayp"', "'%s'" % BINARY)
        before = tree_state(ROOT)
        workdir = Workdir()
        self.addCleanup(workdir.close)
        # Its own directory is made under TMPDIR, here the test's, which goes at the end.
        shell = subprocess.run(["bash", "-c", run_part], cwd=ROOT, input=b"\r\r",
                               env=dict(os.environ, TMPDIR=workdir.path), capture_output=True,
                               timeout=30)
        self.assertEqual(shell.returncode, 0, shell.stderr)
        self.assertIn(b"THE MINIMUM COST  IS :", shell.stdout)
        self.assertEqual(tree_state(ROOT), before)

    def test_a_new_result_file_has_the_usual_mode(self):
        # Read and write for all, less the umask: no execute, set-id or sticky bit.
        workdir = Workdir()
        try:
            shutil.copy(os.path.join(EXAMPLES, "wayp.dat"), workdir.file("wayp.dat"))
            status, _, err = run(BINARY, workdir, b"\r\r")
            self.assertEqual(status, 0, err)
            mode = stat.S_IMODE(os.stat(workdir.file("wayp.rlt")).st_mode)
            self.assertEqual(oct(mode), oct(0o666 & ~current_umask()))
        finally:
            workdir.close()


if __name__ == "__main__":
    main(sys.modules[__name__])
