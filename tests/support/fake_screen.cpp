/*
 * Keeps a screen as one string of cells beside counts of its non-blank cells, per row and in
 * total, so that blankness is answered without a scan. Writing, scrolling and blanking change the
 * cells and both counts together, and a row outside the screen throws before anything has changed.
 * Rows and columns count from 1, the storage from 0.
 */
#include "support/fake_screen.h"

#include <cstring>
#include <stdexcept>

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
        // +1 when a blank cell is filled, -1 when a filled one becomes blank, else 0: "a " written
        // over " b" adds 1, then takes 1, and the row's count stands.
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
    // Row `top` is the one lost, so its count must leave the total before the loop overwrites it.
    totalFilled_ -= filled_[top - 1];
    for (int r = top; r < bottom; ++r) {
        filled_[r - 1] = filled_[r];
    }
    filled_[bottom - 1] = 0;
    const std::size_t width = static_cast<std::size_t>(columns_);
    char* first = cells_.data() + offsetOf(top);
    // The ranges overlap when two or more rows move, hence memmove; with `top` equal to `bottom`
    // nothing moves.
    std::memmove(first, first + width, static_cast<std::size_t>(bottom - top) * width);
    std::memset(cells_.data() + offsetOf(bottom), ' ', width);
}

void FakeScreen::blankRows(int top, int bottom) {
    checkRows(top, bottom);
    for (int r = top; r <= bottom; ++r) {
        totalFilled_ -= filled_[r - 1];
        filled_[r - 1] = 0;
    }
    const std::size_t width = static_cast<std::size_t>(columns_);
    std::memset(cells_.data() + offsetOf(top), ' ',
                static_cast<std::size_t>(bottom - top + 1) * width);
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
    // On a blank row the search gives npos, and npos + 1 wraps to 0, which erases the whole text.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace wayp::testing
