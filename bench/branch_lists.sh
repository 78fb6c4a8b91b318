#!/usr/bin/env bash
# wayp on large branch lists against the two tools a user would otherwise pick: a program on
# the Boost Graph Library (bench/peer_boost.cpp, shortest paths of an acyclic graph) and a
# script on NetworkX (bench/peer_networkx.py, Dijkstra's). The peers are for this benchmark
# only; wayp never needs them.
#
# It builds bench/make_staged.cpp and the Boost peer with c++ -O2 in a temporary directory,
# installs what is missing with apt-get (libboost-graph-dev, python3-networkx, time; a peer that
# cannot be had is skipped with a message), and generates the networks:
#   - a small one, on which every tool's least cost is checked against an exact computation
#     with fractions;
#   - 1000 stages of 1000 nodes with 10 branches a node: about 10^7 branches (236 MB);
#   - with --huge, 1000 stages of 10000 nodes: about 10^8 branches (2.6 GB). NetworkX is not
#     run where it would need more than the memory available (about 450 bytes a branch).
# For each large network it reads the file once into the page cache, then runs every tool once
# a round, ROUNDS rounds, each round starting with the next tool, so that a change in the
# machine's load falls on all of them alike. Each run is timed from its start to its end and
# its peak resident memory is taken from /usr/bin/time (%M). `wc -l` on the same file is timed
# with them, as the cost of reading it at all. The least costs must agree: wayp's exact decimal
# against each peer's double within 1e-9 of its size.
#
# Usage: bench/branch_lists.sh [--huge] [--networkx-rounds N] [ROUNDS [WAYP]]
#   ROUNDS  rounds a network (default 5)
#   WAYP    the program to measure (default build/wayp in the tree); when it cannot read branch
#           lists, the peers are still measured
#   --networkx-rounds N  run NetworkX in the first N rounds only (default: every round); it
#           takes about a minute and several GB on 10^7 branches
#   --huge  add the network of 10^8 branches
# Environment: TMPDIR for the temporary directory (it needs 3 GB with --huge).
set -euo pipefail

usage() {
    sed -n 's/^# \{0,1\}//; /^Usage:/,/^Environment:/p' "$0"
}

root=$(cd "$(dirname "$0")/.." && pwd)
huge=0
nx_rounds=""
positional=()
while (($#)); do
    case $1 in
    --huge) huge=1 ;;
    --networkx-rounds)
        (($# >= 2)) || { echo "branch_lists.sh: --networkx-rounds needs a number" >&2; exit 2; }
        nx_rounds=$2
        shift
        ;;
    --networkx-rounds=*) nx_rounds=${1#*=} ;;
    -h | --help) usage; exit 0 ;;
    --) shift; positional+=("$@"); break ;;
    -*) echo "branch_lists.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) positional+=("$1") ;;
    esac
    shift
