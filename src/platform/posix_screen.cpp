#include "platform/posix_screen.h"

#include <algorithm>
#include <charconv>

#include "platform/terminal_restore.h"
#include "platform/window_events.h"
#include "platform/write_all.h"
#include "text/cp437.h"

namespace wayp {
namespace {

constexpr std::string_view CSI = "\033[";

void appendNumber(std::string& out, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, result.ptr);
}

// The sequence that confines scrolling to rows top..bottom; it also homes the cursor.
void appendScrollRegion(std::string& out, int top, int bottom) {
    out += CSI;
    appendNumber(out, top);
    out += ';';
    appendNumber(out, bottom);
    out += 'r';
}

}  // namespace

PosixScreen::PosixScreen(Terminal& terminal, bool drawsConsole)
    : terminal_(terminal),
      fd_(terminal.fd()),
      columns_(terminal.columns()),
      rows_(terminal.rows()),
      utf8_(terminal.utf8()),
      addressable_(terminal.addressable()),
      drawsConsole_(drawsConsole),
      cells_(static_cast<std::size_t>(rows_),
             std::string(static_cast<std::size_t>(columns_), ' ')) {
    if (drawable()) {
        drawing_ = true;
        setUp();
    }
}

bool PosixScreen::drawable() const {
    return drawsConsole_ && addressable_ && !released_ &&
           fitsLongestEntry(TerminalSize{columns_, rows_});
}

void PosixScreen::setUp() {
    pending_ += CSI;
    pending_ += "0m";  // the normal attribute; nothing here changes it afterwards
    pending_ += CSI;
    pending_ += "?7l";  // autowrap off
    if (hasScrollRegion()) {
        setScrollRegion(1, rows_ - 1);
    }
    pending_ += cursorShape_;
    terminal_.noteScreenSetUp();
    recordState();
}

void PosixScreen::startDrawing() {
    if (drawing_ || released_) {
        return;
    }
    drawing_ = true;
    setUp();
    // What the stream left on the screen goes: the cells start blank, as the screen does.
    blankCells();
    place(1, 1);
    pending_ += CSI;
    pending_ += "2J";
    cursorRow_ = 1;
    cursorColumn_ = 1;
    cursorPlaced_ = false;
}

void PosixScreen::stopDrawing(int row) {
    if (!drawing_) {
        return;
    }
    place(std::clamp(row, 1, rows_), 1);
    pending_ += CSI;
    pending_ += "J";  // that row and everything below it
    pending_ += screenResetSequence();
    drawing_ = false;
    // A continue has nothing to set up again.
    recordScreenState({});
}

void PosixScreen::followWindow() {
    const WindowEvents events = takeWindowEvents();
    if (!events.resized && !events.continued) {
        return;
    }
    ++changes_;
    if (events.resized) {
        const TerminalSize size = windowSizeOf(fd_);
        adoptSize(size.columns, size.rows);
    }
    if (drawing_) {
        redrawCells();
    }
}

void PosixScreen::adoptSize(int columns, int rows) {
    // The cells that the new size still has keep their text.
    columns_ = columns;
    rows_ = rows;
    cells_.resize(static_cast<std::size_t>(rows_));
    for (std::string& row : cells_) {
        row.resize(static_cast<std::size_t>(columns_), ' ');
    }
    cursorRow_ = std::min(cursorRow_, rows_);
    cursorColumn_ = std::min(cursorColumn_, columns_);
    if (!drawing_) {
        return;
    }
    // Terminals reset the scroll region when the window changes size.
    if (hasScrollRegion()) {
        setScrollRegion(1, rows_ - 1);
    }
    recordState();
}

void PosixScreen::redrawCells() {
    for (int row = 1; row <= rows_; ++row) {
        place(row, 1);
        pending_ += cp437ForTerminal(cells_[static_cast<std::size_t>(row - 1)], utf8_, false);
    }
    cursorPlaced_ = false;
}

void PosixScreen::blankCells() {
    for (std::string& row : cells_) {
        row.assign(static_cast<std::size_t>(columns_), ' ');
    }
}

void PosixScreen::place(int row, int column) {
    pending_ += CSI;
    appendNumber(pending_, row);
    pending_ += ';';
    appendNumber(pending_, column);
    pending_ += 'H';
}

void PosixScreen::setScrollRegion(int top, int bottom) {
    appendScrollRegion(pending_, top, bottom);
}

void PosixScreen::writeText(int row, int column, std::string_view bytes) {
    if (!drawing_ || row < 1 || row > rows_ || column < 1 || column > columns_) {
        return;
    }
    bytes =
        bytes.substr(0, std::min(bytes.size(), static_cast<std::size_t>(columns_ - column + 1)));
    if (bytes.empty()) {
        return;
    }
    place(row, column);
    pending_ += cp437ForTerminal(bytes, utf8_, false);
    cells_[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                      bytes.size(), bytes);
    cursorPlaced_ = false;
}

