"""Branch lists (DATA named *.csv) through the real binary: random staged networks written as
lists, solved against exact fractions here; each kind of error at its line with status 65; the
same network as a data file and as a branch list giving the same routes and costs; a list too
large for the memory allowed ending in one line and status 71."""

import json
import os
import pty
import random
import resource
import select
import subprocess
import sys
import time
import unittest
from fractions import Fraction

from wayp_run import EXAMPLES, Workdir, main

BINARY = None


def wayp(*args, cwd=None, memory=None):
    def limit():
        if memory is not None:
            resource.setrlimit(resource.RLIMIT_AS, (memory, memory))

    proc = subprocess.run([BINARY, *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=cwd, timeout=120, preexec_fn=limit)
    return proc.returncode, proc.stdout, proc.stderr


def exact_json(out):
    return json.loads(out.decode("utf-8"), parse_float=Fraction)


def random_network(rng, plain=False):
    """Stages of named nodes (the first and last of one node each) and branches from each stage
    to the next, every node with a branch in and out; costs of 0 to 2 decimals, often tied.
    Plain names need no quotes, so that the list is read the compact way."""
    stages = rng.randint(2, 6)
    def name(s, j):
        return "n%d.%d" % (s, j) if plain or rng.random() < 0.8 else 'q"%d,%d' % (s, j)

    names = [["origin"]] + [[name(s, j) for j in range(rng.randint(1, 4))]
                            for s in range(1, stages - 1)]
    names.append(["dest"])
    branches = {}
    for s in range(stages - 1):
        for j, name in enumerate(names[s]):
            targets = set(rng.sample(range(len(names[s + 1])),
                                     rng.randint(1, len(names[s + 1]))))
            for k in targets:
                branches[(name, names[s + 1][k])] = Fraction(rng.randint(-3, 12), rng.choice([1, 2, 4]))
        # Every node of the next stage has a branch in.
        for k, name in enumerate(names[s + 1]):
            if not any(b[1] == name for b in branches):
                branches[(names[s][0], name)] = Fraction(rng.randint(0, 9))
    return names, branches


def quoted(name):
    return '"%s"' % name.replace('"', '""') if ('"' in name or "," in name) else name


def decimal(value):
    text = "%.2f" % (value.numerator / value.denominator)
    assert Fraction(text) == value
    return text


def as_list(branches, rng):
    lines = ["%s , %s,%s" % (quoted(a), quoted(b), decimal(c)) for (a, b), c in branches.items()]
    rng.shuffle(lines)
    return ("from,to,cost\n# a comment\n\n" + "\r\n".join(lines) + "\n").encode("utf-8")


def best_routes(names, branches, maximize=False):
    routes = [(["origin"], Fraction(0))]
    for s in range(len(names) - 1):
        routes = [(r + [b], c + branches[(r[-1], b)]) for r, c in routes for b in names[s + 1]
                  if (r[-1], b) in branches]
    best = (max if maximize else min)(c for _, c in routes)
    return sorted(r for r, c in routes if c == best), best


class BranchLists(unittest.TestCase):
    def setUp(self):
        self.dir = Workdir()
        self.addCleanup(self.dir.close)

    def test_random_networks_against_exact_fractions(self):
        rng = random.Random(29)
        for round_ in range(120):
            names, branches = random_network(rng, plain=round_ % 2 == 1)
            self.dir.write("net.csv", as_list(branches, rng))
            for maximize in (False, True):
                with self.subTest(round=round_, maximize=maximize):
                    args = ["--json"] + (["--maximize"] if maximize else []) + ["net.csv"]
                    status, out, err = wayp(*args, cwd=self.dir.path)
                    self.assertEqual((status, err), (0, b""))
                    model = exact_json(out)
                    routes, best = best_routes(names, branches, maximize)
                    self.assertEqual(model["minimumCost"], best)
                    self.assertEqual(model["routeCount"], len(routes))
                    self.assertEqual(sorted(r["labels"] for r in model["routes"]), routes)
                    self.assertEqual([[n["label"] for n in stage["nodes"]]
                                      for stage in model["stages"]][0], ["origin"])

    def test_each_error_at_its_line_with_status_65(self):
        cases = [
            (b"", b"net.csv:1:1: error: "),
            (b"a,b,1\nb,c,x\n", b"net.csv:2:5: error: "),
            (b"o,a,1\na,b,1\nb,a,1\nb,d,1\n", b"net.csv:3:1: error: "),
            (b"a,b,1\nb,c,1\na,c,1\n", b"net.csv:3:1: error: "),
            (b"a,b,1\na,b,2\n", b"net.csv:2:1: error: "),
            (b"a,c,1\nb,c,1\n", b"net.csv:"),
            (b"a,b,1\na,c,1\n", b"net.csv:"),
            (b"a,b\n", b"net.csv:1:"),
        ]
        for data, start in cases:
            for option in ("--tables", "--json", "--svg"):
                with self.subTest(data=data, view=option):
                    self.dir.write("net.csv", data)
                    status, out, err = wayp(option, "net.csv", cwd=self.dir.path)
                    self.assertEqual((status, out), (65, b""))
                    self.assertTrue(any(line.startswith(start) for line in err.splitlines()),
                                    err)
                    for line in err.splitlines():
                        self.assertRegex(line, rb"^net\.csv:\d+:\d+: error: ")
            status, out, err = wayp("--check", "net.csv", cwd=self.dir.path)
            self.assertEqual((status, err), (65, b""))
            self.assertTrue(any(line.startswith(start) for line in out.splitlines()), out)

    def test_a_data_file_and_its_branch_list_give_the_same_routes(self):
        path = os.path.join(EXAMPLES, "wayp.dat")
        lines = [b"from,to,cost", b"1,2,2", b"1,3,4", b"1,4,3", b"2,5,7", b"2,6,4", b"3,5,3",
                 b"3,6,2", b"4,5,4", b"4,6,1", b"5,7,1", b"6,7,4"]
        self.dir.write("wayp.csv", b"\n".join(lines) + b"\n")
        for extra in ([], ["--maximize"], ["--routes=3"]):
            with self.subTest(options=extra):
                from_data = exact_json(wayp("--json", *extra, path)[1])
                from_list = exact_json(wayp("--json", *extra, self.dir.file("wayp.csv"))[1])
                for key in ("minimumCost", "routeCount", "stageCount"):
                    self.assertEqual(from_data[key], from_list[key], key)
                self.assertEqual([([str(x) for x in r["labels"]], r["cost"])
                                  for r in from_data["routes"]],
                                 [(r["labels"], r["cost"]) for r in from_list["routes"]])
        self.assertEqual(wayp("--check", self.dir.file("wayp.csv")), (0, b"", b""))

    def test_the_bundled_list_in_every_view(self):
        path = os.path.join(EXAMPLES, "highway.csv")
        for args in (["--tables"], ["--svg"], ["--json"], ["--check"],
                     ["--tables", "--format=csv"], ["--tables", "--format=latex"],
                     ["--tables", "--format=markdown"], ["--json", "--routes=4"]):
            with self.subTest(args=args):
                status, out, err = wayp(*args, path)
                self.assertEqual((status, err), (0, b""))
                self.assertNotIn(b"\x1b", out)

    def test_a_long_view_shows_its_progress_on_a_terminal(self):
        """A list read from a FIFO that stays open keeps the view reading: after a second a line
        on the terminal says so, and it is wiped when the view ends."""
        fifo = self.dir.file("slow.csv")
        os.mkfifo(fifo)
        master, slave = pty.openpty()
        proc = subprocess.Popen([BINARY, "--json", fifo], stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=slave)
        os.close(slave)
        try:
            writer = os.open(fifo, os.O_WRONLY)
            shown = b""
            deadline = time.monotonic() + 30
            while b"reading" not in shown and time.monotonic() < deadline:
                ready, _, _ = select.select([master], [], [], 1)
                if ready:
                    shown += os.read(master, 4096)
            self.assertIn(b"\r\x1b[Kwayp: " + fifo.encode() + b": reading, ", shown)
            os.write(writer, b"o,d,1\n")
            os.close(writer)
            out, _ = proc.communicate(timeout=30)
            while True:
                try:
                    chunk = os.read(master, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
        finally:
            os.close(master)
            if proc.poll() is None:
                proc.kill()
        self.assertEqual(proc.returncode, 0)
        self.assertTrue(shown.endswith(b"\r\x1b[K"), shown)
        self.assertEqual(exact_json(out)["minimumCost"], 1)

    def test_a_list_too_large_for_its_memory(self):
        with open(BINARY, "rb") as f:
            if b"__asan_init" in f.read():
                self.skipTest("a sanitized build reserves more memory than the limit allows")
        rows = ["o,s%d,1.5" % i for i in range(200000)] + ["s%d,d,2" % i for i in range(200000)]
        self.dir.write("big.csv", ("\n".join(rows) + "\n").encode())
        status, out, err = wayp("--json", "big.csv", cwd=self.dir.path, memory=48 << 20)
        self.assertEqual((status, out, err), (71, b"", b"wayp: big.csv: not enough memory\n"))


if __name__ == "__main__":
    main(sys.modules[__name__])
