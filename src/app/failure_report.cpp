#include "app/failure_report.h"

#include <string>

namespace wayp {
namespace {

// A busy pause before the key wait: 200 passes of 1000 countdown steps. It gives keys already
// on their way (the rest of a line typed ahead, a key still held) time to arrive, so that the
// discard after it drops them and only a fresh key press ends the wait. It is a fixed count of
// steps, not a time; the counter is volatile so the compiler keeps every step.
void keyWaitPause() {
    for (int pass = 0; pass < 200; ++pass) {
        volatile int countdown = 1000;
        while (countdown > 0) {
            countdown = countdown - 1;
        }
    }
}

void appendHex4(std::string& text, std::uint16_t value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += HEX[(value >> shift) & 0xF];
    }
}

void writeReportLine(const RunError& error, FailureAddress address, StandardStreams& streams) {
    std::string line = "\r\n";
    line += error.message();
    line += " in module ";
    std::string module = MODULE_NAME;
    module.resize(MODULE_FIELD_WIDTH, ' ');
    line += module;
    line += " at address ";
    appendHex4(line, address.base);
    line += ':';
    appendHex4(line, address.position);
    line += "\r\n";
    streams.writeOutput(line);
    streams.flushOutput();
}

// Closes the files and waits for a key when the user sits at the console. A failure while
// closing is reported once more, with its own message and the first failure's address.
int finishFailedRun(FailureAddress address, int status, FailedRunServices& services) {
    if (const std::optional<RunError> second = services.closeAllFiles()) {
        writeReportLine(*second, address, services.streams);
        status = second->code();
    }
    if (services.streams.inputIsConsole() && services.streams.outputIsConsole()) {
        services.streams.writeOutput("\r\nHit any key to return to system");
        services.streams.flushOutput();
        keyWaitPause();
        services.awaitKey();
        services.streams.writeOutput("\r\n");
        services.streams.flushOutput();
    }
    return status;
}

}  // namespace

int reportRunError(const RunError& error, FailureAddress address, FailedRunServices& services) {
    services.settleConsole();
    writeReportLine(error, address, services.streams);
    return finishFailedRun(address, error.code(), services);
}

int reportBreak(FailureAddress address, FailedRunServices& services) {
    // The line editor has put the cursor after the typed text and discarded keys typed ahead.
    services.settleConsole();
    services.streams.writeOutput("*Break*");
    services.streams.flushOutput();
    return finishFailedRun(address, BREAK_EXIT_STATUS, services);
}

}  // namespace wayp
