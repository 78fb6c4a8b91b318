#pragma once

#include <string>

#include "channels/console_channel.h"
#include "channels/result_file_channel.h"
#include "entry/entry_reader.h"
#include "failure/failure_address.h"
#include "files/file_slot.h"

namespace wayp {

inline constexpr char DEFAULT_DATA_FILE[] = "wayp.dat";
inline constexpr char DEFAULT_RESULT_FILE[] = "wayp.rlt";
inline constexpr char DATA_FILE_PROMPT[] =
    "Enter the data   file name \xAE\xAE\xAE< default: wayp.dat >\xAF\xAF\xAF  ";
inline constexpr char RESULT_FILE_PROMPT[] =
    "Enter the result file name \xAE\xAE\xAE< default: wayp.rlt >\xAF\xAF\xAF  ";

// How the answer to each of the two prompts is edited; in a plain run both are typed.
struct NameEditing {
    LineEditing dataName;
    LineEditing resultName;
};

// One run: the two names, the problem loaded, solved and reported, the run ended. It owns
// every piece of state of the run (the problem and its solution as locals of run(), loaded
// and solved where they stay). A failing step raises RunError (or BreakRequest while a
// name is typed); the driver catches nothing and tells which step was in progress.
class RunDriver {
  public:
    RunDriver(ConsoleChannel& console, NameEditing editing, FileSlot& slot,
              ResultFileChannel& resultFile);

    // Runs every step up to the end of a completed run, the process exit excepted.
    void run();
    // The address of the step in progress, for the failure report.
    FailureAddress failureAddress() const { return addressOf(step_); }
    // The data file's name as given, once the run has opened it; empty before.
    const std::string& openedDataFileName() const { return openedDataFileName_; }

  private:
    ConsoleChannel& console_;
    NameEditing editing_;
    FileSlot& slot_;
    ResultFileChannel& resultFile_;
    RunStep step_ = RunStep::DataFileEntry;
    std::string dataFileName_;
    std::string openedDataFileName_;
    std::string resultFileName_;
};

}  // namespace wayp
