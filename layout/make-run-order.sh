#!/usr/bin/env bash
# Writes layout/run-order.txt: the functions a run of wayp enters, in the order it first enters
# them, for the linker to place together at the front of the program (see CMakeLists.txt). Run
# it after changes to the code a run goes through; bench/run.sh says when the list has fallen
# behind. Needs cmake, a C++ compiler, gdb, nm and python3; valgrind for the data.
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

# The data the first run touches, where valgrind is installed: its loads and stores are traced
# by lackey and matched with the program's named objects.
if command -v valgrind >/dev/null; then
  (cd "$work" && env -i PATH=/usr/bin:/bin LC_ALL=C valgrind --tool=lackey --trace-mem=yes \
    --log-file=lackey.log "$build/wayp" <largest.input >/dev/null 2>&1)
  python3 "$root/layout/touched_data.py" "$build/wayp" "$work/lackey.log" >>"$work/entered.txt"
fi

{
  echo "# The functions a run of wayp enters, in the order it first enters them, then the named"
  echo "# data it touches (traced by layout/make-run-order.sh on tests/data/largest.dat and"
  echo "# examples/wayp.dat). The linker places them together at the front of their sections, so"
  echo "# that a run maps a few windows of the code and the read-only data instead of nearly all,"
  echo "# and writes to few pages. A name that no longer exists is passed over; one missing here"
  echo "# is placed with the rest."
  awk '!seen[$0]++' "$work/entered.txt"
} >"$root/layout/run-order.txt"
echo "layout/run-order.txt: $(grep -vc "^#" "$root/layout/run-order.txt") names"
