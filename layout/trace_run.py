# Run inside gdb (see make-run-order.sh): lists every function of the program, in the order in
# which the runs first enter it. A temporary breakpoint on the first instruction of each function
# in the symbol table stops the run once there and is then gone, so a run costs one stop per
# function it enters. Unlike a profiler under emulation, this sees the functions the C library
# picks for the real processor and its start-up work with the kernel's vDSO.
#
# Reads from the environment: TRACE_INPUTS (files for standard input, one run each, separated by
# ':') and TRACE_OUTPUT (the list to write).
import os
import subprocess

import gdb

program = gdb.current_progspace().filename
names_at = {}
listing = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True,
                         check=True).stdout
for line in listing.splitlines():
    fields = line.split()
    # Code symbols, and GNU indirect functions, whose address is that of their resolver.
    if len(fields) == 3 and fields[1] in "tTwWi":
        names_at.setdefault(int(fields[0], 16), []).append(fields[2])

gdb.execute("set pagination off")
gdb.execute("set confirm off")
for address in names_at:
    breakpoint = gdb.Breakpoint("*0x%x" % address, internal=True, temporary=True)
    breakpoint.silent = True

entered = []
for stdin in os.environ["TRACE_INPUTS"].split(":"):
    gdb.execute("run < %s > /dev/null 2>&1" % stdin)
    while gdb.selected_inferior().pid != 0:
        address = gdb.selected_frame().pc()
        if address in names_at:
            entered.append(address)
        gdb.execute("continue")

with open(os.environ["TRACE_OUTPUT"], "w") as listing_out:
    for address in entered:
        for name in names_at[address]:
            listing_out.write(name + "\n")
