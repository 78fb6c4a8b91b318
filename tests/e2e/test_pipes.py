"""The real binary through pipes: byte-exact standard output, result files and exit status."""

import os

from wayp_run import CRLF, PROMPT_DATA, ExampleCase, example_report, failure_line, main, prompts


class PipeRun(ExampleCase):
    def test_defaults_solve_the_example(self):
        status, out, err = self.run_wayp(b"\r\r")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())
        self.assertEqual(out, prompts() + example_report())

    def test_typed_names_are_used_unchanged(self):
        self.dir.copy_example("In.Dat")
        status, out, _ = self.run_wayp(b"In.Dat\rOut.R\r")
        self.assertEqual(status, 0)
        self.assertEqual(self.dir.read("Out.R"), example_report())
        self.assertFalse(self.dir.exists("wayp.rlt"))
        self.assertEqual(out, prompts(b"In.Dat", b"Out.R") + example_report())

    def test_an_entry_of_two_fields_is_asked_again(self):
        status, out, _ = self.run_wayp(b"a,b\r\"wayp.dat\"\r\r")
        self.assertEqual(status, 0)
        expected = (PROMPT_DATA + b"? a,b" + CRLF + CRLF + b"Redo from start" + CRLF +
                    prompts(b"\"wayp.dat\"") + example_report())
        self.assertEqual(out, expected)

    def test_a_longer_existing_result_file_is_replaced_entirely(self):
        self.dir.write("wayp.rlt", b"x" * 5000)
        status, _, _ = self.run_wayp(b"\r\r")
        self.assertEqual(status, 0)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())

    def test_the_data_file_by_any_name_is_refused_as_the_result_file(self):
        os.symlink("wayp.dat", self.dir.file("link.dat"))
        os.link(self.dir.file("wayp.dat"), self.dir.file("hard.dat"))
        data = self.dir.read("wayp.dat")
        os.utime(self.dir.file("wayp.dat"), ns=(10**18, 10**18))
        cases = [("typed", b"wayp.dat\rwayp.dat\r", ()),
                 ("typed with a path", b"wayp.dat\r./sub/../wayp.dat\r", ()),
                 ("given", b"", ("wayp.dat", "wayp.dat")),
                 ("a symbolic link", b"", ("wayp.dat", "link.dat")),
                 ("a hard link", b"", ("wayp.dat", "hard.dat"))]
        os.mkdir(self.dir.file("sub"))
        for what, stdin, args in cases:
            with self.subTest(what):
                status, out, _ = self.run_wayp(stdin, args=args)
                self.assertEqual(status, 75)
                self.assertTrue(out.endswith(failure_line(b"Path/File access error", b"00E1")),
                                out)
                self.assertEqual(self.dir.read("wayp.dat"), data)
                self.assertEqual(os.stat(self.dir.file("wayp.dat")).st_mtime_ns, 10**18)

    def test_a_missing_data_file_leaves_the_result_untouched(self):
        self.dir.write("wayp.rlt", b"old")
        status, out, _ = self.run_wayp(b"nothere.dat\r\r")
        self.assertEqual(status, 53)
        self.assertEqual(out, prompts(b"nothere.dat") + failure_line(b"File not found", b"0093"))
        self.assertEqual(self.dir.read("wayp.rlt"), b"old")

    def test_input_ending_before_the_first_name_is_complete(self):
        # A name ended by LF alone never ends.
        for stdin in [b"", b"wayp.dat\n"]:
            with self.subTest(stdin=stdin):
                status, out, _ = self.run_wayp(stdin)
                self.assertEqual(status, 62)
                self.assertEqual(out, PROMPT_DATA + b"? " +
                                 failure_line(b"Input past end of file", b"0047"))

    def test_failures_before_the_report_leave_an_older_result_as_it_was(self):
        # (names typed, files made first (None: a directory), code, message, position)
        cases = [
            (b"short.dat\r\r", {"short.dat": b"T\r\n2\r\nH\r\n1,1\r\n5\r\n1\r\n"},
             62, b"Input past end of file", b"00B6"),
            (b"big.dat\r\r", {"big.dat": b"T\r\n2\r\nH\r\n1,1\r\n5\r\n1\r\n40000\r\n"},
             6, b"Overflow", b"00B6"),
            (b"wide.dat\r\r", {"wide.dat": b"T\r\n11\r\n"},
             9, b"Subscript out of range", b"00B6"),
            (b"\rout\r", {"out": None}, 75, b"Path/File access error", b"00E1"),
            (b"\rnodir/x.rlt\r", {}, 76, b"Path not found", b"00E1"),
        ]
        for stdin, files, code, message, position in cases:
            with self.subTest(stdin=stdin):
                self.dir.write("wayp.rlt", b"old")
                for name, content in files.items():
                    if content is None:
                        os.mkdir(self.dir.file(name))
                    else:
                        self.dir.write(name, content)
                status, out, _ = self.run_wayp(stdin)
                self.assertEqual(status, code)
                self.assertTrue(out.endswith(failure_line(message, position)), out[-120:])
                self.assertEqual(self.dir.read("wayp.rlt"), b"old")

    def test_overflow_in_the_recursion_leaves_an_empty_result_file(self):
        self.dir.write("huge.dat", b"T\r\n3\r\nH\r\n1,1,1\r\n3E38\r\n3E38\r\n1\r\n2\r\n3\r\n")
        self.dir.write("wayp.rlt", b"old content")
        status, out, _ = self.run_wayp(b"huge.dat\r\r")
        self.assertEqual(status, 6)
        self.assertEqual(out, prompts(b"huge.dat") + failure_line(b"Overflow", b"0109"))
        self.assertEqual(self.dir.read("wayp.rlt"), b"")

    def test_a_full_disk_keeps_exactly_the_bytes_taken(self):
        status, out, _ = self.run_wayp(b"\r\r", file_size_limit=300)
        self.assertEqual(status, 61)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report()[:300])
        self.assertTrue(out.endswith(failure_line(b"Disk full", b"0134")))


if __name__ == "__main__":
    main()
