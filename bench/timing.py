#!/usr/bin/env python3
"""A timing loop for machines without hyperfine: the wall time of whole runs of one command.

Usage: timing.py RUNS INPUT OUTPUT COMMAND [ARGUMENT...]

Runs COMMAND RUNS times (after three warm-up runs) with standard input read from INPUT and
standard output written to OUTPUT, each in a session of its own, so that it has no terminal,
as under hyperfine. Prints the median, the mean and the spread in seconds as JSON, in the shape
hyperfine's --export-json gives, so run.sh reads both the same way.
"""

import json
import os
import statistics
import sys
import time

WARM_UP_RUNS = 3


def one_run(command, input_path, output_path):
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, input_path, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, output_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    start = time.perf_counter()
    pid = os.posix_spawnp(command[0], command, os.environ, file_actions=actions, setsid=True)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return elapsed


def main():
    runs = int(sys.argv[1])
    input_path, output_path = sys.argv[2], sys.argv[3]
    command = sys.argv[4:]
    for _ in range(WARM_UP_RUNS):
        one_run(command, input_path, output_path)
    times = [one_run(command, input_path, output_path) for _ in range(runs)]
    json.dump({"results": [{"command": " ".join(command), "median": statistics.median(times),
                            "mean": statistics.mean(times), "stddev": statistics.stdev(times),
                            "min": min(times), "max": max(times), "times": times}]},
              sys.stdout)


if __name__ == "__main__":
    main()
