#include "exact/exact_network.h"

#include <map>
#include <tuple>

#include "text/cp437.h"

namespace wayp {
namespace {

// How many values a single-precision loop from 1 visits up to `count`, as the loader's loops do.
int loopCount(float count) {
    int visited = 0;
    for (float counter = 1.0f; counter <= count; counter += 1.0f) {
        ++visited;
    }
    return visited;
}

// Bytes from 0x80 up as their glyphs; the ASCII bytes, control bytes among them, as they are.
std::string titleText(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
        } else {
            appendCp437Utf8(text, byte);
        }
    }
    return text;
}

}  // namespace

ExactNetwork exactNetwork(const ProblemTrace& trace, const StageSolution& runSolution) {
    const StageProblem& problem = trace.problem;
    std::map<std::tuple<int, int, int>, const Decimal*> costs;
    for (const TracedField& field : trace.fields) {
        if (field.role == FieldRole::BranchCost && field.exact) {
            costs[{field.stage, field.node, field.next}] = &*field.exact;
        }
    }
    ExactNetwork network;
    network.title = titleText(trace.title);
    network.labelsAreNumbers = true;
    const int stageCount = loopCount(problem.stageCount);
    for (int s = 1; s <= stageCount; ++s) {
        std::vector<ExactNode>& nodes = network.stages.emplace_back();
        const int nodeCount = loopCount(problem.nodeCount[s]);
        const int nextCount = s < stageCount ? loopCount(problem.nodeCount[s + 1]) : 0;
        for (int j = 1; j <= nodeCount; ++j) {
            ExactNode& node = nodes.emplace_back();
            node.label = std::to_string(problem.nodeLabel[s][j]);
            for (int k = 1; k <= nextCount; ++k) {
                const auto cost = costs.find({s, j, k});
                // The report shows a cost above the no-branch cost as no branch at all.
                if (cost != costs.end() && !isNoBranchCost(problem.branchCost[s][j][k])) {
                    node.branches.push_back({static_cast<std::size_t>(k - 1), *cost->second});
                }
            }
        }
    }
    RunResult run;
    for (int s = 1; s <= stageCount; ++s) {
        run.labels.push_back(std::to_string(runSolution.route[s]));
    }
    run.minimumCost = runSolution.costToGo[1][1];
    run.reachable = !isNoBranchCost(run.minimumCost);
    network.run = std::move(run);
    return network;
}

}  // namespace wayp
