#include "support/fake_screen.h"

#include <algorithm>
#include <stdexcept>

namespace wayp::testing {

FakeScreen::FakeScreen(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      cells_(rows, std::string(columns, ' ')),
      filled_(static_cast<std::size_t>(rows), 0) {}

namespace {

int nonBlanks(std::string_view bytes) {
    return static_cast<int>(bytes.size() -
                            static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), ' ')));
}

}  // namespace

void FakeScreen::writeText(int row, int column, std::string_view bytes) {
    // A write past the edge of a row is a fault of the caller, not something to clip quietly.
    if (row < 1 || row > rows_ || column < 1 ||
        column - 1 + static_cast<int>(bytes.size()) > columns_) {
        throw std::out_of_range("FakeScreen::writeText outside the screen");
    }
    std::string& cells = cells_[row - 1];
    const int change = nonBlanks(bytes) - nonBlanks(std::string_view(cells).substr(
                                              static_cast<std::size_t>(column - 1), bytes.size()));
    filled_[row - 1] += change;
    totalFilled_ += change;
    cells.replace(column - 1, bytes.size(), bytes);
    ++writes_;
}

void FakeScreen::checkRows(int top, int bottom) const {
    if (top < 1 || bottom > rows_ || top > bottom) {
        throw std::out_of_range("FakeScreen: rows outside the screen");
    }
}

void FakeScreen::scrollUp(int top, int bottom) {
    checkRows(top, bottom);
    totalFilled_ -= filled_[top - 1];
    for (int r = top; r < bottom; ++r) {
        cells_[r - 1].swap(cells_[r]);
        filled_[r - 1] = filled_[r];
    }
    cells_[bottom - 1].assign(columns_, ' ');
    filled_[bottom - 1] = 0;
}

void FakeScreen::blankRows(int top, int bottom) {
    checkRows(top, bottom);
    for (int r = top; r <= bottom; ++r) {
        cells_[r - 1].assign(columns_, ' ');
        totalFilled_ -= filled_[r - 1];
        filled_[r - 1] = 0;
    }
}

void FakeScreen::moveCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

std::string FakeScreen::row(int row) const {
    return cells_.at(row - 1);
}

std::string FakeScreen::trimmedRow(int row) const {
    std::string text = cells_.at(row - 1);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace wayp::testing
