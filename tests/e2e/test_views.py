"""The three views of a problem (--tables, --svg, --json) through the real binary: each bundled
network read back from its JSON against a solver written here in single precision, every tied
route in all three views with the report's route marked, the SVG parsed and rendered, the
picture in doc/ and the tables in the README equal to what the program writes, the failures of
a bad data file on standard error with their numbers, and the terminal left alone."""

import csv
import glob
import io
import json
import os
import pty
import re
import shutil
import struct
import subprocess
import sys
import termios
import unittest
import xml.etree.ElementTree as ElementTree
from fractions import Fraction

from wayp_run import DATA, HERE, Workdir, main

BINARY = None
ROOT = os.path.dirname(os.path.dirname(HERE))
EXAMPLES = os.path.join(ROOT, "examples")
VIEWS = ("--tables", "--svg", "--json")
SVG = "{http://www.w3.org/2000/svg}"
NO_BRANCH = 9999999.99
ENVIRONMENTS = ({"LC_ALL": "C"}, {"LANG": "C.UTF-8"}, {})


def networks():
    return sorted(glob.glob(os.path.join(EXAMPLES, "*.dat"))) + [
        os.path.join(DATA, "largest.dat")]


def view(option, data, cwd=None, env_extra=None):
    env = {key: value for key, value in os.environ.items()
           if key not in ("LANG", "LC_ALL", "TERM")}
    env.update(env_extra or {})
    proc = subprocess.run([BINARY, option, data], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, env=env,
                          timeout=30, start_new_session=True)
    return proc.returncode, proc.stdout, proc.stderr


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def read_network(path):
    """The fields of a bundled data file: a title line, the stage count, a heading line, then
    numbers separated by commas, blanks and CR LF. Costs are exact fractions of their text, None
    for a missing branch (one whose single-precision value is above the no-branch cost)."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    stages = int(lines[1])
    fields = iter(re.split(rb"[, ]+", b" ".join(lines[3:]).strip()))
    counts = [int(next(fields)) for _ in range(stages)]
    costs = []
    for s in range(stages - 1):
        stage = []
        for _ in range(counts[s]):
            row = []
            for _ in range(counts[s + 1]):
                text = next(fields).decode()
                row.append(None if single(float(text)) > NO_BRANCH else Fraction(text))
            stage.append(row)
        costs.append(stage)
    labels = [[int(next(fields)) for _ in range(counts[s])] for s in range(stages)]
    return labels, costs


def exact_routes(labels, costs):
    """Every route from the origin to the destination (node 1 of the last stage), as node
    numbers from 1 with its exact cost."""
    routes = [([1], Fraction(0))]
    for s in range(len(labels) - 1):
        routes = [(nodes + [k + 1], cost + costs[s][nodes[-1] - 1][k])
                  for nodes, cost in routes for k in range(len(labels[s + 1]))
                  if costs[s][nodes[-1] - 1][k] is not None]
    return [(nodes, cost) for nodes, cost in routes if nodes[-1] == 1]


def cost_to_go(labels, costs, maximize=False):
    """f* of every node, None where no route leads to the destination."""
    pick = max if maximize else min
    value = [[None] * len(stage) for stage in labels]
    value[-1][0] = Fraction(0)
    for s in range(len(labels) - 2, -1, -1):
        for j in range(len(labels[s])):
            cells = [costs[s][j][k] + value[s + 1][k] for k in range(len(labels[s + 1]))
                     if costs[s][j][k] is not None and value[s + 1][k] is not None]
            value[s][j] = pick(cells) if cells else None
    return value


def best_routes(labels, costs, maximize=False):
    """The best routes through the best next nodes of the recursion, and their cost."""
    value = cost_to_go(labels, costs, maximize)
    if value[0][0] is None:
        return [], None
    routes = [[1]]
    for s in range(len(labels) - 1):
        routes = [nodes + [k + 1] for nodes in routes for k in range(len(labels[s + 1]))
                  if costs[s][nodes[-1] - 1][k] is not None and value[s + 1][k] is not None
                  and costs[s][nodes[-1] - 1][k] + value[s + 1][k] == value[s][nodes[-1] - 1]]
    return sorted(routes), value[0][0]


def ranked_routes(labels, costs, wanted, maximize=False):
    """The `wanted` best routes in order of cost, then node numbers, and those tying with the
    last of them."""
    routes = sorted(exact_routes(labels, costs),
                    key=lambda r: (-r[1] if maximize else r[1], r[0]))
    listed = min(wanted, len(routes))
    while 0 < listed < len(routes) and routes[listed][1] == routes[listed - 1][1]:
        listed += 1
    return routes[:listed]


def exact_json(out):
    """A view's JSON with every number read exactly."""
    return json.loads(out.decode("utf-8"), parse_float=Fraction)


