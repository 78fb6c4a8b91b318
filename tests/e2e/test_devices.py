"""Named devices and the file-name rules, through pipes."""

import os
import threading

from wayp_run import ExampleCase, main, example_report, failure_line, prompts, run


class Devices(ExampleCase):
    def test_screen_as_the_result_shows_the_report_twice(self):
        status, out, _ = self.run_wayp(b"\rSCRN:\r")
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(prompts(b"", b"SCRN:")))
        # The copy goes through the console too, item by item, in the report's write order.
        self.assertIn(b"C( 1 , 1 ,K)  =C( 1 , 1 ,K)  =   2.00    2.00    4.00    4.00", out)
        self.assertEqual(out.count(b"THE MINIMUM COST  IS :   8 \r\n"), 2)
        self.assertFalse(self.dir.exists("wayp.rlt"))

    def test_keyboard_as_the_data_file_reads_standard_input_after_the_names(self):
        data = self.dir.read("wayp.dat")
        status, out, _ = self.run_wayp(b"kybd:\r\r" + data)
        self.assertEqual(status, 0)
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())

    def test_keyboard_data_ending_early_is_input_past_end(self):
        status, out, _ = self.run_wayp(b"KYBD:\r\rTitle\r\n2\r\n")
        self.assertEqual(status, 62)
        self.assertTrue(out.endswith(failure_line(b"Input past end of file", b"00B6")))

    def test_devices_used_in_the_wrong_direction_or_missing(self):
        cases = [
            (b"LPT1:\r\r", 54, b"Bad file mode", b"0093"),
            (b"SCRN:\r\r", 54, b"Bad file mode", b"0093"),
            (b"\rKYBD:\r", 54, b"Bad file mode", b"00E1"),
            (b"PIPE:\r\r", 68, b"Device unavailable", b"0093"),
            (b"\rpipe:x\r", 68, b"Device unavailable", b"00E1"),
            (b"c:wayp.dat\r\r", 68, b"Device unavailable", b"0093"),
        ]
        for stdin, code, message, position in cases:
            with self.subTest(stdin=stdin):
                status, out, _ = self.run_wayp(stdin)
                self.assertEqual(status, code)
                self.assertTrue(out.endswith(failure_line(message, position)), out)
                self.assertFalse(self.dir.exists("wayp.rlt"))

    def test_refused_names(self):
        for name in [b"data+1.dat", b"a.b.c", b"w*.dat", b"what?", b"a;b", b"x|y"]:
            with self.subTest(name=name):
                status, out, _ = self.run_wayp(name + b"\r\r")
                self.assertEqual(status, 64)
                self.assertTrue(out.endswith(failure_line(b"Bad file name", b"0093")))

    def test_dot_dot_climbs_to_the_parent_but_not_above_the_root(self):
        os.mkdir(self.dir.file("sub"))
        self.dir.copy_example("x.dat")
        status, _, _ = run(self.binary, self.dir, b"..\\x.dat\r../out.rlt\r",
                           cwd=self.dir.file("sub"))
        self.assertEqual(status, 0)
        self.assertEqual(self.dir.read("out.rlt"), example_report())

        status, out, _ = run(self.binary, self.dir, b"..\\x.dat\r\r", cwd="/")
        self.assertEqual(status, 64)
        self.assertTrue(out.endswith(failure_line(b"Bad file name", b"0093")))

    def test_a_character_device_as_the_result_is_written_and_never_cut(self):
        status, out, _ = self.run_wayp(b"\r/dev/null\r")
        self.assertEqual(status, 0)
        self.assertTrue(out.endswith(example_report()))

    def test_a_pipe_as_the_result_receives_the_report_uncut(self):
        os.mkfifo(self.dir.file("pipe.rlt"))
        received = []

        def drain():
            with open(self.dir.file("pipe.rlt"), "rb") as pipe:
                received.append(pipe.read())

        reader = threading.Thread(target=drain)
        reader.start()
        status, _, _ = self.run_wayp(b"\rpipe.rlt\r")
        reader.join(timeout=10)
        self.assertEqual(status, 0)
        self.assertEqual(received, [example_report()])

    def test_a_full_device_as_the_result_is_a_device_error(self):
        status, out, _ = self.run_wayp(b"\r/dev/full\r")
        self.assertEqual(status, 57)
        self.assertTrue(out.endswith(failure_line(b"Device I/O error", b"0134")), out[-120:])


if __name__ == "__main__":
    main()
