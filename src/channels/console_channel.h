#pragma once

#include <optional>
#include <string_view>

#include "failure/failure_code.h"
#include "platform/screen.h"
#include "platform/standard_streams.h"
#include "text/stream_glyphs.h"
#include "text/text_channel.h"

namespace wayp {

// The console as a channel of report text. Rows 1..H-1 form the text window, where text is
// written, wrapped at column W and scrolled; row H is never written by channel output.
// In the standard-output mode channel text goes to standard output as plain bytes with CR LF
// line ends instead, while the screen keeps its own cursor for the echo of an entry.
class ConsoleChannel final : public TextChannel {
  public:
    // `standardOutput` null: channel text goes to the screen; otherwise to that stream.
    ConsoleChannel(Screen& screen, StandardStreams* standardOutput,
                   StreamGlyphs glyphs = StreamGlyphs::Bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    bool standardOutputMode() const { return output_ != nullptr; }

    void writeItem(std::string_view text) override;
    void writeTemplateText(std::string_view text) override;
    void endLine() override;
    // Standard output taking the bytes as they are.
    bool writesBytesToOutput() const { return bytesToOutput_; }
    // Whether the calls of a line of `size` bytes, with its last plain item that is not empty
    // ending at `plainEnd` (0: none), and its line end leave the console as
    // writeTemplateText(those bytes) and endLine() do, with no write to standard output among
    // them: standard output takes the bytes as they are and holds them all, and no plain item
    // reaches past the width, so none moves to a new line.
    bool holdsLineWithoutWrite(std::size_t size, std::size_t plainEnd) const {
        return bytesToOutput_ && outputColumn_ - 1 + static_cast<long>(plainEnd) <= width_ &&
               output_->holdsWithoutWrite(size + LINE_END.size());
    }
    // Where holdsLineWithoutWrite(): a part of the line's bytes, as writeTemplateText(bytes)
    // takes it; the rest of them followed by LINE_END, as writeTemplateText(rest) and endLine()
    // take them. Inline, for the report's rows.
    void writeHeldBytes(std::string_view bytes) {
        outputColumn_ += static_cast<long>(bytes.size());
        passOrRaise(output_->writeOutput(bytes));
    }
    void writeHeldLine(std::string_view restAndEnd) {
        passOrRaise(output_->writeOutput(restAndEnd));
        outputColumn_ = 1;
    }
    // The standard-output mode's line end.
    static constexpr std::string_view LINE_END = "\r\n";
    // Takes the window's size as it is now (it may have changed since the start), then blanks
    // all H rows and homes the cursor.
    void clear();

    // The screen cursor: row 1..H-1, column 1..W+1, where W+1 means the line is full.
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    void setCursor(int row, int column);
    // Blanks row H, where only the line editor's legend is ever shown.
    void blankLastRow() { screen_.blankRows(height_, height_); }
    // Shows bytes on the screen at the cursor, wrapped and scrolled as channel text is, in
    // either mode; the line editor draws its entry with it.
    void showOnScreen(std::string_view bytes);
    // Moves the screen cursor to the start of the next row, scrolling the window at its last
    // row, in either mode: the line end of the echo and of channel text on the screen.
    void advanceLine();
    // How often the window has scrolled; lets the line editor follow its entry up the screen.
    long scrollCount() const { return scrolls_; }
    // Puts the visible cursor on the console cursor (column W while the line is full) and
    // sends everything drawn so far. In the standard-output mode a failing standard output is
    // raised: a full disk (ENOSPC, EDQUOT, EFBIG, a short write) as "Disk full", a hardware
    // fault as on a device; bytes a closed pipe does not take are passed over.
    void present();
    // Before a failure report: blanks row H, sends everything and gives the terminal back to
    // plain output, raising nothing.
    void settleForReport();
    Screen& screen() { return screen_; }

  private:
    void writeBytes(std::string_view bytes);
    // Takes the answer of a standard-output write (0: no failure).
    void passOrRaise(int error) {
        if (error != 0) [[unlikely]] {
            raiseOutputFailure(error);
        }
    }
    // Raises the failure of a standard-output write, or passes over it (a closed pipe).
    void raiseOutputFailure(int error);
    // Gives the failure of the flush of standard output, 0 when none.
    [[nodiscard]] int showCursor();

    Screen& screen_;
    StandardStreams* output_;
    StreamGlyphs glyphs_;
    // Standard output, taking the bytes as they are.
    const bool bytesToOutput_;
    int width_;
    int height_;
    int row_ = 1;
    int column_ = 1;
    long scrolls_ = 0;
    // The standard-output mode's column: 1 after a line end, plus 1 for each byte.
    long outputColumn_ = 1;
};

}  // namespace wayp
