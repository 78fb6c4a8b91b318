"""Every bundled network solved by the real binary: each examples/NAME.dat must give exactly the
report in examples/NAME.rlt in the result file, and the same report after the prompts on standard
output. The largest network of tests/data, which the performance figures use, is held to its
report too."""

import glob
import os
import re
import shutil
import stat
import sys
import unittest

from wayp_run import DATA, HERE, Workdir, prompts, run

BINARY = None
EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples")


def networks():
    """(name, data file) of every network that has a report beside it."""
    paths = sorted(glob.glob(os.path.join(EXAMPLES, "*.dat")))
    return paths + [os.path.join(DATA, "largest.dat")]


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


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Examples(unittest.TestCase):
    def test_the_examples_are_there(self):
        names = {os.path.basename(path) for path in networks()}
        self.assertTrue({"wayp.dat", "ties.dat", "missing.dat", "wide.dat",
                         "largest.dat"} <= names, names)

    def test_every_example_gives_its_report(self):
        for path in networks():
            name = os.path.splitext(os.path.basename(path))[0]
            with self.subTest(network=name):
                expected = read(os.path.splitext(path)[0] + ".rlt")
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
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
