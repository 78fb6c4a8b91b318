#pragma once

#include <optional>
#include <string>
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
// line ends instead, while the screen keeps its own cursor for the echo of an entry. On a
// screen that may not be drawn at its size (a small window), the console is written to the
// screen as a stream, by the same rules as standard output; whether it is drawn is chosen at
// start, at every clear and whenever followWindow() is asked while a name is typed.
class ConsoleChannel final : public TextChannel {
  public:
    // `standardOutput` null: channel text goes to the screen; otherwise to that stream.
    ConsoleChannel(Screen& screen, StandardStreams* standardOutput,
                   StreamGlyphs glyphs = StreamGlyphs::Bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the console is drawn on the screen cell by cell now; otherwise it is a stream
    // (standard output, or the screen written in order).
    bool drawn() const { return drawn_; }
    // In a stream: whether the screen shows the stream itself (standard output is the
    // terminal, or there is no standard output mode), so that an entry echoed on the screen
    // already stands in it.
    bool streamOnScreen() const { return output_ == nullptr || !bytesToOutput_; }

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
        line_.clear();
    }
    // The standard-output mode's line end.
    static constexpr std::string_view LINE_END = "\r\n";
    // Takes the window's size as it is now (it may have changed since the start), and whether
    // it is drawn at that size, then blanks all H rows and homes the cursor.
    void clear();

    // What followWindow() found: whether anything changed that what is being typed must be
    // drawn again for, and whether the console was drawn before.
    struct WindowChange {
        bool changed = false;
        bool wasDrawn = false;
    };
    // Takes up a resize, or a continue after a stop, since the last look: the window's size,
    // and whether the console is drawn at it. From drawing to a stream, the stream begins at
    // the start of the current line's row, below the dialogue drawn before it; from a stream to
    // drawing, the screen starts blank.
    WindowChange followWindow();
    // Draws the current line (the text written since the last line end: a prompt and "? ")
    // again for the window as it is, the cursor after it: drawn, from the row where it starts,
    // every row below it blanked; in a stream, on a line of its own, on the screen only.
    void drawLineAgain();
    // In a stream shown on the screen (streamOnScreen()): bytes that the echo of an entry has
    // already put there; they count as written.
    void noteShown(std::string_view bytes);

    // The screen cursor: row 1..H-1, column 1..W+1, where W+1 means the line is full.
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    void setCursor(int row, int column);
    // Blanks row H, where only the line editor's legend is ever shown.
    void blankLastRow() { screen_.blankRows(height_, height_); }
    // Shows bytes on the screen at the cursor, wrapped and scrolled as channel text is, in
    // either mode; the line editor draws its entry with it. While the screen is not drawn they
    // go to it as a stream.
    void showOnScreen(std::string_view bytes);
    // Moves the screen cursor to the start of the next row, scrolling the window at its last
    // row, in either mode: the line end of the echo and of channel text on the screen (in a
    // stream, CR LF on the screen).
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
    // Starts or stops drawing where the screen's size now asks for it; a stream begins at the
    // start of `streamRow`. True when it changed.
    bool takeDrawingChoice(int streamRow);
    // The row where the current line began, as the window has scrolled since (below 1: off
    // the top).
    int lineStartRow() const { return lineRow_ - static_cast<int>(scrolls_ - lineScrolls_); }
    // Notes that a line begins where the cursor stands.
    void startLine();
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
    // The standard-output mode's column: 1 after a line end, plus 1 for each byte; a stream on
    // the screen counts it alike.
    long outputColumn_ = 1;
    bool drawn_;
    // The screen's count of window changes when it was last looked at.
    long seenChanges_;
    // The text of the current line and where it began; in a stream, whether the stream has
    // just begun at the start of a row, blank.
    std::string line_;
    int lineRow_ = 1;
    long lineScrolls_ = 0;
    bool streamFresh_ = false;
};

}  // namespace wayp
