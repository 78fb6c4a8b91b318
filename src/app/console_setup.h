#pragma once

#include "text/stream_glyphs.h"

namespace wayp {

// What the program finds at start about its standard streams and its terminal.
struct ConsoleFacts {
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    // A controlling terminal was found (standard output, or /dev/tty).
    bool terminalPresent = false;
    // It can be addressed: cursor placement, scroll region (TERM set and not "dumb"). Whether
    // its window is large enough to be drawn is the screen's to tell, at every resize.
    bool terminalAddressable = false;
    bool terminalUtf8 = false;
};

// How the console, the keys and the terminal device are run, decided once at start.
struct ConsoleSetup {
    // Console text goes to standard output as plain bytes instead of being drawn. Otherwise
    // it is drawn on the terminal, or written to it as a stream while its window is too small.
    bool standardOutputMode = false;
    // How standard output shows console text: glyphs when it is the terminal itself.
    StreamGlyphs consoleGlyphs = StreamGlyphs::Bytes;
    // How the terminal named as a device (CONS:) is written.
    StreamGlyphs terminalGlyphs = StreamGlyphs::Bytes;
    // Keys are read raw from the terminal on standard input; otherwise byte by byte.
    bool keysFromTerminal = false;
    // The entry is drawn on the screen while it is edited.
    bool echoOnScreen = false;
};

ConsoleSetup chooseConsole(const ConsoleFacts& facts);

}  // namespace wayp
