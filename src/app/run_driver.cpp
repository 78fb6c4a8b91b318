#include "app/run_driver.h"

#include <utility>

#include "report/result_report.h"
#include "solver/backward_solver.h"
#include "solver/problem_loader.h"
#include "solver/route_tracer.h"
#include "solver/stage_problem.h"

namespace wayp {

RunDriver::RunDriver(ConsoleChannel& console, NameEditing editing, FileSlot& slot,
                     ResultFileChannel& resultFile)
    : console_(console), editing_(std::move(editing)), slot_(slot), resultFile_(resultFile) {}

void RunDriver::run() {
    console_.clear();

    step_ = RunStep::DataFileEntry;
    dataFileName_ = readEntry(console_, editing_.dataName, DATA_FILE_PROMPT);
    step_ = RunStep::ResultFileEntry;
    resultFileName_ = readEntry(console_, editing_.resultName, RESULT_FILE_PROMPT);
    if (dataFileName_.empty()) {
        dataFileName_ = DEFAULT_DATA_FILE;
    }
    if (resultFileName_.empty()) {
        resultFileName_ = DEFAULT_RESULT_FILE;
    }

    step_ = RunStep::OpenDataFile;
    slot_.openDataFile(dataFileName_);
    openedDataFileName_ = dataFileName_;
    step_ = RunStep::LoadProblem;
    // Built straight into this frame's object: no copy of its tables on the stack.
    const StageProblem problem = readProblem(slot_);
    step_ = RunStep::CloseDataFile;
    slot_.closeFile();

    // From here on the result file is replaced.
    step_ = RunStep::CreateResultFile;
    slot_.createResultFile(resultFileName_);

    step_ = RunStep::Solve;
    StageSolution solution;
    // The report needs no tie sets: only the views follow them.
    solveBackward(problem, solution);
    traceRoute(problem, solution);

    step_ = RunStep::WriteReport;
    console_.clear();
    writeReport(problem, solution, resultFile_, console_);
    step_ = RunStep::CloseResultFile;
    slot_.closeFile();

    // The end of a completed run: nothing is open any more; the last row is blanked once more
    // and the cursor stays below the report.
    step_ = RunStep::EndRun;
    slot_.closeAllFiles();
    console_.blankLastRow();
    console_.present();
}

}  // namespace wayp
