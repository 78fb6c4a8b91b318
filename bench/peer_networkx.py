#!/usr/bin/env python3
"""The least route cost of a branch list, the way a user of NetworkX would get it.

    python3 bench/peer_networkx.py network.csv

Reads FROM,TO,COST rows with the csv module (an optional header row from,to,cost; blank rows
and rows starting with # are skipped), builds a DiGraph with the costs as "weight", and prints
repr() of the shortest path length from "o" to "d". NetworkX has no shortest-path search of its
own for acyclic graphs, so this is Dijkstra's, which is right for the non-negative costs that
bench/make_staged.cpp writes; a list with a negative cost falls back to Bellman-Ford.
For bench/branch_lists.sh only; wayp never needs it.
"""

import csv
import sys

import networkx as nx


def main():
    if len(sys.argv) != 2:
        print("usage: peer_networkx.py BRANCHES.csv", file=sys.stderr)
        return 2
    path = sys.argv[1]
    lowest = [0.0]

    def branches(rows):
        for number, row in enumerate(rows, 1):
            if not row or row[0].startswith("#"):
                continue
            if number == 1 and [field.strip().lower() for field in row] == ["from", "to", "cost"]:
                continue
            if len(row) != 3:
                raise SystemExit(f"peer_networkx: {path}:{number}: expected FROM,TO,COST")
            cost = float(row[2])
            if cost < lowest[0]:
                lowest[0] = cost
            yield row[0].strip(), row[1].strip(), cost

    graph = nx.DiGraph()
    with open(path, newline="", encoding="utf-8") as file:
        graph.add_weighted_edges_from(branches(csv.reader(file)))
    method = "dijkstra" if lowest[0] >= 0 else "bellman-ford"
    try:
        cost = nx.shortest_path_length(graph, "o", "d", weight="weight", method=method)
    except (nx.NodeNotFound, nx.NetworkXNoPath) as error:
        print(f"peer_networkx: {path}: {error}", file=sys.stderr)
        return 1
    print(repr(float(cost)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
