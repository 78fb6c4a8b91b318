#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for SECONDS seconds on a
# copy of its checked-in corpus, so that the repository is not filled with generated inputs.
# Prints the executions of each target and exits non-zero on any finding, naming the input that
# caused it. Usage: bash fuzz/run.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: fuzz/run.sh SECONDS}"
case "$seconds" in
  '' | *[!0-9]*) echo "fuzz/run.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac

# Target name, then the longest input worth trying: a data file of a few kilobytes crosses the
# reader's block ends, and holds the largest network the tables take, for the trace and the
# views as for the run; a few thousand keys fill and scroll an entry many times over; a name
# longer than a few hundred bytes only repeats what a shorter one finds.
targets=(
  "data_file 5000"
  "keys 4096"
  "file_name 512"
  "check 5000"
  "views 5000"
  "branch_list 8192"
)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DWAYP_FUZZ=ON -DWAYP_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

work="$(mktemp -d "${TMPDIR:-/tmp}/wayp-fuzz.XXXXXX")"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
findings=0
summary=()
for entry in "${targets[@]}"; do
  read -r name max_len <<<"$entry"
  corpus="$work/$name/corpus"
  artifacts="$work/$name/findings"
  log="$work/$name/fuzz.log"
  mkdir -p "$corpus" "$artifacts"
  cp -R "fuzz/corpus/$name/." "$corpus/"
  options=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$artifacts/")
  if [ -f "fuzz/$name.dict" ]; then
    options+=(-dict="fuzz/$name.dict")
  fi
  echo "== fuzzing $name for $seconds s"
  status=0
  "./build-fuzz/fuzz/${name}_fuzz" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  line="$name: ${executions:-unknown} executions"
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    findings=$((findings + 1))
    echo "-- $name found a fault (exit status $status); the end of its log:"
    tail -n 60 "$log"
    for input in "$artifacts"/*; do
      [ -e "$input" ] && echo "-- input that caused it: $input"
    done
    line="$line, FINDING (log: $log)"
  fi
  echo "$line"
  summary+=("$line")
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
if [ "$findings" -ne 0 ]; then
  echo "$findings target(s) found a fault; their inputs and logs stay in $work"
  exit 1
fi
rm -rf "$work"
