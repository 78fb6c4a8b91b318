#include "app/console_setup.h"

namespace wayp {

ConsoleSetup chooseConsole(const ConsoleFacts& facts) {
    ConsoleSetup setup;
    const bool addressable = facts.terminalPresent && facts.terminalAddressable;
    setup.standardOutputMode = !facts.outputIsTerminal || !addressable;
    if (facts.terminalPresent) {
        setup.terminalGlyphs = facts.terminalUtf8 ? StreamGlyphs::Utf8 : StreamGlyphs::Ascii;
    }
    // A redirected standard output carries the code page 437 bytes themselves.
    setup.consoleGlyphs = facts.outputIsTerminal ? setup.terminalGlyphs : StreamGlyphs::Bytes;
    // A terminal on standard input is read raw even without a controlling terminal.
    setup.keysFromTerminal = facts.inputIsTerminal;
    // With standard output redirected, an entry coming from a file is not shown at all.
    setup.echoOnScreen = !setup.standardOutputMode || facts.inputIsTerminal;
    return setup;
}

}  // namespace wayp
