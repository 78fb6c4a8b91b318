"""Every bundled network solved by the real binary: each examples/NAME.dat must give exactly the
report in examples/NAME.rlt, in the result file and after the prompts on standard output. The
largest network of tests/data, which the performance figures use, is held to its report too."""

import glob
import os
import shutil
import sys
import unittest

from wayp_run import DATA, HERE, Workdir, prompts, run

BINARY = None
EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples")


def networks():
    """(name, data file) of every network that has a report beside it."""
    paths = sorted(glob.glob(os.path.join(EXAMPLES, "*.dat")))
    return paths + [os.path.join(DATA, "largest.dat")]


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
                    self.assertEqual(out, prompts(data_name, result_name) + expected)
                finally:
                    workdir.close()


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
