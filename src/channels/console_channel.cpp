#include "channels/console_channel.h"

#include <algorithm>
#include <string>

#include "failure/run_error.h"
#include "files/system_errors.h"
#include "text/cp437.h"

namespace wayp {

ConsoleChannel::ConsoleChannel(Screen& screen, StandardStreams* standardOutput, StreamGlyphs glyphs)
    : screen_(screen),
      output_(standardOutput),
      glyphs_(glyphs),
      bytesToOutput_(standardOutput != nullptr && glyphs == StreamGlyphs::Bytes),
      width_(screen.columns()),
      height_(screen.rows()),
      drawn_(standardOutput == nullptr && screen.drawable()),
      seenChanges_(screen.windowChanges()) {}

void ConsoleChannel::writeItem(std::string_view text) {
    // The fit rule. An empty item never moves, even where the counted column of the
    // standard-output mode has run past the edge.
    const long n = static_cast<long>(text.size());
    const long column = drawn_ ? column_ : outputColumn_;
    if (n > 0 && n > width_ - (column - 1) && column > 1) {
        endLine();
    }
    writeBytes(text);
}

void ConsoleChannel::writeTemplateText(std::string_view text) {
    writeBytes(text);
}

void ConsoleChannel::writeBytes(std::string_view bytes) {
    line_ += bytes;
    if (output_) {
        outputColumn_ += static_cast<long>(bytes.size());
        if (bytesToOutput_) [[likely]] {
            passOrRaise(output_->writeOutput(bytes));
        } else {
            // A terminal gets glyphs, never a raw byte of code page 437 or a control byte.
            passOrRaise(output_->writeOutput(
                cp437ForTerminal(bytes, glyphs_ == StreamGlyphs::Utf8, false)));
        }
        return;
    }
    if (!drawn_) {
        outputColumn_ += static_cast<long>(bytes.size());
        streamFresh_ = false;
    }
    showOnScreen(bytes);
}

void ConsoleChannel::endLine() {
    line_.clear();
    if (output_) {
        passOrRaise(output_->writeOutput(LINE_END));
        outputColumn_ = 1;
        return;
    }
    advanceLine();
    outputColumn_ = 1;
    startLine();
}

void ConsoleChannel::startLine() {
    lineRow_ = row_;
    lineScrolls_ = scrolls_;
}

void ConsoleChannel::raiseOutputFailure(int error) {
    if (const auto failure = standardOutputFailureForError(error)) {
        throw RunError(*failure);
    }
}

void ConsoleChannel::showOnScreen(std::string_view bytes) {
    if (!drawn_) {
        screen_.streamText(bytes);
        return;
    }
    // Each run that fits on the current line goes to the screen in one piece.
    while (!bytes.empty()) {
        if (column_ == width_ + 1) {
            advanceLine();
        }
        const auto room = static_cast<std::size_t>(width_ - column_ + 1);
        const std::size_t count = std::min(room, bytes.size());
        screen_.writeText(row_, column_, bytes.substr(0, count));
        column_ += static_cast<int>(count);
        bytes.remove_prefix(count);
    }
}

void ConsoleChannel::advanceLine() {
    if (!drawn_) {
        screen_.streamLineEnd();
        return;
    }
    column_ = 1;
    const int lastRow = height_ - 1;
    if (row_ >= lastRow) {
        screen_.scrollUp(1, lastRow);
        ++scrolls_;
        row_ = lastRow;
    } else {
        ++row_;
    }
}

void ConsoleChannel::clear() {
    // A new size of the window takes effect here, so what follows is drawn for it, or written
    // as a stream from the top where the window has become too small.
    screen_.followWindow();
    seenChanges_ = screen_.windowChanges();
    takeDrawingChoice(1);
    width_ = screen_.columns();
    height_ = screen_.rows();
    screen_.blankRows(1, height_);
    row_ = 1;
    column_ = 1;
    line_.clear();
    startLine();
}

bool ConsoleChannel::takeDrawingChoice(int streamRow) {
    const bool draw = output_ == nullptr && screen_.drawable();
    if (draw == drawn_) {
        return false;
    }
    drawn_ = draw;
    if (draw) {
        screen_.startDrawing();
        row_ = 1;
        column_ = 1;
        startLine();
    } else {
        screen_.stopDrawing(streamRow);
        outputColumn_ = 1;
        streamFresh_ = true;
    }
    return true;
}

ConsoleChannel::WindowChange ConsoleChannel::followWindow() {
    screen_.followWindow();
    WindowChange change;
    change.wasDrawn = drawn_;
    const long changes = screen_.windowChanges();
    change.changed =
        changes != seenChanges_ || screen_.columns() != width_ || screen_.rows() != height_;
    seenChanges_ = changes;
    const int lastRow = screen_.rows() > 2 ? screen_.rows() - 1 : 1;
    change.changed = takeDrawingChoice(std::clamp(lineStartRow(), 1, lastRow)) || change.changed;
    width_ = screen_.columns();
    height_ = screen_.rows();
    setCursor(row_, column_);
    return change;
}

void ConsoleChannel::drawLineAgain() {
    if (drawn_) {
        const int row = std::clamp(lineStartRow(), 1, height_ > 2 ? height_ - 1 : 1);
        screen_.blankRows(row, height_);
        row_ = row;
        column_ = 1;
        startLine();
        showOnScreen(line_);
        return;
    }
    if (!streamFresh_) {
        screen_.streamLineEnd();
    }
    streamFresh_ = false;
    screen_.streamText(line_);
    if (output_ == nullptr) {
        outputColumn_ = 1 + static_cast<long>(line_.size());
    }
}

void ConsoleChannel::noteShown(std::string_view bytes) {
    line_ += bytes;
    outputColumn_ += static_cast<long>(bytes.size());
}

namespace {

// By value: set for every key, and cheaper so than std::clamp's references in a sanitized build.
int within(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

void ConsoleChannel::setCursor(int row, int column) {
    row_ = within(row, 1, height_ > 2 ? height_ - 1 : 1);
    column_ = within(column, 1, width_ + 1);
}

void ConsoleChannel::present() {
    passOrRaise(showCursor());
}

int ConsoleChannel::showCursor() {
    const int outputError = output_ ? output_->flushOutput() : 0;
    screen_.moveCursor(row_, std::min(column_, width_));
    screen_.flush();
    return outputError;
}

void ConsoleChannel::settleForReport() {
    // A failure report follows, so a failing standard output is not raised again here.
    blankLastRow();
    static_cast<void>(showCursor());
    screen_.releaseToStream();
}

}  // namespace wayp
