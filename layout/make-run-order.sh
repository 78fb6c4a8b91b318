#!/usr/bin/env bash
# Writes layout/run-order.txt: the functions a run of wayp enters, in the order it first enters
# them, for the linker to place together at the front of the program (see CMakeLists.txt). Run
# it after changes to the code a run goes through; bench/run.sh says when the list has fallen
# behind. Needs cmake, a C++ compiler, gdb and nm.
#
# Usage: layout/make-run-order.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-order
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWAYP_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target wayp >/dev/null

work=$(mktemp -d /tmp/wayp-order.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/data/largest.dat" "$root/examples/wayp.dat" "$work/"
# The runs the bench times: the largest network, then the example; no terminal, as the bench.
printf 'largest.dat\rlargest.rlt\r' >"$work/largest.input"
printf 'wayp.dat\rwayp.rlt\r' >"$work/wayp.input"
(cd "$work" && env -i PATH=/usr/bin:/bin LC_ALL=C TRACE_INPUTS=largest.input:wayp.input \
  TRACE_OUTPUT=entered.txt gdb -q -batch -nx -x "$root/layout/trace_run.py" "$build/wayp" \
  >gdb.log 2>&1) || { cat "$work/gdb.log" >&2; exit 1; }

{
  echo "# The functions a run of wayp enters, in the order it first enters them (traced by"
  echo "# layout/make-run-order.sh on tests/data/largest.dat and examples/wayp.dat). The linker"
  echo "# places them together at the front of the program, so that a run maps a few windows"
  echo "# of the program's code instead of nearly all of them. A name that no longer exists is"
  echo "# passed over; one missing here is placed with the rest."
  awk '!seen[$0]++' "$work/entered.txt"
} >"$root/layout/run-order.txt"
echo "layout/run-order.txt: $(grep -vc '^#' "$root/layout/run-order.txt") functions"
