#!/usr/bin/env bash
# wayp against the floor of its run: a static program that does exactly the I/O a run must do
# (bench/floor.c), against the same floor making the calls of wayp's I/O and terminal rules as
# well (floor --rules), and against cat writing the report to a file. Three data files: the
# largest network the tables hold (tests/data/largest.dat), the same with a 1 MiB title, and
# the same with 1 MiB of blanks between its fields. For each it prints
#   - the median and the 10th-90th percentiles of the per-round ratios wayp/floor, wayp/rules
#     and wayp/cat (paired rounds in shuffled order, bench/rounds.cpp: wayp, the floor and cat
#     in one set of rounds, wayp and the floor with the rules in another);
#   - the peak resident memory of each program;
#   - the system calls of each (strace -c), and wayp's by name;
#   - how wayp uses its files (bench/syscalls.py on an strace log: 512-byte blocks to the result
#     file, one cut, block reads of the data file, no single-byte writes in the report);
# and exits 1 when a target is missed. Standard input and output are files, there is no
# terminal, and every program runs with the same environment (PATH=/usr/bin:/bin LC_ALL=C).
#
# Usage: bench/run.sh [ROUNDS]   (2000 by default, after 10 rounds not counted)
# Needs cmake, a C++ and a C compiler with a static C library, python3 and strace.
# The logs of the last run stay in bench/out/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-2000}
floor_ratio_target=1.10
ignored_ratio_target=1.15
rss_target_kib=1024

for tool in cmake cc c++ python3 strace; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing" >&2
    exit 2
  fi
done

echo "== building the release binary (build-release), the floor and the round timer"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DWAYP_TESTS=OFF >/dev/null
cmake --build "$root/build-release" -j6 --target wayp >/dev/null

