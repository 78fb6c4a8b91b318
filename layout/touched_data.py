#!/usr/bin/env python3
"""Lists the named data objects a run touches, in the order it first touches them, then the cold
parts of functions it runs.

Reads a memory trace written by valgrind's lackey tool (--trace-mem=yes) and the program it ran;
prints one symbol a line: the read-only objects it reads and the writable ones it reads or
writes. The linker places these first in their sections, so that a run maps fewer windows of
the read-only data and writes to fewer pages of the rest (each page written costs the kernel a
copy of it). In the data that is made read-only once the program has started, which the C
library writes to while it starts, the objects the run writes come first, the small ones before
any as large as a page, then those it only reads: the pages written are then few and written
before they are read (a page read and then written costs two faults, a page only read one,
which brings in its neighbours as well). Elsewhere the first touch orders them: ordered so,
the zero-filled data touched more pages.

The compiler moves a function's unlikely paths to a part of their own ("NAME.cold"), which a run
enters in the middle rather than at its start, where the trace of the functions would see it:
those whose code the run executes are listed too, so that they are placed with the rest of the
run's code rather than in a window of their own.

Usage: touched_data.py PROGRAM TRACE
"""
import bisect
import subprocess
import sys

# nm's letters for data: read-only, initialised, zero-initialised, weak and unique objects.
DATA_TYPES = "rRdDbBvVuG"
PAGE = 4096


def section_range(program, section):
    """The start and end of a section of the program; (0, 0) when it has none."""
    listing = subprocess.run(["readelf", "-SW", program], capture_output=True, text=True,
                             check=True).stdout
    for line in listing.splitlines():
        fields = line.replace("[ ", "[").split()
        if len(fields) > 5 and fields[1] == section:
            start = int(fields[3], 16)
            return start, start + int(fields[5], 16)
    return 0, 0


def named_objects(program, wanted):
    """(address, size, name) of each named object that wanted(type, name) takes, by address."""
    listing = subprocess.run(["nm", "-n", "-S", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    objects = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and wanted(fields[2], fields[3]):
            objects.append((int(fields[0], 16), max(int(fields[1], 16), 1), fields[3]))
    return objects


class Touched:
    """The names of the objects that a trace's addresses fall in, in the order first met."""

    def __init__(self, objects):
        self.objects = objects
        self.starts = [address for address, _, _ in objects]
        self.sizes = {name: size for _, size, name in objects}
        self.names = []
        self.seen = set()
        self.written = set()

    def written_first(self, among):
        """The names, those in `among` that are written first (the small ones, then any as large
        as a page), the rest of `among` after them, the others as they came."""
        inside = [n for n in self.names if n in among]
        small = [n for n in inside if n in self.written and self.sizes[n] < PAGE]
        large = [n for n in inside if n in self.written and self.sizes[n] >= PAGE]
        read = [n for n in inside if n not in self.written]
        return small + large + read + [n for n in self.names if n not in among]

    def meet(self, address, written=False):
        index = bisect.bisect_right(self.starts, address) - 1
        if index >= 0:
            start, size, name = self.objects[index]
            if address < start + size:
                if name not in self.seen:
                    self.seen.add(name)
                    self.names.append(name)
                if written:
                    self.written.add(name)


def main():
    program, trace = sys.argv[1], sys.argv[2]
    data = Touched(named_objects(program, lambda kind, name: kind in DATA_TYPES))
    cold_code = Touched(named_objects(program, lambda kind, name: kind in "tT" and
                                      name.endswith(".cold")))
    with open(trace, errors="replace") as lines:
        for line in lines:
            # Instructions "I  ", loads " L ", stores " S " and modifies " M ": "address,size".
            kind = line[:3]
            if kind in (" L ", " S ", " M "):
                data.meet(int(line[3:].split(",")[0], 16), kind != " L ")
            elif kind == "I  ":
                cold_code.meet(int(line[3:].split(",")[0], 16))
    # The data made read-only after the start: the C library writes some of it while it starts.
    relro_start, relro_end = section_range(program, ".data.rel.ro")
    relro = {name for address, _, name in data.objects if relro_start <= address < relro_end}
    print("\n".join(data.written_first(relro) + cold_code.names))


if __name__ == "__main__":
    main()
