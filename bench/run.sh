#!/usr/bin/env bash
# Performance figures of wayp on the largest network the tables hold (tests/data/largest.dat),
# with standard input and output redirected, as a script or a batch job runs it:
#   - the wall time of a whole run against cat writing the same bytes (median ratio <= 1.2);
#   - how the files and standard output are written, from an strace log;
#   - the peak memory (max RSS <= 3 MiB);
#   - short runs of the Google Benchmarks of number texts and of the field reader.
# Prints a table of figures and exits 1 when a target is missed.
#
# Usage: bench/run.sh [RUNS]   (RUNS timed runs of each command, 200 by default)
# Needs cmake, a C++ compiler, python3, strace, /usr/bin/time (Debian package "time") and
# libbenchmark-dev. The timing spawns each run directly (bench/spawn_timer.cpp).
# The logs of the last run are kept in bench/out/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-200}
data=largest.dat
result=out.rlt
rss_target_kib=3072
ratio_target=1.2

for tool in cmake python3 strace /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing (apt-get install cmake python3 strace time)" >&2
    exit 2
  fi
done

echo "== building the release binary (build-release)"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DWAYP_TESTS=OFF >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" --target wayp >/dev/null
binary=$root/build-release/wayp

# A short directory: the program refuses paths longer than 129 characters.
work=$(mktemp -d /tmp/wayp-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/data/$data" "$work/"
cd "$work"
printf '%s\r%s\r' "$data" "$result" >input.txt

# Every measured run is put in a session of its own, so it has no terminal: the program would
# otherwise clear the screen of the terminal that started the script.
detached() { setsid -w "$@"; }

status=0
detached "$binary" <input.txt >stdout.txt || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$result" ]; then
  echo "run.sh: the run of $data failed (status $status):" >&2
  cat stdout.txt >&2
  exit 1
fi
cp stdout.txt same-bytes.txt
output_bytes=$(wc -c <stdout.txt)
result_bytes=$(wc -c <"$result")

echo "== timing $runs runs of each command"
# Each run is spawned directly, in a session of its own, so no shell start-up is counted.
c++ -O2 -std=c++20 -o spawn_timer "$root/bench/spawn_timer.cpp"
timer="spawn_timer"
./spawn_timer "$runs" input.txt stdout.txt "$binary" >wayp-times.json
./spawn_timer "$runs" same-bytes.txt cat.txt cat >cat-times.json
python3 - wayp-times.json cat-times.json >times.json <<'EOF'
import json, sys
print(json.dumps({"results": [json.load(open(path))["results"][0] for path in sys.argv[1:]]}))
EOF
read -r wayp_median cat_median < <(python3 -c '
import json
results = json.load(open("times.json"))["results"]
print(results[0]["median"], results[1]["median"])')
ratio=$(python3 -c "print(f'{$wayp_median / $cat_median:.2f}')")
ratio_ok=$(python3 -c "print('ok' if $wayp_median / $cat_median <= $ratio_target else 'MISSED')")

echo "== system calls (strace)"
detached strace -f -o trace.txt -e trace=read,write,openat,ftruncate,close \
  "$binary" <input.txt >stdout.txt
syscalls_status=0
python3 "$root/bench/syscalls.py" trace.txt "$data" "$result" stdout.txt >syscalls.txt || syscalls_status=$?

echo "== peak memory (/usr/bin/time -v, the largest of 5 runs)"
peak_rss() {
  local input=$1 output=$2 largest=0 rss
  shift 2
  for _ in 1 2 3 4 5; do
    detached /usr/bin/time -v -o memory.txt "$@" <"$input" >"$output" || true
    rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' memory.txt)
    [ "$rss" -gt "$largest" ] && largest=$rss
  done
  echo "$largest"
}
wayp_rss=$(peak_rss input.txt stdout.txt "$binary")
cat_rss=$(peak_rss same-bytes.txt cat.txt cat)
rss_ok=ok
[ "$wayp_rss" -le "$rss_target_kib" ] || rss_ok=MISSED

echo "== Google Benchmarks (build-bench)"
bench_ok=ok
if cmake -S "$root/bench" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release >bench-build.txt 2>&1 &&
  cmake --build "$root/build-bench" -j"$(nproc)" >>bench-build.txt 2>&1; then
  for benchmark in number_parser_bench field_reader_bench; do
    "$root/build-bench/$benchmark" --benchmark_min_time=0.05 2>/dev/null | tee -a benchmarks.txt
  done
else
  bench_ok=MISSED
  tail -20 bench-build.txt >&2
fi

mkdir -p "$root/bench/out"
cp times.json trace.txt syscalls.txt stdout.txt "$result" "$root/bench/out/"
[ -f benchmarks.txt ] && cp benchmarks.txt "$root/bench/out/"

echo
echo "== figures: $data ($(wc -c <"$data") bytes) -> $output_bytes bytes on standard output," \
  "$result_bytes in the result file"
{
  printf 'figure\tvalue\ttarget\tverdict\n'
  printf 'median wall time of a run (%s, %s runs)\t%.3f ms\t-\tinfo\n' "$timer" "$runs" \
    "$(python3 -c "print($wayp_median * 1000)")"
  printf 'median wall time of cat of the same bytes\t%.3f ms\t-\tinfo\n' \
    "$(python3 -c "print($cat_median * 1000)")"
  printf 'ratio wayp / cat\t%s\t<= %s\t%s\n' "$ratio" "$ratio_target" "$ratio_ok"
  cat syscalls.txt
  printf 'peak memory (max RSS)\t%s KiB\t<= %s KiB\t%s\n' "$wayp_rss" "$rss_target_kib" "$rss_ok"
  printf 'peak memory of cat, for scale\t%s KiB\t-\tinfo\n' "$cat_rss"
  printf 'benchmarks built and run\t%s\t-\t%s\n' "$([ "$bench_ok" = ok ] && echo yes || echo no)" \
    "$bench_ok"
} | column -t -s $'\t'

if [ "$ratio_ok" != ok ] || [ "$syscalls_status" -ne 0 ] || [ "$rss_ok" != ok ] ||
  [ "$bench_ok" != ok ]; then
  echo "run.sh: a target is missed" >&2
  exit 1
fi
echo "run.sh: every target is met"