# A short directory: the program refuses paths longer than 129 characters.
work=$(mktemp -d /tmp/wayp-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cc -O2 -static -o floor.linked "$root/bench/floor.c"
cc -O2 -static -o peak_rss "$root/bench/peak_rss.c"
c++ -O2 -std=c++20 -o rounds "$root/bench/rounds.cpp"
# Both programs are measured as copies, as installed programs are: a file the linker has just
# written sits in the page cache in small pieces, which the kernel maps more slowly at every
# start, and not by the same amount for the two.
cp "$root/build-release/wayp" wayp
cp floor.linked floor
wayp=$work/wayp
floor=$work/floor
cat=$(command -v cat)
clean_env=(env -i PATH=/usr/bin:/bin LC_ALL=C)

# The same network three ways; each gives the same report.
python3 - "$root/tests/data/largest.dat" <<'EOF'
import sys
MIB = 1 << 20
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\r\n")
open("largest.dat", "wb").write(data)
# The title: 1 MiB of words, no comma, so it stays one field.
title = (b"Largest network of ten stages " * (MIB // 30 + 1))[:MIB]
open("title.dat", "wb").write(b"\r\n".join([title] + lines[1:]))
# 1 MiB of blanks spread over the places between the number fields after the heading.
head, numbers = b"\r\n".join(lines[:3]) + b"\r\n", b"\r\n".join(lines[3:])
gaps = numbers.count(b",") + numbers.count(b"\r\n") + numbers.count(b" ")
out, given = bytearray(head), 0
for index, byte in enumerate(numbers):
    out.append(byte)
    if byte in b", \n" and (byte != ord("\n") or numbers[index - 1] == ord("\r")):
        share = MIB * (given + 1) // gaps - MIB * given // gaps
        out += b" " * share
        given += 1
open("blanks.dat", "wb").write(bytes(out))
EOF

status=0
mkdir -p "$root/bench/out"
report=$root/bench/out/figures.txt
: >"$report"
show() { printf '%s\n' "$*" | tee -a "$report"; }

# The largest peak resident memory of 5 runs, in KiB.
peak_memory() {
  local largest=0 rss
  for _ in 1 2 3 4 5; do
    rss=$("${clean_env[@]}" ./peak_rss "$@")
    [ "$rss" -gt "$largest" ] && largest=$rss
  done
  echo "$largest"
}

# strace -c of one run: "TOTAL name:count name:count ..." (most frequent first).
count_calls() {
  local input=$1 output=$2 log=$3
  shift 3
  setsid -w "${clean_env[@]}" strace -c -f -o "$log" "$@" <"$input" >"$output"
  awk '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" { print $4, $NF }' "$log" |
    sort -k1,1rn -k2 >"$log.sorted"
  printf '%s' "$(awk '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF == "total" { print $4 }' "$log")"
}

for data in largest.dat title.dat blanks.dat; do
  printf '%s\r%s\r' "$data" out.rlt >"$data.input"
  setsid -w "${clean_env[@]}" "$wayp" <"$data.input" >"$data.stdout" || {
    echo "run.sh: the run of $data failed:" >&2
    cat "$data.stdout" >&2
    exit 1
  }
  if ! cmp -s out.rlt "$root/tests/data/largest.rlt"; then
    echo "run.sh: the result file of $data differs from tests/data/largest.rlt" >&2
    exit 1
  fi
  result_bytes=$(wc -c <out.rlt)
  output_bytes=$(wc -c <"$data.stdout")
  cp "$data.stdout" "$data.report"

  # The floor and the floor with the rules are one program: a run of it right after the other
  # finds its code warm and is faster, so the two never share rounds.
  timings=$("${clean_env[@]}" ./rounds "$rounds" \
    wayp "$data.input" "$data.stdout" "$wayp" \; \
    floor "$data.input" floor.stdout "$floor" "$result_bytes" "$output_bytes" \; \
    cat "$data.report" cat.stdout "$cat" \;)
  rules_timings=$("${clean_env[@]}" ./rounds "$rounds" \
    wayp "$data.input" "$data.stdout" "$wayp" \; \
    rules "$data.input" rules.stdout "$floor" --rules "$result_bytes" "$output_bytes" \;)
  wayp_calls=$(count_calls "$data.input" "$data.stdout" "wayp-$data.strace" "$wayp")
  floor_calls=$(count_calls "$data.input" floor.stdout "floor-$data.strace" "$floor" \
    "$result_bytes" "$output_bytes")
  rules_calls=$(count_calls "$data.input" rules.stdout "rules-$data.strace" "$floor" --rules \
    "$result_bytes" "$output_bytes")
  cat_calls=$(count_calls "$data.report" cat.stdout "cat-$data.strace" "$cat")
  wayp_rss=$(peak_memory "$data.input" "$data.stdout" "$wayp")
  floor_rss=$(peak_memory "$data.input" floor.stdout "$floor" "$result_bytes" "$output_bytes")
  rules_rss=$(peak_memory "$data.input" rules.stdout "$floor" --rules "$result_bytes" \
    "$output_bytes")
  cat_rss=$(peak_memory "$data.report" cat.stdout "$cat")

  target=$ignored_ratio_target
  [ "$data" = largest.dat ] && target=$floor_ratio_target
  read -r _ _ floor_median floor_low floor_high < <(grep '^ratio wayp/floor' <<<"$timings")
  read -r _ _ rules_median rules_low rules_high < <(grep '^ratio wayp/rules' <<<"$rules_timings")
  read -r _ _ cat_median cat_low cat_high < <(grep '^ratio wayp/cat' <<<"$timings")
  verdict=ok
  python3 -c "import sys; sys.exit(0 if $floor_median <= $target else 1)" || verdict=MISSED
  show ""
  show "== $data: $(wc -c <"$data") bytes in, $result_bytes to the result file," \
    "$output_bytes to standard output; $rounds rounds"
  show "$(printf '%-12s %-8s %s' 'wayp/floor' "$floor_median" \
    "(p10-p90 $floor_low-$floor_high; target <= $target: $verdict)")"
  show "$(printf '%-12s %-8s %s' 'wayp/rules' "$rules_median" \
    "(p10-p90 $rules_low-$rules_high; the floor with the calls of the I/O rules)")"
  show "$(printf '%-12s %-8s %s' 'wayp/cat' "$cat_median" "(p10-p90 $cat_low-$cat_high)")"
  [ "$verdict" = ok ] || status=1
  for program in wayp floor rules cat; do
    measured=$timings
    [ "$program" = rules ] && measured=$rules_timings
    time_ms=$(awk -v p="$program" '$1 == "time" && $2 == p { print $3 }' <<<"$measured")
    rss_var=${program}_rss
    rss=${!rss_var}
    calls_var=${program}_calls
    rss_verdict=""
    if [ "$program" = wayp ]; then
      rss_verdict="(target <= $rss_target_kib KiB: ok)"
      if [ "$rss" -gt "$rss_target_kib" ]; then
        rss_verdict="(target <= $rss_target_kib KiB: MISSED)"
        status=1
      fi
    fi
    show "$(printf '%-6s median %7s ms  peak RSS %5s KiB  system calls %4s %s' "$program" \
      "$time_ms" "$rss" "${!calls_var}" "$rss_verdict")"
  done
  show "wayp's system calls: $(awk '{ printf "%s%s %s", sep, $2, $1; sep = ", " }' \
    "wayp-$data.strace.sorted")"
  # How wayp uses its files and standard output: block sizes, the one cut, no single bytes.
  setsid -w "${clean_env[@]}" strace -f -o "wayp-$data.trace" \
    -e trace=read,write,openat,ftruncate,close "$wayp" <"$data.input" >"$data.stdout"
  python3 "$root/bench/syscalls.py" "wayp-$data.trace" "$data" out.rlt "$data.stdout" \
    >"$data.io" || status=1
  while IFS=$'\t' read -r figure value target verdict; do
    show "$(printf '  %-42s %-28s %-32s %s' "$figure" "$value" "$target" "$verdict")"
  done <"$data.io"
  show "floor's system calls: $(awk '{ printf "%s%s %s", sep, $2, $1; sep = ", " }' \
    "floor-$data.strace.sorted")"
done

cp -- *.strace *.trace "$root/bench/out/"
echo
if [ "$status" -ne 0 ]; then
  echo "run.sh: a target is missed (figures in bench/out/figures.txt)" >&2
  exit 1
fi
echo "run.sh: every target is met (figures in bench/out/figures.txt)"
