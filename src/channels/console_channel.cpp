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
      height_(screen.rows()) {}

void ConsoleChannel::writeItem(std::string_view text) {
    // The fit rule. An empty item never moves, even where the counted column of the
    // standard-output mode has run past the edge.
    const long n = static_cast<long>(text.size());
    const long column = output_ ? outputColumn_ : column_;
    if (n > 0 && n > width_ - (column - 1) && column > 1) {
        endLine();
    }
    writeBytes(text);
}

void ConsoleChannel::writeTemplateText(std::string_view text) {
    writeBytes(text);
}

void ConsoleChannel::writeBytes(std::string_view bytes) {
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
    showOnScreen(bytes);
}

void ConsoleChannel::endLine() {
    if (output_) {
        passOrRaise(output_->writeOutput(LINE_END));
        outputColumn_ = 1;
        return;
    }
    advanceLine();
}

void ConsoleChannel::raiseOutputFailure(int error) {
    if (const auto failure = standardOutputFailureForError(error)) {
        throw RunError(*failure);
    }
}

void ConsoleChannel::showOnScreen(std::string_view bytes) {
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
    // A new size of the window takes effect here, so what follows is drawn for it.
    screen_.followWindow();
    width_ = screen_.columns();
    height_ = screen_.rows();
    screen_.blankRows(1, height_);
    row_ = 1;
    column_ = 1;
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
