#pragma once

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
};

}  // namespace wayp