done
if ((${#positional[@]} > 2)); then
    usage >&2
    exit 2
fi
rounds=${positional[0]:-5}
wayp=${positional[1]:-$root/build/wayp}
nx_rounds=${nx_rounds:-$rounds}
for number in "$rounds" "$nx_rounds"; do
    if ! [[ $number =~ ^[1-9][0-9]{0,5}$ ]]; then
        echo "branch_lists.sh: rounds must be a whole number from 1, not '$number'" >&2
        exit 2
    fi
done
if [[ $wayp != /* && -e $wayp ]]; then
    wayp=$(cd "$(dirname "$wayp")" && pwd)/$(basename "$wayp")
fi

for tool in c++ python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "branch_lists.sh: $tool is missing" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wayp-branch-lists.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- What is missing, from Debian's packages, when this user may install them.
apt_updated=0
as_root() {
    if (($(id -u) == 0)); then
        "$@"
    else
        sudo -n "$@"
    fi
}
apt_install() {
    if ! command -v apt-get >/dev/null; then
        echo "   no apt-get here to install $*" >&2
        return 1
    fi
    if (($(id -u) != 0)) && ! { command -v sudo >/dev/null && sudo -n true 2>/dev/null; }; then
        echo "   not root and no sudo without a password: cannot install $*" >&2
        return 1
    fi
    echo "   installing $* with apt-get"
    if ((apt_updated == 0)); then
        if ! as_root apt-get update -q >"$work/apt.log" 2>&1; then
            echo "   apt-get update failed:" >&2
            tail -n 5 "$work/apt.log" >&2
            return 1
        fi
        apt_updated=1
    fi
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" \
        >"$work/apt.log" 2>&1; then
        echo "   apt-get install $* failed:" >&2
        tail -n 5 "$work/apt.log" >&2
        return 1
    fi
}

echo "== tools"
if [[ ! -x /usr/bin/time ]]; then
    apt_install time || true
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "branch_lists.sh: /usr/bin/time (package time) is needed for the peak memory" >&2
    exit 2
fi

cd "$work"
c++ -O2 -std=c++17 -o make_staged "$root/bench/make_staged.cpp"

boost=""
build_boost() {
    c++ -O2 -std=c++17 -o peer_boost "$root/bench/peer_boost.cpp" 2>"$work/boost.log"
}
if build_boost || { [[ ! -e /usr/include/boost/graph/dag_shortest_paths.hpp ]] &&
    apt_install libboost-graph-dev && build_boost; }; then
    boost=$work/peer_boost
    echo "   Boost Graph Library peer built ($(dpkg-query -W -f '${Version}' libboost-graph-dev 2>/dev/null || echo 'version unknown'))"
else
    echo "   no Boost Graph Library: its peer is skipped" >&2
    tail -n 3 "$work/boost.log" >&2 || true
fi

nx_python=""
find_networkx() {
    local python
    for python in python3 /usr/bin/python3; do
        if command -v "$python" >/dev/null && "$python" -c 'import networkx' 2>/dev/null; then
            nx_python=$(command -v "$python")
            return 0
        fi
    done
    return 1
}
if find_networkx || { apt_install python3-networkx && find_networkx; }; then
    echo "   NetworkX $("$nx_python" -c 'import networkx; print(networkx.__version__)') under $nx_python"
else
    echo "   no NetworkX: its peer is skipped" >&2
fi

# --- The tools measured, and the command of each on a network FILE (in the array `run`).
names=()
if [[ -x $wayp ]]; then
    names+=(wayp)
else
    echo "   no wayp at $wayp: only the peers are measured" >&2
fi
[[ -n $boost ]] && names+=(boost)
[[ -n $nx_python ]] && names+=(networkx)
command_of() { # TOOL FILE
    case $1 in
    wayp) run=("$wayp" --json "$2") ;;
    boost) run=("$boost" "$2") ;;
    networkx) run=("$nx_python" "$root/bench/peer_networkx.py" "$2") ;;
    wc) run=(wc -l "$2") ;;
    esac
}
if ((${#names[@]} == 0)); then
    echo "branch_lists.sh: nothing to measure" >&2
    exit 1
fi

# The least cost that a tool printed: wayp's "minimumCost" from its JSON (found from the end,
# where the top-level member stands, and decoded with json, so that a report of some hundred
# megabytes need not be parsed whole), a peer's one line.
cost_of() { # TOOL OUTPUT
    python3 - "$1" "$2" <<'EOF'
import json, mmap, re, sys
tool, path = sys.argv[1:]
with open(path, "rb") as file:
    if tool != "wayp":
        print(file.read().decode().strip())
        sys.exit(0)
    data = mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)
    at = data.rfind(b'"minimumCost"')
    if at < 0:
        sys.exit("no minimumCost in wayp's JSON")
    tail = data[at:at + 4096].decode("utf-8", "replace")
    match = re.match(r'"minimumCost"\s*:\s*', tail)
    value, _ = json.JSONDecoder(parse_float=str, parse_int=str).raw_decode(tail, match.end())
    if not isinstance(value, str):
        sys.exit(f"wayp's minimumCost is {json.dumps(value)}")
    print(value)
EOF
}

run_untimed() { # TOOL FILE OUTPUT; the exit status of the tool
    command_of "$1" "$2"
    "${run[@]}" >"$3" 2>"$3.err"
}

drop_tool() { # TOOL WHY
    local kept=() name
    for name in "${names[@]}"; do
        [[ $name == "$1" ]] || kept+=("$name")
    done
    names=("${kept[@]}")
    echo "   $1 is not measured: $2" >&2
}

# --- Agreement on a small network, against the exact least cost.
echo "== agreement on a small network"
./make_staged 8 6 3 11 3 >small.csv
exact=$(python3 - small.csv <<'EOF'
import csv, sys
from collections import defaultdict
from fractions import Fraction
out, into = defaultdict(list), defaultdict(int)
with open(sys.argv[1], newline="") as file:
    rows = csv.reader(file)
    next(rows)
    for source, target, cost in rows:
        out[source].append((target, Fraction(cost)))
        into[source] += 0
        into[target] += 1
best, ready = {"o": Fraction(0)}, ["o"]
while ready:  # nodes in an order where each comes after all its predecessors
    node = ready.pop()
    for target, cost in out[node]:
        if target not in best or best[node] + cost < best[target]:
            best[target] = best[node] + cost
        into[target] -= 1
        if into[target] == 0:
            ready.append(target)
value = best["d"]
print(f"{value.numerator}/{value.denominator}")
EOF
)
echo "   exact least cost: $exact"
for name in "${names[@]}"; do
    if ! run_untimed "$name" small.csv "small.$name.out"; then
        if [[ $name == wayp ]]; then
            drop_tool wayp "it cannot read branch lists yet: $(head -n 1 small.wayp.out.err)"
            continue
        fi
        echo "branch_lists.sh: $name failed on small.csv: $(head -n 3 "small.$name.out.err")" >&2
        exit 1
    fi
    cost=$(cost_of "$name" "small.$name.out")
    python3 - "$name" "$cost" "$exact" <<'EOF' || exit 1
import sys
from fractions import Fraction
tool, printed, exact = sys.argv[1], sys.argv[2], Fraction(sys.argv[3])
value = Fraction(printed)
if tool == "wayp" and value != exact:
    sys.exit(f"   wayp: {printed}, not exactly {float(exact)!r}")
if abs(value - exact) > Fraction(1, 10**9) * max(abs(exact), 1):
    sys.exit(f"   {tool}: {printed}, not {float(exact)!r}")
print(f"   {tool:9} {printed}: agrees")
EOF
done
((${#names[@]} > 0)) || { echo "branch_lists.sh: nothing left to measure" >&2; exit 1; }

# --- The large networks.
networks=("1000 1000 10 7 3")
((huge)) && networks+=("1000 10000 10 8 3")
: >runs.txt
: >costs.txt
for network in "${networks[@]}"; do
    read -r -a shape <<<"$network"
    stages=${shape[0]} nodes=${shape[1]} branches=${shape[2]}
    file=$work/net-$stages-$nodes-$branches.csv
    echo "== $stages stages x $nodes nodes x $branches branches a node"
    ./make_staged "${shape[@]}" >"$file"
    lines=$(wc -l <"$file")
    size=$(stat -c %s "$file")
    echo "   $file: $((lines - 1)) branches, $size bytes"
    cat "$file" >/dev/null

    # NetworkX holds about 450 bytes a branch (4.2 GiB for 10^7): not run where that would
    # exceed the memory available.
    need_kib=$(((lines - 1) * 450 / 1024))
    free_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
    tools=()
    for name in "${names[@]}"; do
        if [[ $name == networkx ]] && ((need_kib > free_kib * 8 / 10)); then
            echo "   networkx is not run on this one: it would need about $((need_kib >> 20)) GiB," \
                "and $((free_kib >> 20)) GiB are available"
            continue
        fi
        tools+=("$name")
    done
    tools+=(wc)
    count=${#tools[@]}
    failed=()
    for ((round = 0; round < rounds; round++)); do
        for ((i = 0; i < count; i++)); do
            name=${tools[(round + i) % count]}
            [[ " ${failed[*]} " == *" $name "* ]] && continue
            [[ $name == networkx ]] && ((round >= nx_rounds)) && continue
            command_of "$name" "$file"
            out=/dev/null
            ((round == 0)) && [[ $name != wayp ]] && out=$work/$name.out
            status=0
            start=$(date +%s%N)
            /usr/bin/time -f '%e %M' -o "$work/time.txt" "${run[@]}" >"$out" 2>"$work/err.txt" ||
                status=$?
            if ((status != 0)); then
                echo "   $name failed in round $((round + 1)) (exit $status):" \
                    "$(head -n 2 "$work/err.txt")" >&2
                failed+=("$name")
                continue
            fi
            end=$(date +%s%N)
            read -r _ rss <"$work/time.txt"
            echo "$network|$((round + 1))|$name|$(((end - start) / 1000))|$rss" >>runs.txt
        done
        echo "   round $((round + 1)) of $rounds done"
    done
    # wayp's report goes to /dev/null in the timed runs; one more run gives its least cost.
    for name in "${tools[@]}"; do
        [[ $name == wc || " ${failed[*]} " == *" $name "* ]] && continue
        if [[ $name == wayp ]]; then
            run_untimed wayp "$file" "$work/wayp.out" || { echo "   wayp failed" >&2; continue; }
        fi
        echo "$network|$name|$(cost_of "$name" "$work/$name.out")" >>costs.txt
    done
    rm -f "$work/wayp.out" "$file"
done

# --- The table.
echo
python3 - runs.txt costs.txt "$rounds" "$nx_rounds" <<'EOF'
import statistics, sys
from collections import defaultdict
from fractions import Fraction

runs_path, costs_path, rounds, nx_rounds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
runs = defaultdict(dict)  # (network, tool) -> round -> (seconds, KiB)
for line in open(runs_path):
    network, round_, tool, micros, rss = line.strip().split("|")
    runs[network, tool][int(round_)] = (int(micros) / 1e6, int(rss))
costs = defaultdict(dict)
for line in open(costs_path):
    network, tool, cost = line.strip().split("|")
    costs[network][tool] = cost

status = 0
order = ["wayp", "boost", "networkx", "wc"]
label = {"wayp": "wayp --json", "boost": "Boost Graph Library", "networkx": "NetworkX",
         "wc": "wc -l"}
for network in dict.fromkeys(n for n, _ in runs):
    stages, nodes, branches, _, _ = map(int, network.split())
    count = nodes + (stages - 3) * nodes * min(branches, nodes) + nodes
    print(f"{stages} stages x {nodes} nodes x {branches} branches a node: {count} branches")
    found = costs[network]
    if found:
        print("least cost: " + ", ".join(f"{label[t]} {c}" for t, c in found.items()))
    reference = found.get("wayp")
    for tool, cost in found.items():
        if reference is None or tool == "wayp":
            continue
        exact, value = Fraction(reference), Fraction(cost)
        if abs(exact - value) > Fraction(1, 10**9) * max(abs(exact), 1):
            print(f"  DISAGREE: {label[tool]} {cost} against wayp {reference}")
            status = 1
    if reference is None and len(set(map(float, found.values()))) > 1:
        print("  DISAGREE between the peers")
        status = 1
    wc = runs.get((network, "wc"), {})
    wc_median = statistics.median(t for t, _ in wc.values()) if wc else None
    wayp = runs.get((network, "wayp"), {})
    print()
    print("| tool | rounds | median time | median peak RSS | time / wc -l | wayp / tool (paired) |")
    print("|---|---|---|---|---|---|")
    for tool in order:
        measured = runs.get((network, tool))
        if not measured:
            continue
        seconds = statistics.median(t for t, _ in measured.values())
        rss = statistics.median(r for _, r in measured.values())
        to_wc = f"{seconds / wc_median:.1f}" if wc_median and tool != "wc" else "1"
        paired = [wayp[r][0] / measured[r][0] for r in measured if r in wayp]
        ratio = f"{statistics.median(paired):.3f}" if paired and tool not in ("wayp", "wc") else "-"
        print(f"| {label[tool]} | {len(measured)} | {seconds:.3f} s | {rss / 1024:.0f} MiB "
              f"| {to_wc} | {ratio} |")
    print()
sys.exit(status)
EOF
