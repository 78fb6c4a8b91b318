#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace wayp::testing {

// A screen that records its cells, cursor, shape and bells, for tests without a terminal.
class FakeScreen : public Screen {
  public:
    FakeScreen(int columns = 80, int rows = 25);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    void writeText(int row, int column, std::string_view bytes) override;
    void scrollUp(int top, int bottom) override;
    void blankRows(int top, int bottom) override;
    void moveCursor(int row, int column) override;
    void setCursorShape(CursorShape shape) override { shape_ = shape; }
    void bell() override { ++bells_; }
    void flush() override { ++flushes_; }
    void releaseToStream() override { ++flushes_; }

    // Row `row` (from 1) as its W bytes, blanks included.
    std::string row(int row) const;
    // The row without its trailing blanks.
    std::string trimmedRow(int row) const;
    // The row's W bytes as they stand, without a copy; valid until the next change.
    std::string_view cells(int row) const {
        return std::string_view(cells_).substr(offsetOf(row), static_cast<std::size_t>(columns_));
    }
    // Whether the row holds nothing but blanks; kept up to date, so asking costs nothing.
    bool rowBlank(int row) const { return filled_.at(row - 1) == 0; }
    // Whether every row is blank, likewise.
    bool blank() const { return totalFilled_ == 0; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    CursorShape shape() const { return shape_; }
    int bells() const { return bells_; }
    int flushes() const { return flushes_; }
    int writes() const { return writes_; }

  private:
    // A scroll or blank outside the screen is a fault of the caller.
    void checkRows(int top, int bottom) const;
    // Where row `row` begins in `cells_`; a row outside the screen is a fault of the caller.
    std::size_t offsetOf(int row) const {
        if (row < 1 || row > rows_) {
            throw std::out_of_range("FakeScreen: row outside the screen");
        }
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_);
    }

    int columns_;
    int rows_;
    // All rows, one after the other: one allocation for the screen, and a scroll is one move.
    std::string cells_;
    // The cells of each row that are not blank.
    std::vector<int> filled_;
    int totalFilled_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    CursorShape shape_ = CursorShape::Underline;
    int bells_ = 0;
    int flushes_ = 0;
    int writes_ = 0;
};

}  // namespace wayp::testing
