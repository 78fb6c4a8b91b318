// wayp: the least-cost route through a staged network, by backward recursion over the stages.

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/console_setup.h"
#include "app/failed_run.h"
#include "app/failure_report.h"
#include "app/keyboard.h"
#include "app/run_driver.h"
#include "app/view_driver.h"
#include "channels/result_file_channel.h"
#include "entry/keyboard_device.h"
#include "failure/break_request.h"
#include "files/file_slot.h"
#include "platform/null_screen.h"
#include "platform/posix_file_system.h"
#include "platform/posix_screen.h"
#include "platform/posix_standard_streams.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"

namespace {

using namespace wayp;

// The status of a usage error, as Linux tools give it.
constexpr int USAGE_STATUS = 2;

std::unique_ptr<Screen> makeScreen(Terminal& terminal, bool drawsConsole) {
    if (terminal.present()) {
        return std::make_unique<PosixScreen>(terminal, drawsConsole);
    }
    return std::make_unique<NullScreen>(terminal.columns(), terminal.rows(), terminal.fd());
}

// A line for standard error once the terminal is restored, after the failure report's end.
std::string closingLine;

int runToEnd(RunDriver& driver, FailedRunServices& failed, const FileSlot& slot) {
    try {
        driver.run();
    } catch (const RunError& error) {
        // A data file with Linux line ends is the commonest cause of a failed read, and the
        // failure's own text cannot say so.
        // (--check would read a name ending in .csv as a branch list, so it is not offered.)
        if (!driver.openedDataFileName().empty() && slot.dataHadLineFeedEnds() &&
            !isBranchListName(driver.openedDataFileName())) {
            closingLine = lineFeedEndsLine(driver.openedDataFileName());
        }
        return reportRunError(error, driver.failureAddress(), failed);
    } catch (const BreakRequest&) {
        return reportBreak(driver.failureAddress(), failed);
    }
    return 0;
}

int runDialogue(const std::vector<std::string>& givenNames) {
    PosixStandardStreams streams;
    Terminal terminal(streams.outputIsConsole());
    const ConsoleSetup setup =
        chooseConsole({streams.inputIsConsole(), streams.outputIsConsole(), terminal.present(),
                       terminal.addressable(), terminal.utf8()});
    if (streams.inputIsConsole() || streams.outputIsConsole() || terminal.present()) {
        installTerminalSignalHandlers();
    }
    const std::unique_ptr<Screen> screen = makeScreen(terminal, !setup.standardOutputMode);
    ConsoleChannel console(*screen, setup.standardOutputMode ? &streams : nullptr,
                           setup.consoleGlyphs);
    // A wait for a key that a resize or a continue interrupted sets the screen right first.
    Keyboard keyboard(terminal, setup, streams, console, [&screen] { screen->flush(); });
    KeyboardDevice keyboardDevice(streams, console, keyboard.terminalKeyReader(),
                                  [] { std::raise(SIGINT); });

    PosixFileSystem files;
    FileSlot slot(files, &keyboardDevice, setup.terminalGlyphs, !setup.standardOutputMode);
    ResultFileChannel resultFile(slot, console);
    RunDriver driver(console, keyboard.nameEditing(givenNames), slot, resultFile);
    FailedRunServices failed = failedRunServices(streams, console, slot, keyboard);

    const int status = runToEnd(driver, failed, slot);
    streams.flushOutput();
    return status;
}

// Writes a text of the command line whole; a text that cannot be written is a failed run.
int writeText(std::FILE* stream, const std::string& text, int status) {
    // fputs may only fill the buffer, so a full disk can first show up at fflush; both have to
    // succeed.
    const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    return written ? status : 1;
}

int runAction(const CommandAction& action) {
    if (const auto* dialogue = std::get_if<command::Dialogue>(&action)) {
        return runDialogue(dialogue->names);
    }
    if (const auto* view = std::get_if<command::View>(&action)) {
        PosixStandardStreams streams;
        return runView(view->request, streams);
    }
    if (std::holds_alternative<command::Help>(action)) {
        return writeText(stdout, helpText(), 0);
    }
    if (std::holds_alternative<command::Version>(action)) {
        return writeText(stdout, versionText(), 0);
    }
    writeText(stderr, usageErrorLine(std::get<command::UsageError>(action)), USAGE_STATUS);
    return USAGE_STATUS;
}

}  // namespace

int main(int argc, char** argv) {
    wayp::ignoreRefusedWriteSignals();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = runAction(wayp::parseCommandLine(arguments));
    if (!closingLine.empty()) {
        wayp::restoreTerminal();
        wayp::writeStandardError(closingLine);
    }
    wayp::endProcess(status);
}
