#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace wayp::testing {

// A screen that records its cells, cursor, shape and bells, for tests without a terminal.
// Written as a stream, it does what a terminal with autowrap does: text at its own cursor,
// wrapped at the edge (after the last column the cursor waits there until the next byte) and
// scrolling the whole screen at the bottom; back-spaces within the row; a mark of the cursor
// and the way back to it.
class FakeScreen : public Screen {
  public:
    // When the screen may be drawn: always, never, or where the window holds a prompt's line
    // and the longest entry, as on a real terminal.
    enum class Drawing { Always, Never, WhereTheEntryFits };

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
    long windowChanges() const override { return changes_; }
    bool drawable() const override;
    void startDrawing() override;
    void stopDrawing(int row) override;
    void streamText(std::string_view bytes) override;
    void streamLineEnd() override;
    void streamBack(std::size_t count) override;
    bool streamMarks() const override { return marks_; }
    void streamMark(int rows) override;
    void streamToMark() override;

    void setDrawing(Drawing drawing) { drawing_ = drawing; }
    void setMarks(bool marks) { marks_ = marks; }
    // The window takes a new size, as a terminal that does not wrap its lines again does: the
    // cells keep their place, those outside the new size are lost.
    void resize(int columns, int rows);
    // A continue after a stop: the window may have been written over.
    void noteContinued() { ++changes_; }
    // Where the stream's cursor stands, and what it was sent.
    int streamRow() const { return streamRow_; }
    // How often the stream has scrolled the screen.
    long streamScrolls() const { return streamScrolls_; }
    int streamColumn() const { return streamColumn_; }
    const std::string& streamBytes() const { return streamBytes_; }
    int startsOfDrawing() const { return starts_; }
    int stopsOfDrawing() const { return stops_; }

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
    void streamFeed();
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
    Drawing drawing_ = Drawing::Always;
    bool marks_ = false;
    long changes_ = 0;
    int starts_ = 0;
    int stops_ = 0;
    int streamRow_ = 1;
    int streamColumn_ = 1;
    bool streamWrapPending_ = false;
    int markRow_ = 1;
    int markColumn_ = 1;
    bool markWrapPending_ = false;
    long streamScrolls_ = 0;
    std::string streamBytes_;
};

}  // namespace wayp::testing
