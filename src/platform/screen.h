#pragma once

#include <cstddef>
#include <string_view>

namespace wayp {

// The two cursor shapes: overwrite is an underline, insert a block.
enum class CursorShape { Underline, Block };

// The text screen: rows and columns counted from 1, every cell in the normal attribute.
// Drawing may be held back until flush(), which sends it in one piece.
class Screen {
  public:
    virtual ~Screen() = default;

    virtual int columns() const = 0;
    virtual int rows() const = 0;
    // Shows code page 437 bytes from (row, column) onwards within that row; the caller never
    // passes more bytes than the row has room for.
    virtual void writeText(int row, int column, std::string_view bytes) = 0;
    // Moves rows top+1..bottom up by one and blanks row bottom.
    virtual void scrollUp(int top, int bottom) = 0;
    virtual void blankRows(int top, int bottom) = 0;
    // Where the visible cursor stands.
    virtual void moveCursor(int row, int column) = 0;
    virtual void setCursorShape(CursorShape shape) = 0;
    virtual void bell() = 0;
    virtual void flush() = 0;
    // After the last drawing: sends what is drawn and gives the terminal back to plain output,
    // which then wraps at the edge and scrolls the whole screen (the failure report needs it).
    virtual void releaseToStream() = 0;
    // Takes up what happened to the window since the last call (a new size, a continue after a
    // stop): from then on columns() and rows() give the window as it is. Nothing by default.
    virtual void followWindow() {}
    // How often the window has changed size or been continued after a stop since the screen
    // was made, whoever took the change up; a continue may have let the shell write over it.
    virtual long windowChanges() const { return 0; }

    // Whether the console may be drawn on the screen cell by cell at its size now: the screen
    // shows the console, can be addressed, and holds a prompt's line with the longest entry.
    // Elsewhere the console is written to it as a stream, from where the terminal's cursor
    // stands, the terminal wrapping and scrolling the text itself.
    virtual bool drawable() const { return true; }
    // Takes the screen from a stream to drawing: set up, every cell blank, the cursor home.
    virtual void startDrawing() {}
    // Takes the screen from drawing to a stream, which goes on at the start of `row`: that row
    // and the rows below it are blanked and the terminal is given back to plain output.
    virtual void stopDrawing(int /*row*/) {}

    // The stream, while the screen is not drawn: code page 437 bytes shown at the terminal's
    // cursor as glyphs, a line end (CR LF), and the cursor moved back `count` characters in
    // its row, as a back-space does on any terminal.
    virtual void streamText(std::string_view /*bytes*/) {}
    virtual void streamLineEnd() {}
    virtual void streamBack(std::size_t /*count*/) {}
    // Whether the cursor's place can be marked and come back to; on such a screen,
    // streamMark(rows) makes `rows` rows free under the cursor without moving it (scrolling the
    // screen up where it must) and marks its place, and streamToMark() comes back to the mark.
    virtual bool streamMarks() const { return false; }
    virtual void streamMark(int /*rows*/) {}
    virtual void streamToMark() {}
};

}  // namespace wayp
