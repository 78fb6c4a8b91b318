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

    def test_the_same_name_for_data_and_result_replaces_the_data(self):
        status, _, _ = self.run_wayp(b"wayp.dat\rwayp.dat\r")
        self.assertEqual(status, 0)
        self.assertEqual(self.dir.read("wayp.dat"), example_report())

    def test_a_missing_data_file_leaves_the_result_untouched(self):
        self.dir.write("wayp.rlt", b"old")
        status, out, _ = self.run_wayp(b"nothere.dat\r\r")
        self.assertEqual(status, 53)
        self.assertEqual(out, prompts(b"nothere.dat") + failure_line(b"File not found", b"0093"))
        self.assertEqual(self.dir.read("wayp.rlt"), b"old")

    def test_empty_standard_input_is_input_past_end(self):
        status, out, _ = self.run_wayp(b"")
        self.assertEqual(status, 62)
        self.assertEqual(out, PROMPT_DATA + b"? " + failure_line(b"Input past end of file",
                                                                 b"0047"))

    def test_a_name_ended_by_lf_alone_never_ends(self):
        status, out, _ = self.run_wayp(b"wayp.dat\n")
        self.assertEqual(status, 62)
        self.assertEqual(out, PROMPT_DATA + b"? " + failure_line(b"Input past end of file",
                                                                 b"0047"))

    def test_data_ending_inside_the_labels(self):
        self.dir.write("short.dat", b"T\r\n2\r\nH\r\n1,1\r\n5\r\n1\r\n")
        status, out, _ = self.run_wayp(b"short.dat\r\r")
        self.assertEqual(status, 62)
        self.assertTrue(out.endswith(failure_line(b"Input past end of file", b"00B6")))
        self.assertFalse(self.dir.exists("wayp.rlt"))

    def test_a_label_out_of_range_is_overflow_before_the_result_exists(self):
        self.dir.write("big.dat", b"T\r\n2\r\nH\r\n1,1\r\n5\r\n1\r\n40000\r\n")
        status, out, _ = self.run_wayp(b"big.dat\r\r")
        self.assertEqual(status, 6)
        self.assertTrue(out.endswith(failure_line(b"Overflow", b"00B6")))
        self.assertFalse(self.dir.exists("wayp.rlt"))

    def test_too_many_stages_is_subscript_out_of_range(self):
        self.dir.write("wide.dat", b"T\r\n11\r\n")
        status, out, _ = self.run_wayp(b"wide.dat\r\r")
        self.assertEqual(status, 9)
        self.assertTrue(out.endswith(failure_line(b"Subscript out of range", b"00B6")))

    def test_overflow_in_the_recursion_leaves_an_empty_result_file(self):
        self.dir.write("huge.dat", b"T\r\n3\r\nH\r\n1,1,1\r\n3E38\r\n3E38\r\n1\r\n2\r\n3\r\n")
        self.dir.write("wayp.rlt", b"old content")
        status, out, _ = self.run_wayp(b"huge.dat\r\r")
        self.assertEqual(status, 6)
        self.assertEqual(out, prompts(b"huge.dat") + failure_line(b"Overflow", b"0109"))
        self.assertEqual(self.dir.read("wayp.rlt"), b"")

    def test_a_directory_as_the_result_file(self):
        os.mkdir(self.dir.file("out"))
        status, out, _ = self.run_wayp(b"\rout\r")
        self.assertEqual(status, 75)
        self.assertTrue(out.endswith(failure_line(b"Path/File access error", b"00E1")))

    def test_a_result_file_in_a_missing_directory(self):
        status, out, _ = self.run_wayp(b"\rnodir/x.rlt\r")
        self.assertEqual(status, 76)
        self.assertTrue(out.endswith(failure_line(b"Path not found", b"00E1")))

    def test_a_full_disk_keeps_exactly_the_bytes_taken(self):
        status, out, _ = self.run_wayp(b"\r\r", file_size_limit=300)
        self.assertEqual(status, 61)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report()[:300])
        self.assertTrue(out.endswith(failure_line(b"Disk full", b"0134")))

    def test_a_bad_file_name(self):
        status, out, _ = self.run_wayp(b"data+1.dat\r\r")
        self.assertEqual(status, 64)
        self.assertTrue(out.endswith(failure_line(b"Bad file name", b"0093")))


if __name__ == "__main__":
    main()
