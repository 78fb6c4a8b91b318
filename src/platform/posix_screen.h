#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal.h"

namespace wayp {

// The text screen on an addressable terminal, drawn with VT and xterm control sequences.
// Setting it up turns autowrap off (so writing the last column never moves the cursor on)
// and confines scrolling to rows 1..H-1, so row H stays where it is. Code page 437 bytes are
// sent as their UTF-8 glyphs on a UTF-8 terminal, as ASCII look-alikes otherwise; no byte of
// the text ever reaches the terminal as a control. Everything drawn is held in one buffer that
// flush() sends in one write.
//
// The screen keeps a copy of its cells. After a resize it reads the size again, sets the scroll
// region for the window as it now is and draws the cells again; after a continue (the shell
// may have written over it) it draws them again too. It does so at the next flush or
// followWindow(), which the keyboard's owner also has it do while a key is awaited.
class PosixScreen : public Screen {
  public:
    // The terminal must outlive the screen; it sends the screen reset when it goes away.
    explicit PosixScreen(Terminal& terminal);
    PosixScreen(const PosixScreen&) = delete;
    PosixScreen& operator=(const PosixScreen&) = delete;

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    // Bytes past the end of the row, and rows or columns outside the screen, are left out.
    void writeText(int row, int column, std::string_view bytes) override;
    // Confined to rows 1..H-1: a bottom beyond H-1 is taken as H-1.
    void scrollUp(int top, int bottom) override;
    void blankRows(int top, int bottom) override;
    void moveCursor(int row, int column) override;
    void setCursorShape(CursorShape shape) override;
    void bell() override;
    // Puts the visible cursor where moveCursor last asked (drawing moves it) and sends all.
    void flush() override;
    void releaseToStream() override;
    void followWindow() override;

  private:
    void place(int row, int column);
    void setScrollRegion(int top, int bottom);
    // Keeps the sequence that sets this screen up again after the process was stopped.
    void recordState();
    bool hasScrollRegion() const { return rows_ - 1 >= 2; }
    void adoptSize(int columns, int rows);
    void redrawCells();

    int fd_;
    int columns_;
    int rows_;
    bool utf8_;
    // The code page 437 bytes of every cell, row by row.
    std::vector<std::string> cells_;
    std::string_view cursorShape_;
    std::string pending_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    // Whether the terminal's cursor is known to stand at (cursorRow_, cursorColumn_).
    bool cursorPlaced_ = false;
};

}  // namespace wayp
