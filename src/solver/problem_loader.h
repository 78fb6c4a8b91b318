#pragma once

#include "fields/field_reader.h"
#include "solver/stage_problem.h"

namespace wayp {

// Reads one network from the data file, field by field: title, stage count, heading, the node
// count of each stage, the branch costs stage by stage and row by row, then the node labels.
// Nothing after the last label is read. A stage count below 1 or above MAX_INDEX, or a node count
// above MAX_INDEX, does not fit the tables and raises SubscriptOutOfRange as soon as it is read.
StageProblem loadProblem(FieldReader& reader);
// The same from the data file's bytes, the one way the run and the views read a problem.
StageProblem readProblem(ByteSource& data);

// The checks of the counts as they are read: SubscriptOutOfRange for a count the tables cannot
// hold.
void checkStageCount(float count);
void checkNodeCount(float count);

}  // namespace wayp