void PosixScreen::scrollUp(int top, int bottom) {
    top = std::max(top, 1);
    bottom = std::min(bottom, rows_ - 1);
    if (!drawing_ || top > bottom) {
        return;
    }
    if (top == bottom) {
        // A window of one row: scrolling it only blanks it.
        blankRows(top, top);
        return;
    }
    // A line feed on the bottom row of the scroll region moves the region's rows up.
    const bool isWindow = top == 1 && bottom == rows_ - 1;
    if (!isWindow) {
        setScrollRegion(top, bottom);
    }
    place(bottom, 1);
    pending_ += '\n';
    if (!isWindow) {
        setScrollRegion(1, rows_ - 1);
    }
    const auto first = cells_.begin() + (top - 1);
    std::rotate(first, first + 1, cells_.begin() + bottom);
    cells_[static_cast<std::size_t>(bottom - 1)].assign(static_cast<std::size_t>(columns_), ' ');
    cursorPlaced_ = false;
}

void PosixScreen::blankRows(int top, int bottom) {
    top = std::max(top, 1);
    bottom = std::min(bottom, rows_);
    if (top > bottom) {
        return;
    }
    if (!drawing_) {
        // The standard-output mode still clears the screen it shows the echo on; a stream of
        // the console itself is never cleared, as on a terminal that cannot be addressed.
        if (top == 1 && bottom == rows_ && addressable_ && !drawsConsole_ && !released_) {
            place(1, 1);
            pending_ += CSI;
            pending_ += "2J";
        }
        return;
    }
    if (top == 1 && bottom == rows_) {
        place(1, 1);
        pending_ += CSI;
        pending_ += "2J";
    } else {
        for (int row = top; row <= bottom; ++row) {
            place(row, 1);
            pending_ += CSI;
            pending_ += "2K";
        }
    }
    for (int row = top; row <= bottom; ++row) {
        cells_[static_cast<std::size_t>(row - 1)].assign(static_cast<std::size_t>(columns_), ' ');
    }
    cursorPlaced_ = false;
}

void PosixScreen::moveCursor(int row, int column) {
    cursorRow_ = std::clamp(row, 1, rows_);
    cursorColumn_ = std::clamp(column, 1, columns_);
    cursorPlaced_ = false;
}

void PosixScreen::setCursorShape(CursorShape shape) {
    // Steady shapes, so the cursor reads the same in every terminal.
    const std::string_view sequence = shape == CursorShape::Underline ? "\033[4 q" : "\033[2 q";
    cursorShape_ = sequence;
    if (!drawing_) {
        return;
    }
    pending_ += sequence;
    recordState();
}

void PosixScreen::recordState() {
    // What a continue after a stop sends to set the screen up again; the cursor is saved
    // around the scroll region, which homes it.
    std::string setUp = "\0337";
    if (hasScrollRegion()) {
        appendScrollRegion(setUp, 1, rows_ - 1);
    }
    setUp += "\0338\033[0m\033[?7l";
    setUp += cursorShape_;
    recordScreenState(setUp);
}

void PosixScreen::bell() {
    pending_ += '\a';
}

void PosixScreen::streamText(std::string_view bytes) {
    pending_ += cp437ForTerminal(bytes, utf8_, false);
}

void PosixScreen::streamLineEnd() {
    pending_ += "\r\n";
}

void PosixScreen::streamBack(std::size_t count) {
    pending_.append(count, '\b');
}

void PosixScreen::streamMark(int rows) {
    // Line feeds (raw mode sends them without a carriage return) scroll the screen where the
    // cursor is near its bottom; going up again lands on the same character.
    if (rows > 0) {
        pending_.append(static_cast<std::size_t>(rows), '\n');
        pending_ += CSI;
        appendNumber(pending_, rows);
        pending_ += 'A';
    }
    pending_ += "\0337";
}

void PosixScreen::streamToMark() {
    pending_ += "\0338";
}

void PosixScreen::releaseToStream() {
    flush();
    released_ = true;
    if (!drawing_) {
        return;
    }
    drawing_ = false;
    const std::string_view reset = screenResetSequence();
    writeAll(fd_, reset.data(), reset.size());
}

void PosixScreen::flush() {
    followWindow();
    if (drawing_ && !cursorPlaced_) {
        place(cursorRow_, cursorColumn_);
        cursorPlaced_ = true;
    }
    // Output to the screen cannot fail as far as the run is concerned: what the terminal
    // does not take is dropped.
    if (!pending_.empty()) {
        writeAll(fd_, pending_.data(), pending_.size());
        pending_.clear();
    }
}

}  // namespace wayp
