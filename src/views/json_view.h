#pragma once

#include <string>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"

namespace wayp {

// The problem and its solution as one JSON object: the title, the goal, the stage count; each
// stage's nodes with their labels, f*, roles, best next nodes (by label and by number) and
// decision-table cells; the branch costs (null for a missing branch); the routes listed, each
// with node numbers, labels and exact cost; the route count; the report's route; the minimum
// cost. Exact values are JSON numbers written in full. Two-blank indents, lines end with LF.
//
// For a branch list, whose stages may hold thousands of nodes, there is no "branchCosts" and no
// node has "cells": each node has "branches" instead, one {"to": label, "next": node number from
// 1, "cost": c(s,x), "cell": c(s,x) + f*(x) or null} for each of its branches, so that the
// output grows with the branches. Without a run's result, "reportRoute" is [],
// "reportRouteListed" false, "reportRouteCost" and "reportMinimumCost" null.
std::string jsonView(const ExactNetwork& network, const ExactSolution& solution);

}  // namespace wayp
