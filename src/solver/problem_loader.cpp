#include "solver/problem_loader.h"

#include <cstddef>
#include <span>

#include "failure/run_error.h"

namespace wayp {
namespace {

constexpr float HIGHEST_COUNT = static_cast<float>(MAX_INDEX);

}  // namespace

void checkStageCount(float count) {
    if (count < 1 || count > HIGHEST_COUNT) {
        throw RunError(FailureCode::SubscriptOutOfRange);
    }
}

void checkNodeCount(float count) {
    // A count of 0 or less only means the stage has no nodes to read.
    if (count > HIGHEST_COUNT) {
        throw RunError(FailureCode::SubscriptOutOfRange);
    }
}

StageProblem readProblem(ByteSource& data) {
    FieldReader reader(data);
    return loadProblem(reader);
}

StageProblem loadProblem(FieldReader& reader) {
    StageProblem problem;
    reader.skipTextField();  // the title
    problem.stageCount = reader.readSingleField();
    checkStageCount(problem.stageCount);
    reader.skipTextField();  // the heading

    // Single-precision counters from 1 while they do not exceed their limit, as the counts are
    // single-precision values too; with whole counts this is ordinary counting.
    for (float i = 1; i <= problem.stageCount; i += 1) {
        float& count = problem.nodeCount[tableIndex(i)];
        count = reader.readSingleField();
        checkNodeCount(count);
    }
    for (float i = 1; i <= problem.stageCount - 1; i += 1) {
        const int stage = tableIndex(i);
        // Every row of a stage runs through the same columns, 1 up to the last counter of their
        // count (the counts are checked against MAX_INDEX above).
        const auto columns = static_cast<std::size_t>(lastCounter(problem.nodeCount[stage + 1]));
        for (float j = 1; j <= problem.nodeCount[stage]; j += 1) {
            float* const row = problem.branchCost[stage][tableIndex(j)];
            reader.readSingleFields(std::span<float>(row + 1, columns));
        }
    }
    for (float i = 1; i <= problem.stageCount; i += 1) {
        const int stage = tableIndex(i);
        const auto nodes = static_cast<std::size_t>(lastCounter(problem.nodeCount[stage]));
        reader.readIntegerFields(std::span<std::int16_t>(problem.nodeLabel[stage] + 1, nodes));
    }
    return problem;
}

}  // namespace wayp
