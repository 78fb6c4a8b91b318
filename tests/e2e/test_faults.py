"""The real binary through pipes against awkward data files: a FIFO, a directory, a huge
field. Each run must end, with the right status, and never hang. (A device that refuses every
write as the result file is in test_devices.)"""

import os
import threading

from wayp_run import ExampleCase, main, example_report, failure_line, prompts, run


class Faults(ExampleCase):
    timeout = 10  # a run that hangs fails here instead of holding the suite

    def test_a_fifo_as_the_data_file_is_read_as_any_file(self):
        fifo = self.dir.file("net.fifo")
        os.mkfifo(fifo)
        with open(self.dir.file("wayp.dat"), "rb") as f:
            data = f.read()

        def feed():
            with open(fifo, "wb") as writer:  # waits for the program to open it
                writer.write(data)

        writer = threading.Thread(target=feed, daemon=True)
        writer.start()
        try:
            status, out, err = self.run_wayp(b"net.fifo\r\r")
        finally:
            if writer.is_alive():
                # The program never opened it: open the other end so the writer ends.
                os.close(os.open(fifo, os.O_RDONLY | os.O_NONBLOCK))
            writer.join(self.timeout)
        self.assertEqual(status, 0, err)
        self.assertEqual(out, prompts(b"net.fifo") + example_report())
        self.assertEqual(self.dir.read("wayp.rlt"), example_report())

    def test_a_directory_as_the_data_file(self):
        os.mkdir(self.dir.file("net"))
        self.dir.write("wayp.rlt", b"old")
        status, out, _ = self.run_wayp(b"net\r\r")
        self.assertEqual(status, 75)
        self.assertEqual(out, prompts(b"net") + failure_line(b"Path/File access error", b"0093"))
        self.assertEqual(self.dir.read("wayp.rlt"), b"old")

    def test_a_title_of_a_megabyte_is_read_and_passed_over(self):
        example = self.dir.read("wayp.dat")
        rest = example[example.index(b"\r\n"):]
        for title in (b"T" * (1 << 20), b"\"" + b"a,b " * (1 << 18) + b"\""):
            with self.subTest(title=title[:8]):
                self.dir.write("big.dat", title + rest)
                status, out, err = self.run_wayp(b"big.dat\r\r")
                self.assertEqual(status, 0, err)
                self.assertEqual(self.dir.read("wayp.rlt"), example_report())


if __name__ == "__main__":
    main()
