#!/usr/bin/env python3
"""Writes largest.dat: the biggest network the tables hold, ten stages of ten nodes.

Every branch row has ten costs, so each report row is wider than an 80-column screen. Among
the costs are blanks (10000000 and more, one of them written with an exponent), costs that need
the widened % form, a negative cost and costs whose cents round at a binary boundary. Labels are
distinct: node j of stage i is labelled 10 * (i - 1) + j, so the last one (100) is too wide for
its two-digit field. The costs come from a fixed linear congruential sequence, so the file is the
same on every run and every Python version.

Run it from anywhere: python3 tests/data/make_largest.py
"""

import os

STAGES = 10
NODES = 10

# (stage, from-node, to-node) -> the text written for that cost.
SPECIAL_COSTS = {
    (1, 1, 9): "10000000",  # the smallest blank cost, ninth in its row
    (1, 1, 10): "12345.6",  # widened form
    (2, 3, 5): "99999999",
    (3, 2, 2): "-3.5",  # a negative cost
    (3, 7, 1): "9999.995",  # rounds up past four integer digits: %10000.00
    (4, 7, 9): "1E8",  # blank, written with an exponent
    (5, 1, 1): "12.355",  # held just below the half: 12.35
    (5, 4, 4): "0.995",  # held just above the half: 1.00
    (6, 6, 6): "1234567.75",  # more digits than single precision keeps after the point
    (7, 2, 3): "-1234.5",  # negative and widened; it draws the route through it
    (8, 9, 10): "2.675",  # held below the half: 2.67
    (9, 5, 1): "10000000",  # a blank branch to the destination
}


class Sequence:
    """A small linear congruential generator, fixed so the costs never change."""

    def __init__(self, seed):
        self.state = seed

    def next(self, bound):
        self.state = (self.state * 1103515245 + 12345) % 2**31
        return (self.state >> 8) % bound


def cost_rows():
    numbers = Sequence(20240601)
    rows = []
    for stage in range(1, STAGES):
        for source in range(1, NODES + 1):
            row = []
            for target in range(1, NODES + 1):
                cents = 100 + numbers.next(9000)  # 1.00 to 90.99
                text = SPECIAL_COSTS.get((stage, source, target))
                row.append(text if text else "%d.%02d" % divmod(cents, 100))
            rows.append(row)
    return rows


def label_rows():
    rows = []
    for stage in range(1, STAGES + 1):
        rows.append([str(10 * (stage - 1) + node) for node in range(1, NODES + 1)])
    return rows


def data_file():
    lines = ["Largest network of ten stages", str(STAGES), "Nodes per stage",
             ",".join([str(NODES)] * STAGES)]
    for number, row in enumerate(cost_rows()):
        # Most rows are separated by commas; every fourth by blanks, which numbers allow too.
        lines.append((" " if number % 4 == 3 else ",").join(row))
    for number, row in enumerate(label_rows()):
        lines.append((" " if number % 2 else ", ").join(row))
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "largest.dat")
    with open(path, "wb") as out:
        out.write(data_file())


if __name__ == "__main__":
    main()
