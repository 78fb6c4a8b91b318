#!/usr/bin/env python3
"""Lists the named data objects a run touches, in the order it first touches them.

Reads a memory trace written by valgrind's lackey tool (--trace-mem=yes) and the program it ran;
prints one symbol a line: the read-only objects it reads and the writable ones it reads or
writes. The linker places these first in their sections, so that a run maps fewer windows of
the read-only data and writes to fewer pages of the rest (each page written costs the kernel a
copy of it).

Usage: touched_data.py PROGRAM TRACE
"""
import bisect
import subprocess
import sys

# nm's letters for data: read-only, initialised, zero-initialised, weak and unique objects.
DATA_TYPES = "rRdDbBvVuG"


def data_objects(program):
    """(address, size, name) of each named data object, by address."""
    listing = subprocess.run(["nm", "-n", "-S", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    objects = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in DATA_TYPES:
            objects.append((int(fields[0], 16), max(int(fields[1], 16), 1), fields[3]))
    return objects


def main():
    program, trace = sys.argv[1], sys.argv[2]
    objects = data_objects(program)
    starts = [address for address, _, _ in objects]
    seen = []
    with open(trace, errors="replace") as lines:
        for line in lines:
            # Loads " L", stores " S" and modifies " M": "address,size".
            if line[:3] not in (" L ", " S ", " M "):
                continue
            address = int(line[3:].split(",")[0], 16)
            index = bisect.bisect_right(starts, address) - 1
            if index >= 0:
                start, size, name = objects[index]
                if address < start + size and name not in seen:
                    seen.append(name)
    print("\n".join(seen))


if __name__ == "__main__":
    main()
