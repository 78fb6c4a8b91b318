#pragma once

#include <string>

#include "exact/exact_network.h"
#include "exact/exact_solver.h"

namespace wayp {

// A picture of the network as one self-contained SVG 1.1 document, fit for a slide: the title,
// the stages as columns from left to right under their numbers, the nodes as labelled circles
// with f* beside each, every branch as a line. The best branches (those of some best route) are
// drawn strong and the report's route distinct; in a dense stage pair only the best branches
// carry their cost, the others are thin and unlabelled. The same network always gives the same
// bytes.
//
// A network of more than 12 stages, or of a stage with more than 12 nodes, is drawn as the
// sub-network of its listed routes (and the report's): their nodes and the branches between
// them, the header saying so ("The least-cost routes only: N of M nodes"); with no route, no
// node at all.
//
// Branch lines carry id "bS-J-K" (from node J of stage S to node K of the next stage, numbered
// in the whole network also where only a sub-network is drawn) and class "branch", "route" for
// a branch of a listed route, or "route report" for one of the report's route (none without a
// run's result).
std::string svgView(const ExactNetwork& network, const ExactSolution& solution);

}  // namespace wayp
