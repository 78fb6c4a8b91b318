/*
 * Keeps a screen in memory as one block of cells, with a count of non-blank cells for each row and
 * for the whole. Writes, scrolls, blanks and resizes change cells and counts together, so asking
 * whether a row is blank needs no scan. The stream calls hold a row, a column and a pending wrap
 * of their own but end in the same writes and scrolls, so streamed and positioned text share the
 * cells. Rows and columns count from 1, while `filled_` is indexed from 0.
 */
#include "support/fake_screen.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/terminal.h"

namespace wayp::testing {

FakeScreen::FakeScreen(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), ' '),
      filled_(static_cast<std::size_t>(rows), 0) {}

void FakeScreen::writeText(int row, int column, std::string_view bytes) {
    // A write past the edge of a row is a fault of the caller, not something to clip quietly.
    if (row < 1 || row > rows_ || column < 1 ||
        column - 1 + static_cast<long>(bytes.size()) > columns_) {
        throw std::out_of_range("FakeScreen::writeText outside the screen");
    }
    // One pass: each cell's change from blank or to blank is counted as it is written.
    char* cells = cells_.data() + offsetOf(row) + (column - 1);
    int change = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A letter over a blank adds 1, a blank over a letter takes 1 away, and a letter over a
        // letter adds 0.
        change += (bytes[i] != ' ') - (cells[i] != ' ');
        cells[i] = bytes[i];
    }
    filled_[row - 1] += change;
    totalFilled_ += change;
    ++writes_;
}

void FakeScreen::checkRows(int top, int bottom) const {
    if (top < 1 || bottom > rows_ || top > bottom) {
        throw std::out_of_range("FakeScreen: rows outside the screen");
    }
}

void FakeScreen::scrollUp(int top, int bottom) {
    checkRows(top, bottom);
    // Only the top row's cells are lost, so the total drops by its count, read before the loop
    // overwrites it. With `top` equal to `bottom` nothing moves and the row is just blanked.
    totalFilled_ -= filled_[top - 1];
    for (int r = top; r < bottom; ++r) {
        filled_[r - 1] = filled_[r];
    }
    filled_[bottom - 1] = 0;
    const std::size_t width = static_cast<std::size_t>(columns_);
    char* first = cells_.data() + offsetOf(top);
    // Source and target overlap once more than one row moves, which memcpy does not allow.
    std::memmove(first, first + width, static_cast<std::size_t>(bottom - top) * width);
    std::memset(cells_.data() + offsetOf(bottom), ' ', width);
}

void FakeScreen::blankRows(int top, int bottom) {
    checkRows(top, bottom);
    if (top == 1 && bottom == rows_) {
        // A clear homes the terminal's cursor, the stream's too.
        streamRow_ = 1;
        streamColumn_ = 1;
        streamWrapPending_ = false;
    }
    for (int r = top; r <= bottom; ++r) {
        totalFilled_ -= filled_[r - 1];
        filled_[r - 1] = 0;
    }
    const std::size_t width = static_cast<std::size_t>(columns_);
    std::memset(cells_.data() + offsetOf(top), ' ',
                static_cast<std::size_t>(bottom - top + 1) * width);
}

bool FakeScreen::drawable() const {
    switch (drawing_) {
        case Drawing::Always:
            return true;
        case Drawing::Never:
            return false;
        case Drawing::WhereTheEntryFits:
            break;
    }
    return fitsLongestEntry(TerminalSize{columns_, rows_});
}

void FakeScreen::startDrawing() {
    ++starts_;
    blankRows(1, rows_);
}

void FakeScreen::stopDrawing(int row) {
    ++stops_;
    // This throws for a row outside the screen, before the stream's cursor is put there.
    blankRows(row, rows_);
    streamRow_ = row;
    streamColumn_ = 1;
    streamWrapPending_ = false;
}

void FakeScreen::streamFeed() {
    // A line feed: the next row, the whole screen scrolling up at the bottom.
    if (streamRow_ < rows_) {
        ++streamRow_;
        return;
    }
    scrollUp(1, rows_);
    ++streamScrolls_;
}

void FakeScreen::streamText(std::string_view bytes) {
    streamBytes_ += bytes;
    for (const char byte : bytes) {
        // The wrap waits for a further byte: on 80 columns, 80 bytes from column 1 leave the
        // cursor at column 80, and the 81st lands in column 1 of the next row.
        if (streamWrapPending_) {
            streamWrapPending_ = false;
            streamColumn_ = 1;
            streamFeed();
        }
        writeText(streamRow_, streamColumn_, std::string_view(&byte, 1));
        if (streamColumn_ == columns_) {
            streamWrapPending_ = true;
        } else {
            ++streamColumn_;
        }
    }
}

void FakeScreen::streamLineEnd() {
    streamBytes_ += "\r\n";
    streamColumn_ = 1;
    // Dropping the pending wrap makes a line end after a full row advance one row, not two.
    streamWrapPending_ = false;
    streamFeed();
}

void FakeScreen::streamBack(std::size_t count) {
    streamBytes_.append(count, '\b');
    for (std::size_t i = 0; i < count; ++i) {
        streamWrapPending_ = false;
        streamColumn_ = std::max(1, streamColumn_ - 1);
    }
}

void FakeScreen::streamMark(int rows) {
    // The feeds make room below before the mark is taken. With 25 rows, the cursor on row 24 and
    // `rows` 3, they scroll twice and end on row 25; going back 3 gives row 22, where the old row
    // 24 now stands.
    for (int i = 0; i < rows; ++i) {
        streamFeed();
    }
    streamRow_ = std::max(1, streamRow_ - rows);
    markRow_ = streamRow_;
    markColumn_ = streamColumn_;
    markWrapPending_ = streamWrapPending_;
}

void FakeScreen::streamToMark() {
    streamRow_ = markRow_;
    streamColumn_ = markColumn_;
    streamWrapPending_ = markWrapPending_;
}

void FakeScreen::resize(int columns, int rows) {
    std::string cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), ' ');
    // `offsetOf` works with the old width, so the rows are copied before `columns_` and `rows_`
    // change.
    for (int r = 1; r <= std::min(rows, rows_); ++r) {
        const std::size_t kept = static_cast<std::size_t>(std::min(columns, columns_));
        std::memcpy(
            cells.data() + static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns),
            cells_.data() + offsetOf(r), kept);
    }
    columns_ = columns;
    rows_ = rows;
    cells_ = std::move(cells);
    filled_.assign(static_cast<std::size_t>(rows), 0);
    totalFilled_ = 0;
    for (int r = 1; r <= rows_; ++r) {
        // The local string `cells` hides the method of that name, hence `this->`. Counting afresh
        // leaves out cells that were cut off.
        const std::string_view row = this->cells(r);
        filled_[r - 1] = static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char c) { return c != ' '; }));
        totalFilled_ += filled_[r - 1];
    }
    cursorRow_ = std::min(cursorRow_, rows_);
    cursorColumn_ = std::min(cursorColumn_, columns_);
    streamRow_ = std::min(streamRow_, rows_);
    streamColumn_ = std::min(streamColumn_, columns_);
    ++changes_;
}

void FakeScreen::moveCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

std::string FakeScreen::row(int row) const {
    return std::string(cells(row));
}

std::string FakeScreen::trimmedRow(int row) const {
    std::string text = this->row(row);
    // For a blank row the search gives npos, and adding 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace wayp::testing
