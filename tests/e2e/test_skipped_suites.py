"""What a suite that cannot run all of its tests tells CTest: every test skipped is status 77
(CTest: Skipped), some skipped is a pass that says how many and why. The terminal suites run
here with tmux hidden from PATH; small suites of this file's own give the cases they lack."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap

from wayp_run import HERE, SKIPPED_STATUS, ExampleCase, main

TMUX_MISSING = "tmux is not installed"


def path_without(program, scratch):
    """PATH with `program` taken out: each directory that holds it is replaced by one of
    links to everything else in it."""
    directories = []
    for directory in os.environ.get("PATH", "").split(os.pathsep):
        if directory and os.path.lexists(os.path.join(directory, program)):
            mirror = os.path.join(scratch, str(len(directories)))
            os.mkdir(mirror)
            for name in os.listdir(directory):
                if name != program:
                    os.symlink(os.path.join(directory, name), os.path.join(mirror, name))
            directory = mirror
        directories.append(directory)
    return os.pathsep.join(directories)


class SkippedSuites(ExampleCase):
    def setUp(self):
        super().setUp()
        self.path = path_without("tmux", self.dir.path)

    def run_suite(self, script):
        """Runs a suite as CTest does, tmux hidden; returns its status and its output."""
        env = dict(os.environ, PATH=self.path)
        proc = subprocess.run([sys.executable, script, self.binary], cwd=HERE, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return proc.returncode, proc.stdout.decode("utf-8", "replace")

    def test_a_suite_of_terminal_tests_only_is_skipped(self):
        status, out = self.run_suite("test_terminal_edges.py")
        self.assertEqual(status, SKIPPED_STATUS, out)
        self.assertRegex(out, r"(?m)^(\d+) of \1 tests skipped: %s" % TMUX_MISSING)

    def test_a_suite_with_some_terminal_tests_passes_and_says_how_many(self):
        for script in ("test_terminal_jobs.py", "test_command_line.py"):
            with self.subTest(script):
                status, out = self.run_suite(script)
                self.assertEqual(status, 0, out)
                counts = re.search(r"(?m)^(\d+) of (\d+) tests skipped: %s" % TMUX_MISSING, out)
                self.assertIsNotNone(counts, out)
                self.assertLess(int(counts.group(1)), int(counts.group(2)))

    def test_the_status_and_the_count_line_of_each_kind_of_run(self):
        cases = [
            # (what the suite holds, its test methods, its status, its count lines)
            ("no skip", "def test_a(self): pass", 0, []),
            ("one of two skipped", """\
             def test_a(self): pass
             def test_b(self): self.skipTest("no rope")""",
             0, ["1 of 2 tests skipped: no rope"]),
            ("all skipped", """\
             def test_a(self): self.skipTest("no rope")
             def test_b(self): self.skipTest("no rope")
             def test_c(self): self.skipTest("no sand")""",
             SKIPPED_STATUS, ["3 of 3 tests skipped: no rope; no sand"]),
            # A failure is a failure, whatever was skipped beside it.
            ("a failure and a skip", """\
             def test_a(self): self.fail("broken")
             def test_b(self): self.skipTest("no rope")""",
             1, ["1 of 2 tests skipped: no rope"]),
            # A test that ran some of its subtests was not skipped.
            ("subtests skipped", """\
             def test_a(self):
                 for n in range(3):
                     with self.subTest(n):
                         if n: self.skipTest("no rope")""",
             0, ["1 of 1 tests skipped in part (2 subtests): no rope"]),
        ]
        scratch = tempfile.mkdtemp(prefix="wayp-suite-", dir="/tmp")
        self.addCleanup(shutil.rmtree, scratch, True)
        script = os.path.join(scratch, "test_suite.py")
        for name, methods, expected_status, expected_lines in cases:
            with self.subTest(name):
                with open(script, "w") as f:
                    f.write("import sys, unittest\nsys.path.insert(0, %r)\n"
                            "from wayp_run import main\n\n"
                            "class Suite(unittest.TestCase):\n%s\n\n"
                            "main()\n" % (HERE, textwrap.indent(textwrap.dedent(methods), "    ")))
                status, out = self.run_suite(script)
                self.assertEqual(status, expected_status, out)
                self.assertEqual(re.findall(r"(?m)^\d+ of \d+ tests .*$", out), expected_lines)


if __name__ == "__main__":
    main()