class Views(unittest.TestCase):
    def setUp(self):
        self.dir = Workdir()
        self.addCleanup(self.dir.close)

    def test_json_reads_back_to_the_problem_and_its_exact_solution(self):
        for path in networks():
            with self.subTest(network=os.path.basename(path)):
                status, out, err = view("--json", path)
                self.assertEqual((status, err), (0, b""))
                model = exact_json(out)
                labels, costs = read_network(path)
                self.assertEqual(model["stageCount"], len(labels))
                self.assertEqual([[node["label"] for node in stage["nodes"]]
                                  for stage in model["stages"]], labels)
                self.assertEqual(model["branchCosts"], costs)
                self.assertEqual([[node["costToGo"] for node in stage["nodes"]]
                                  for stage in model["stages"]], cost_to_go(labels, costs))
                routes, best = best_routes(labels, costs)
                self.assertEqual(model["routeCount"], len(routes))
                self.assertEqual(sorted(route["nodes"] for route in model["routes"]), routes)
                for route in model["routes"]:
                    self.assertEqual(route["labels"],
                                     [labels[s][n - 1] for s, n in enumerate(route["nodes"])])
                    self.assertEqual(route["cost"], best)
                self.assertEqual(model["minimumCost"], best)
                if routes:
                    self.assertTrue(model["reportRouteListed"])
                    self.assertEqual(model["routes"][0]["labels"], model["reportRoute"])

    def test_the_k_best_and_the_most_costly_routes_against_every_route(self):
        for path in networks()[:-1]:
            labels, costs = read_network(path)
            for maximize in (False, True):
                for wanted in (1, 2, 3, 5):
                    with self.subTest(network=os.path.basename(path), k=wanted, max=maximize):
                        options = ["--json", "--routes=%d" % wanted] + (
                            ["--maximize"] if maximize else [])
                        proc = subprocess.run([BINARY] + options + [path], stdout=subprocess.PIPE,
                                              stderr=subprocess.PIPE, timeout=30)
                        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
                        model = exact_json(proc.stdout)
                        expected = ranked_routes(labels, costs, wanted, maximize)
                        self.assertEqual([(r["nodes"], r["cost"]) for r in model["routes"]],
                                         expected)
                        self.assertEqual(model["goal"], "maximum" if maximize else "minimum")

    def test_the_report_route_is_the_one_the_report_shows(self):
        # The report's route is traced separately; every view marks that same route.
        for path in networks():
            with self.subTest(network=os.path.basename(path)):
                name = os.path.basename(path)
                shutil.copy(path, self.dir.file(name))
                result = subprocess.run([BINARY], input=name.encode() + b"\rout.rlt\r",
                                        stdout=subprocess.PIPE, cwd=self.dir.path, timeout=30,
                                        start_new_session=True)
                self.assertEqual(result.returncode, 0)
                report = self.dir.read("out.rlt")
                shown = re.search(rb"THE OPTIMUM ROUTE IS :((?:\s+-?\d+)+)", report).group(1)
                _, out, _ = view("--json", path)
                self.assertEqual(json.loads(out)["reportRoute"],
                                 [int(label) for label in shown.split()])

    def test_every_tied_route_in_each_view(self):
        ties = os.path.join(EXAMPLES, "ties.dat")
        labels, costs = read_network(ties)
        routes = best_routes(labels, costs)[0]
        as_labels = [[labels[s][n - 1] for s, n in enumerate(route)] for route in routes]
        self.assertEqual(len(as_labels), 7)

        _, out, _ = view("--tables", ties)
        text = out.decode("ascii")
        listed = re.findall(r"^ +((?:-?\d+ +){3}-?\d+)( +<- the report's route)?$", text, re.M)
        self.assertEqual(sorted([int(x) for x in line.split()] for line, _ in listed), as_labels)
        self.assertEqual([mark != "" for _, mark in listed], [True] + [False] * 6)
        self.assertEqual([int(x) for x in listed[0][0].split()], [10, 21, 31, 40])
        self.assertIn("Least-cost routes: 7\n", text)
        self.assertTrue(text.endswith("Minimum cost: 3\n"))

        _, out, _ = view("--json", ties)
        model = json.loads(out)
        self.assertEqual(sorted(route["labels"] for route in model["routes"]), as_labels)
        self.assertEqual(model["reportRoute"], [10, 21, 31, 40])

        _, out, _ = view("--svg", ties)
        lines = self.svg_lines(out)
        optimal = {(s + 1, route[s], route[s + 1]) for route in routes for s in range(3)}
        self.assertEqual({key for key, kind in lines.items() if "route" in kind}, optimal)
        self.assertEqual({key for key, kind in lines.items() if "report" in kind},
                         {(1, 1, 1), (2, 1, 1), (3, 1, 1)})

    def svg_lines(self, svg):
        """The branch lines of a picture: (stage, from node, to node) -> class."""
        root = ElementTree.fromstring(svg)
        lines = {}
        for line in root.iter(SVG + "line"):
            if line.get("class") == "key":
                continue
            stage, j, k = map(int, re.fullmatch(r"b(\d+)-(\d+)-(\d+)", line.get("id")).groups())
            lines[(stage, j, k)] = line.get("class")
        return lines

    def test_the_picture_is_a_self_contained_svg_of_the_network(self):
        for path in networks():
            with self.subTest(network=os.path.basename(path)):
                status, out, err = view("--svg", path)
                self.assertEqual((status, err), (0, b""))
                self.assertEqual(view("--svg", path)[1], out, "the same bytes every time")
                root = ElementTree.fromstring(out)
                self.assertEqual((root.tag, root.get("version")), (SVG + "svg", "1.1"))
                text = out.decode("utf-8")
                for external in ("<script", "href", "@import", "url(", "<image", "font-face",
                                 "<foreignObject"):
                    self.assertNotIn(external, text)
                labels, costs = read_network(path)
                routes = best_routes(labels, costs)[0][:1000]
                optimal = {(s + 1, r[s], r[s + 1]) for r in routes for s in range(len(r) - 1)}
                real = {(s + 1, j + 1, k + 1) for s, stage in enumerate(costs)
                        for j, row in enumerate(stage) for k, c in enumerate(row)
                        if c is not None}
                lines = self.svg_lines(out)
                self.assertEqual({key for key, kind in lines.items() if "route" in kind},
                                 optimal)
                self.assertEqual(set(lines), real | optimal)
                circles = [c for c in root.iter(SVG + "circle") if c.get("class") == "node"]
                self.assertEqual(len(circles), sum(len(stage) for stage in labels))
                title = root.find(SVG + "title").text
                self.assertIn("Minimum cost ", title)
                self.check_costs_apart(root)
                width, height = float(root.get("width")), float(root.get("height"))
                for element in root.iter():
                    for name in ("x", "cx", "x1", "x2"):
                        if element.get(name) and not element.get(name).endswith("%"):
                            self.assertLessEqual(float(element.get(name)), width)
                    for name in ("y", "cy", "y1", "y2"):
                        if element.get(name) and not element.get(name).endswith("%"):
                            self.assertLessEqual(float(element.get(name)), height)

    def check_costs_apart(self, root):
        """No two cost texts overlap: one line of 10-pixel digits each, about 6 pixels a
        character."""
        boxes = []
        for text in root.iter(SVG + "text"):
            if text.get("class") == "cost":
                half = 3 * len(text.text)
                x, y = float(text.get("x")), float(text.get("y"))
                boxes.append((x - half, x + half, y - 10, y + 1))
        boxes.sort()
        for a in range(len(boxes)):
            for b in range(a + 1, len(boxes)):
                if boxes[b][0] >= boxes[a][1]:
                    break
                apart = boxes[b][2] >= boxes[a][3] or boxes[a][2] >= boxes[b][3]
                self.assertTrue(apart, (boxes[a], boxes[b]))

    def test_the_picture_renders(self):
        renderer = shutil.which("rsvg-convert")
        if renderer is None:
            self.skipTest("rsvg-convert is not installed (Debian package librsvg2-bin)")
        for path in networks():
            with self.subTest(network=os.path.basename(path)):
                svg = self.dir.file("network.svg")
                with open(svg, "wb") as f:
                    f.write(view("--svg", path)[1])
                proc = subprocess.run([renderer, svg, "-o", self.dir.file("network.png")],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual((proc.returncode, proc.stderr), (0, b""))
                with open(self.dir.file("network.png"), "rb") as f:
                    self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_the_documents_show_what_the_program_writes(self):
        example = os.path.join(EXAMPLES, "wayp.dat")
        with open(os.path.join(ROOT, "doc", "example.svg"), "rb") as f:
            self.assertEqual(f.read(), view("--svg", example)[1],
                             "doc/example.svg is `wayp --svg examples/wayp.dat`")
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        tables = view("--tables", example)[1].decode("ascii")
        self.assertIn("\n```\n" + tables + "```\n", readme)

    def test_the_views_need_no_locale(self):
        for option in VIEWS:
            outputs = {view(option, os.path.join(EXAMPLES, "ties.dat"), env_extra=env)
                       for env in ENVIRONMENTS}
            self.assertEqual(len(outputs), 1, option)

    def test_a_bad_data_file_fails_in_each_view(self):
        self.dir.write("lf.dat", b"Example network\n4\nNodes per stage\n1,3,2,1\n2,4,3\n7,4\n"
                                 b"3,2\n4,1\n1\n4\n1\n2,3,4\n5,6\n7\n")
        self.dir.write("eleven.dat", b"Too big\r\n11\r\nNodes\r\n" + b"1\r\n" * 30)
        self.dir.write("huge.dat", b"Huge\r\n3\r\nNodes\r\n1,1,1\r\n3E38\r\n3E38\r\n1\r\n2\r\n3\r\n")
        os.mkdir(self.dir.file("folder"))
        cases = [
            ("missing.dat", 53, b"File not found"),
            ("folder", 75, b"Path/File access error"),
            ("eleven.dat", 9, b"Subscript out of range"),
            ("huge.dat", 6, b"Overflow"),  # 3E38 + 3E38 is beyond single precision
            # LF alone ends no field: the fields shift and a node count comes out above 10.
            ("lf.dat", 9, b"Subscript out of range"),
            ("no/such/dir/a.dat", 76, b"Path not found"),
            ("a,b", 64, b"Bad file name"),
            ("KYBD:", 68, b"Device unavailable"),  # a view reads no keyboard
            ("\x1b[2J", 64, b"Bad file name"),
        ]
        for name, code, message in cases:
            for option in VIEWS:
                with self.subTest(data=name, view=option):
                    status, out, err = view(option, name, cwd=self.dir.path)
                    shown = name.replace("\x1b", "\\x1B").encode()
                    self.assertEqual((status, out, err),
                                     (code, b"", b"wayp: " + shown + b": " + message + b"\n"))
        self.assertEqual(sorted(os.listdir(self.dir.path)),
                         ["eleven.dat", "folder", "huge.dat", "lf.dat"], "no result file")
        # The run meets the same failures; one with LF line ends says so last, on standard error.
        for name, code, _ in cases[:5]:
            run = subprocess.run([BINARY], input=name.encode() + b"\rout.rlt\r",
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 cwd=self.dir.path, timeout=30, start_new_session=True)
            self.assertEqual(run.returncode, code, name)
            hint = (b"wayp: lf.dat has LF line ends; data files need CR LF (wayp --check lf.dat)\n"
                    if name == "lf.dat" else b"")
            self.assertEqual(run.stderr, hint, name)

    DECIMALS = (b"t\r\n4\r\nh\r\n1,3,1,1\r\n0.1,0.5,0.4\r\n0.7\r\n0.3\r\n0.4\r\n1.1\r\n1\r\n"
                b"2,3,4\r\n5\r\n6\r\n")

    def test_decimal_costs_tie_exactly(self):
        """0.1 + 0.7 + 1.1, 0.5 + 0.3 + 1.1 and 0.4 + 0.4 + 1.1 are all 1.9: in single precision
        only the first comes out least, exactly all three do."""
        self.dir.write("dec.dat", self.DECIMALS)
        _, out, _ = view("--json", self.dir.file("dec.dat"))
        model = exact_json(out)
        self.assertEqual(model["routeCount"], 3)
        self.assertEqual([r["labels"] for r in model["routes"]],
                         [[1, 2, 5, 6], [1, 3, 5, 6], [1, 4, 5, 6]])
        self.assertEqual({r["cost"] for r in model["routes"]}, {Fraction("1.9")})
        self.assertEqual([r["isReportRoute"] for r in model["routes"]], [True, False, False])
        self.assertEqual(model["stages"][0]["nodes"][0]["cells"], [Fraction("1.9")] * 3)

    def test_an_empty_stage_has_no_route_in_any_view(self):
        self.dir.write("empty.dat", b"Empty\r\n3\r\nNodes\r\n1,0,1\r\n1\r\n2\r\n")
        for option in VIEWS:
            with self.subTest(view=option):
                status, out, err = view(option, self.dir.file("empty.dat"))
                self.assertEqual((status, err), (0, b""))
                self.assertIn(b"stage 2 has no nodes: there is no route", out)
                self.assertNotIn(b"Minimum cost: 0", out)
        status, out, _ = view("--check", "empty.dat", cwd=self.dir.path)
        self.assertEqual((status, out),
                         (1, b"empty.dat:4:3: warning: stage 2 has no nodes: there is no route\n"))

    def test_the_title_reaches_no_output_raw(self):
        title = b'"<T&itle> \x1b[2J | _x_ $5 {a} \\ \x7f \x9b"'
        self.dir.write("title.dat", title + b"\r\n2\r\nNodes\r\n1,1\r\n3\r\n1,2\r\n")
        path = self.dir.file("title.dat")
        outputs = [view(option, path)[1] for option in VIEWS] + [
            subprocess.run([BINARY, "--tables", "--format=" + form, path], stdout=subprocess.PIPE,
                           timeout=30).stdout for form in ("markdown", "latex", "csv")]
        for out in outputs:
            self.assertNotIn(b"\x1b", out)
            self.assertNotIn(b"\x7f", out)
            self.assertNotIn("\x9b".encode("utf-8"), out)
        model = exact_json(outputs[2])
        self.assertEqual(model["title"], "<T&itle> \x1b[2J | _x_ $5 {a} \\ \x7f \u00a2")
        root = ElementTree.fromstring(outputs[1])
        self.assertIn("<T&itle>", "".join(root.itertext()))

    def tables(self, form, path, *extra):
        proc = subprocess.run([BINARY, "--tables", "--format=" + form, *extra, path],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        return proc.stdout.decode("utf-8")

    def test_each_table_format_reads_back(self):
        for path in networks():
            labels, costs = read_network(path)
            value = cost_to_go(labels, costs)
            with self.subTest(network=os.path.basename(path), form="csv"):
                rows = list(csv.reader(io.StringIO(self.tables("csv", path))))
                # Each decision-table row: stage, s, one cell per next node, f*(s), x*(s).
                cells = [row for row in rows if row and row[0].isdigit()]
                self.assertEqual(len(cells), sum(len(stage) for stage in labels[:-1]))
                for row in cells:
                    s = int(row[0]) - 1
                    j = labels[s].index(int(row[1]))
                    self.assertEqual(len(row), 2 + len(labels[s + 1]) + 2)
                    for k, cell in enumerate(row[2:-2]):
                        c = costs[s][j][k]
                        expected = (c + value[s + 1][k]
                                    if c is not None and value[s + 1][k] is not None else None)
                        self.assertEqual(Fraction(cell) if cell else None, expected)
                    self.assertEqual(Fraction(row[-2]) if row[-2] != "-" else None, value[s][j])
            with self.subTest(network=os.path.basename(path), form="markdown"):
                table = []
                for line in self.tables("markdown", path).splitlines() + [""]:
                    if line.startswith("|"):
                        table.append(len(re.findall(r"(?<!\\)\|", line)))
                    elif table:
                        self.assertEqual(len(set(table)), 1, table)
                        table = []
            with self.subTest(network=os.path.basename(path), form="latex"):
                latex = self.tables("latex", path)
                self.assertTrue(latex.startswith("\\documentclass"))
                self.assertTrue(latex.rstrip().endswith("\\end{document}"))
                for layout, body in re.findall(r"\\begin\{tabular\}\{([^}]*)\}(.*?)\\end\{tabular\}",
                                             latex, re.S):
                    columns = len(re.findall(r"[lrc]", layout))
                    for row in body.split("\\\\"):
                        row = row.replace("\\hline", "").strip()
                        if row:
                            self.assertEqual(len(re.findall(r"(?<!\\)&", row)) + 1, columns)
                if shutil.which("pdflatex"):
                    self.dir.write("t.tex", latex.encode("utf-8"))
                    proc = subprocess.run(["pdflatex", "-interaction=nonstopmode",
                                           "-halt-on-error", "t.tex"], cwd=self.dir.path,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                          timeout=120)
                    self.assertEqual(proc.returncode, 0, proc.stdout[-2000:])

    def test_check_finds_nothing_in_the_examples(self):
        for path in networks():
            with self.subTest(network=os.path.basename(path)):
                self.assertEqual(view("--check", path), (0, b"", b""))

    def test_check_says_where_a_file_goes_wrong(self):
        cases = [
            # A letter for a digit, a row one cost too long: warnings with their places.
            (b"t\r\n4\r\nh\r\n1,3,1,1\r\n0.1,x,0.4\r\n0.7\r\n0.3,1\r\n0.4\r\n1.1\r\n1\r\n"
             b"2,3,4\r\n5\r\n6\r\n", 1, [b"f.dat:5:5: warning: ", b"f.dat:7:5: warning: "]),
            (b"t\r\n11\r\nh\r\n", 9, [b"f.dat:2:1: error: "]),
            (b"t\n2\nh\n1,1\n3\n1,2\n", 9, [b"f.dat:1:2: warning: line ends with LF alone"]),
        ]
        for data, status, starts in cases:
            with self.subTest(data=data):
                self.dir.write("f.dat", data)
                code, out, err = view("--check", "f.dat", cwd=self.dir.path)
                self.assertEqual((code, err), (status, b""))
                lines = out.splitlines()
                for start in starts:
                    self.assertTrue(any(line.startswith(start) for line in lines), (start, out))
                for line in lines:
                    self.assertRegex(line, rb"^f\.dat:\d+:\d+: (error|warning): ")

    def test_a_full_disk_on_standard_output_is_a_failure(self):
        for option in VIEWS:
            with open("/dev/full", "wb") as full:
                proc = subprocess.run([BINARY, option, os.path.join(EXAMPLES, "wayp.dat")],
                                      stdout=full, stderr=subprocess.PIPE, timeout=30)
            self.assertEqual(proc.returncode, 61, option)
            self.assertTrue(proc.stderr.endswith(b": Disk full\n"), proc.stderr)

    def test_the_terminal_is_left_alone(self):
        """A view with a terminal as its controlling terminal and standard input writes nothing
        to it and leaves its modes as they were, whether it succeeds or fails."""
        for data in (os.path.join(EXAMPLES, "wayp.dat"), "missing.dat"):
            for option in VIEWS:
                with self.subTest(data=data, view=option):
                    master, slave = pty.openpty()
                    try:
                        before = termios.tcgetattr(slave)

                        def control():
                            os.setsid()
                            import fcntl
                            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

                        proc = subprocess.run([BINARY, option, data], stdin=slave,
                                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                              cwd=self.dir.path, timeout=30, preexec_fn=control,
                                              env=dict(os.environ, TERM="xterm"))
                        self.assertEqual(termios.tcgetattr(slave), before)
                        os.set_blocking(master, False)
                        try:
                            written = os.read(master, 4096)
                        except (BlockingIOError, OSError):
                            written = b""
                        self.assertEqual(written, b"")
                        self.assertEqual(proc.returncode, 0 if proc.stderr == b"" else 53)
                        self.assertNotIn(b"\x1b", proc.stdout + proc.stderr)
                    finally:
                        os.close(master)
                        os.close(slave)


if __name__ == "__main__":
    main(sys.modules[__name__])
