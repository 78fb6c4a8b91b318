#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure_code.h"
#include "numbers/decimal.h"
#include "solver/stage_problem.h"

namespace wayp {

// What a field of the data file stands for.
enum class FieldRole { Title, StageCount, Heading, NodeCount, BranchCost, NodeLabel };

// One field as the run reads it, with the place it was read from.
struct TracedField {
    FieldRole role = FieldRole::Title;
    // From 1, as the role needs them: the stage of a node count; the stage, node and next
    // node of a branch cost; the stage and node of a node label.
    int stage = 0;
    int node = 0;
    int next = 0;
    // The bytes the read took: from `begin` (the blanks before the field included) up to `end`
    // (its separator included), as offsets into the data.
    std::size_t begin = 0;
    std::size_t end = 0;
    // A number field: the bytes the number rules read (LFs and NULs as the reader passes them).
    // A text field: its value by the text rules.
    std::string text;
    // A number field read without failure: the exact value of its text, and the value the run
    // keeps (single precision; a label's whole value as a float).
    std::optional<Decimal> exact;
    float value = 0;
};

// The data file read exactly as the run reads it, with every field's place and exact value.
struct ProblemTrace {
    // Every field read, in order; when the read failed, the last is the field it failed in
    // (a read that met the end of the data has no field of its own).
    std::vector<TracedField> fields;
    // The network as the run loads it (as far as it got, when the read failed).
    StageProblem problem;
    std::string title;
    // The failure the run would report, if any.
    std::optional<FailureCode> failure;
    // Where the reading stopped: bytes from here on are never read.
    std::size_t end = 0;
};

// Reads a whole data file's bytes field by field as loadProblem does; `characterDevice` as
// for a ByteSource (0x1A is then data). Never raises RunError: a failure is recorded.
ProblemTrace traceProblem(std::string_view data, bool characterDevice);

}  // namespace wayp
