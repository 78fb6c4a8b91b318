// wayp: the least-cost route through a staged network, by backward recursion over the stages.

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/console_setup.h"
#include "app/run_driver.h"
#include "channels/result_file_channel.h"
#include "entry/line_editor.h"
#include "failure/break_request.h"
#include "failure/failure_report.h"
#include "files/file_slot.h"
#include "files/keyboard_device.h"
#include "keys/stream_key_source.h"
#include "platform/null_screen.h"
#include "platform/posix_file_system.h"
#include "platform/posix_keyboard.h"
#include "platform/posix_screen.h"
#include "platform/posix_standard_streams.h"
#include "platform/process.h"
#include "platform/raw_mode.h"
#include "platform/terminal.h"

namespace {

using namespace wayp;

int runProgram() {
    installSignalHandlers();

    PosixStandardStreams streams;
    Terminal terminal;
    std::unique_ptr<Screen> screen;
    if (terminal.drawable()) {
        screen = std::make_unique<PosixScreen>(terminal);
    } else {
        screen = std::make_unique<NullScreen>(terminal.columns(), terminal.rows(), terminal.fd());
    }
    const ConsoleSetup setup =
        chooseConsole({streams.inputIsConsole(), streams.outputIsConsole(), terminal.present(),
                       terminal.drawable(), terminal.utf8()});
    ConsoleChannel console(*screen, setup.standardOutputMode ? &streams : nullptr,
                           setup.consoleGlyphs);

    // Without a controlling terminal, a terminal on standard input is still the keyboard.
    std::optional<Terminal> inputTerminal;
    if (setup.keysFromTerminal && !terminal.present()) {
        inputTerminal.emplace(0, TerminalFacts{{}, false, isAddressableTerm(std::getenv("TERM"))});
    }
    const Terminal& keyboardTerminal = inputTerminal ? *inputTerminal : terminal;
    std::unique_ptr<KeySource> keys;
    if (setup.keysFromTerminal) {
        keys = std::make_unique<PosixKeyboard>(0, keyboardTerminal.eraseByte(),
                                               keyboardTerminal.addressable(),
                                               keyboardTerminal.utf8());
    } else {
        keys = std::make_unique<StreamKeySource>(streams);
    }
    // The terminal is raw only while a name is edited or a key awaited.
    auto editLine = [&] {
        RawMode raw(keyboardTerminal);
        LineEditor editor(console, *keys, setup.echoOnScreen);
        return editor.editLine();
    };
    KeyboardDevice::TerminalKeyReader terminalKey;
    if (setup.keysFromTerminal) {
        terminalKey = [&] {
            RawMode raw(keyboardTerminal);
            return keys->readKey();
        };
    }
    KeyboardDevice keyboardDevice(streams, console, terminalKey, [] { std::raise(SIGINT); });

    PosixFileSystem files;
    FileSlot slot(files, &keyboardDevice, setup.terminalGlyphs, !setup.standardOutputMode);
    ResultFileChannel resultFile(slot, console);
    RunDriver driver(console, editLine, slot, resultFile);

    FailedRunServices failed{
        streams,
        [&] { console.settleForReport(); },
        // The top of the program catches the failure of this closing too.
        [&]() -> std::optional<RunError> {
            try {
                slot.closeAllFiles();
            } catch (const RunError& second) {
                return second;
            }
            return std::nullopt;
        },
        [&] {
            RawMode raw(keyboardTerminal);
            keys->discardTypeahead();
            keys->readKey();
        },
    };

    int status = 0;
    try {
        driver.run();
    } catch (const RunError& error) {
        status = reportRunError(error, driver.failureAddress(), failed);
    } catch (const BreakRequest&) {
        status = reportBreak(driver.failureAddress(), failed);
    }
    streams.flushOutput();
    return status;
}

}  // namespace

int main() {
    wayp::endProcess(runProgram());
}
