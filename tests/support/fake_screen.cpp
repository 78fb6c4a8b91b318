#include "support/fake_screen.h"

#include <stdexcept>

namespace wayp::testing {

FakeScreen::FakeScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(rows, std::string(columns, ' ')) {}

void FakeScreen::writeText(int row, int column, std::string_view bytes) {
    // A write past the edge of a row is a fault of the caller, not something to clip quietly.
    if (row < 1 || row > rows_ || column < 1 ||
        column - 1 + static_cast<int>(bytes.size()) > columns_) {
        throw std::out_of_range("FakeScreen::writeText outside the screen");
    }
    cells_[row - 1].replace(column - 1, bytes.size(), bytes);
    ++writes_;
}

void FakeScreen::checkRows(int top, int bottom) const {
    if (top < 1 || bottom > rows_ || top > bottom) {
        throw std::out_of_range("FakeScreen: rows outside the screen");
    }
}

void FakeScreen::scrollUp(int top, int bottom) {
    checkRows(top, bottom);
    for (int r = top; r < bottom; ++r) {
        cells_[r - 1] = cells_[r];
    }
    cells_[bottom - 1].assign(columns_, ' ');
}

void FakeScreen::blankRows(int top, int bottom) {
    checkRows(top, bottom);
    for (int r = top; r <= bottom; ++r) {
        cells_[r - 1].assign(columns_, ' ');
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
