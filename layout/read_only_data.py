#!/usr/bin/env python3
"""Lists the named read-only data objects a run reads, in the order it first reads them.

Reads a memory trace written by valgrind's lackey tool (--trace-mem=yes) and the program it ran;
prints one symbol a line. The linker places these with the functions of a run, at the front of
the read-only data, so that a run maps fewer windows of it.

Usage: read_only_data.py PROGRAM TRACE
"""
import bisect
import subprocess
import sys


def read_only_objects(program):
    """(address, size, name) of each named read-only object, by address."""
    listing = subprocess.run(["nm", "-n", "-S", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    objects = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "rR":
            objects.append((int(fields[0], 16), max(int(fields[1], 16), 1), fields[3]))
    return objects


def main():
    program, trace = sys.argv[1], sys.argv[2]
    objects = read_only_objects(program)
    starts = [address for address, _, _ in objects]
    seen = []
    with open(trace, errors="replace") as lines:
        for line in lines:
            # Loads are " L address,size"; stores and modifies cannot be read-only data.
            if not line.startswith(" L "):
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
