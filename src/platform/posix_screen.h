#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal.h"

namespace wayp {

// The text screen on a terminal. Where the console is drawn on it (standard output is the
// terminal, and it can be addressed) and the window holds a prompt's line with the longest
// entry, it is drawn with VT and xterm control sequences: setting it up turns autowrap off (so
// writing the last column never moves the cursor on) and confines scrolling to rows 1..H-1, so
// row H stays where it is. Everywhere else it is a stream: text written in order from where the
// terminal's cursor stands, the terminal wrapping and scrolling it; nothing is placed there, and
// on a terminal that cannot be addressed no control sequence is sent at all. Code page 437
// bytes are sent as their UTF-8 glyphs on a UTF-8 terminal, as ASCII look-alikes otherwise; no
// byte of the text ever reaches the terminal as a control. Everything is held in one buffer
// that flush() sends in one write.
//
// While drawn the screen keeps a copy of its cells. After a resize it reads the size again, sets
// the scroll region for the window as it now is and draws the cells again; after a continue
// (the shell may have written over it) it draws them again too. It does so at the next flush or
// followWindow(), which the keyboard's owner also has it do while a key is awaited. Whether the
// new size may still be drawn is the console's to take up (drawable(), startDrawing(),
// stopDrawing()).
class PosixScreen : public Screen {
  public:
    // The terminal must outlive the screen; it sends the screen reset when it goes away.
    // `drawsConsole`: the console is drawn on this terminal where the window allows (it is
    // standard output, and can be addressed); otherwise the console text goes to standard
    // output, and the screen only clears (where it can be addressed) and shows the echo of an
    // entry.
    explicit PosixScreen(Terminal& terminal, bool drawsConsole = true);
    PosixScreen(const PosixScreen&) = delete;
    PosixScreen& operator=(const PosixScreen&) = delete;

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    // Bytes past the end of the row, and rows or columns outside the screen, are left out.
    // Nothing is placed while the screen is a stream.
    void writeText(int row, int column, std::string_view bytes) override;
    // Confined to rows 1..H-1: a bottom beyond H-1 is taken as H-1.
    void scrollUp(int top, int bottom) override;
    // In a stream only the whole screen is blanked, and only where the console text goes
    // elsewhere and the terminal can be addressed: it is cleared, the cursor home.
    void blankRows(int top, int bottom) override;
    void moveCursor(int row, int column) override;
    // Shown only while drawn; a stream leaves the terminal's own shape.
    void setCursorShape(CursorShape shape) override;
    void bell() override;
    // Puts the visible cursor where moveCursor last asked (drawing moves it) and sends all.
    void flush() override;
    void releaseToStream() override;
    void followWindow() override;
    long windowChanges() const override { return changes_; }

    bool drawable() const override;
    void startDrawing() override;
    void stopDrawing(int row) override;
    void streamText(std::string_view bytes) override;
    void streamLineEnd() override;
    void streamBack(std::size_t count) override;
    // Where the terminal can be addressed, the echo of an entry comes back to where it began
    // (saved with DECSC), wherever the terminal wrapped it and whatever text reached the
    // terminal before it (through a pipe, `wayp | tee log`). Elsewhere it moves back with BS.
    bool streamMarks() const override { return addressable_; }
    void streamMark(int rows) override;
    void streamToMark() override;

  private:
    void place(int row, int column);
    void setScrollRegion(int top, int bottom);
    // The sequences that set the screen up for drawing.
    void setUp();
    // Keeps the sequence that sets this screen up again after the process was stopped.
    void recordState();
    bool hasScrollRegion() const { return rows_ - 1 >= 2; }
    void adoptSize(int columns, int rows);
    void redrawCells();
    void blankCells();

    Terminal& terminal_;
    int fd_;
    int columns_;
    int rows_;
    bool utf8_;
    bool addressable_;
    bool drawsConsole_;
    // Set up for drawing now; and given back to plain output for good (a failure report).
    bool drawing_ = false;
    bool released_ = false;
    long changes_ = 0;
    // The code page 437 bytes of every cell, row by row, while drawn.
    std::vector<std::string> cells_;
    std::string_view cursorShape_;
    std::string pending_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    // Whether the terminal's cursor is known to stand at (cursorRow_, cursorColumn_).
    bool cursorPlaced_ = false;
};

}  // namespace wayp
