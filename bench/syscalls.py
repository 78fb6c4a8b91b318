#!/usr/bin/env python3
"""Reads an strace log of one run and checks how the program uses its files.

Usage: syscalls.py TRACE DATA_NAME RESULT_NAME STDOUT_COPY

TRACE is the output of strace -f -e trace=read,write,openat,ftruncate,close; DATA_NAME and
RESULT_NAME are the base names of the data and result files; STDOUT_COPY holds what the traced
run wrote to standard output, from which the lines of the report there are counted. Prints one line per figure, as "name<TAB>value<TAB>target<TAB>verdict",
and exits 1 when a check fails.

The checks:
- the result file is cut once and written in 512-byte blocks, then one remainder;
- the data file is read in block reads (no read asks for less than a block), no more often than
  its size needs, plus one read that meets the end;
- standard output takes at most one write per report line while the report is written;
- no descriptor is written a single byte at a time while the report is written (from the
  creation of the result file to its close).
"""

import os
import re
import sys

RESULT_BLOCK = 512
SMALLEST_DATA_READ = 512

# pid, call, arguments, result; strace -f puts the pid first.
CALL = re.compile(r"^(?:\[pid\s+)?(\d+)\]?\s+(\w+)\((.*)\)\s+=\s+(-?\d+)")
STRING_ARGUMENT = re.compile(r'"(?:[^"\\]|\\.)*"(?:\.\.\.)?')


class Call:
    def __init__(self, name, arguments, result):
        self.name = name
        self.arguments = arguments
        self.result = result

    def fd(self):
        return int(self.arguments.split(",", 1)[0])

    def requested(self):
        """The byte count asked for by a read or write: its last argument."""
        return int(self.arguments.rsplit(",", 1)[1])

    def path(self):
        match = STRING_ARGUMENT.search(self.arguments)
        return match.group(0).removesuffix("...")[1:-1] if match else ""


def calls(trace_path):
    with open(trace_path, encoding="latin-1") as trace:
        for line in trace:
            match = CALL.match(line)
            if match:
                yield Call(match.group(2), match.group(3), int(match.group(4)))


class Figures:
    def __init__(self):
        self.failed = False

    def show(self, name, value, target, good):
        verdict = "ok" if good else "MISSED"
        self.failed = self.failed or not good
        print(f"{name}\t{value}\t{target}\t{verdict}")


def main():
    trace_path, data_name, result_name, stdout_copy = sys.argv[1:5]
    with open(stdout_copy, "rb") as copy:
        stdout_bytes = copy.read()

    open_files = {}  # fd -> base name of the file opened on it
    data_reads, result_writes, result_cuts, stdout_writes = [], [], [], []
    stdin_reads, prompt_writes, prompt_bytes = 0, 0, 0
    single_byte_writes = 0  # during the report
    in_report = False
    for call in calls(trace_path):
        if call.name == "openat":
            if call.result >= 0:
                open_files[call.result] = os.path.basename(call.path())
                in_report = in_report or open_files[call.result] == result_name
            continue
        if call.name == "close":
            if open_files.pop(call.fd(), None) == result_name:
                in_report = False
            continue
        fd = call.fd()
        name = open_files.get(fd)
        if call.name == "read":
            if name == data_name:
                data_reads.append((call.requested(), call.result))
            elif fd == 0:
                stdin_reads += 1
        elif call.name == "write":
            if in_report and call.requested() == 1:
                single_byte_writes += 1
            if name == result_name:
                result_writes.append(call.result)
            elif fd == 1 and in_report:
                stdout_writes.append(call.result)
            elif fd == 1:
                prompt_writes += 1
                prompt_bytes += call.result
        elif call.name == "ftruncate" and name == result_name:
            result_cuts.append(call.arguments)

    figures = Figures()

    result_size = sum(result_writes)
    blocks = result_writes[:-1]
    remainder = result_writes[-1] if result_writes else 0
    whole_blocks = all(size == RESULT_BLOCK for size in blocks)
    expected_writes = -(-result_size // RESULT_BLOCK)
    figures.show("result file writes", f"{len(result_writes)} ({len(blocks)} x 512 + {remainder})",
                 f"{expected_writes} for {result_size} bytes",
                 result_writes and whole_blocks and 0 < remainder <= RESULT_BLOCK
                 and len(result_writes) == expected_writes)
    figures.show("result file cuts", len(result_cuts), "1 (to length 0)",
                 len(result_cuts) == 1 and result_cuts[0].replace(" ", "").endswith(",0"))

    data_size = sum(result for _, result in data_reads)
    smallest_request = min((request for request, _ in data_reads), default=0)
    block = max((request for request, _ in data_reads), default=1)
    most_reads = -(-data_size // block) + 1
    figures.show("data file reads", f"{len(data_reads)} of {block} bytes for {data_size} bytes",
                 f"<= {most_reads}, none below {SMALLEST_DATA_READ}",
                 data_reads and len(data_reads) <= most_reads
                 and smallest_request >= SMALLEST_DATA_READ)

    # Standard output may hold more report lines than the result file: it keeps a line width.
    report_lines = stdout_bytes[prompt_bytes:].count(b"\r\n")
    figures.show("standard output writes in the report", len(stdout_writes),
                 f"<= {report_lines} (report lines)", 0 < len(stdout_writes) <= report_lines)
    figures.show("single-byte writes in the report", single_byte_writes, "0",
                 single_byte_writes == 0)
    print(f"standard input reads\t{stdin_reads}\t(the typed names, byte by byte)\tinfo")
    print(f"standard output writes before the report\t{prompt_writes}\t(prompts, echo)\tinfo")
    return 1 if figures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
