#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "channels/console_channel.h"
#include "entry/stream_echo.h"
#include "keys/editing_keys.h"
#include "keys/key_source.h"

namespace wayp {

// The longest entry; a change that would make it longer is refused with the bell.
inline constexpr std::size_t MAX_ENTRY_LENGTH = 255;
// Tab types blanks up to the next multiple of this, counted from the start of the entry.
inline constexpr std::size_t TAB_STOP = 8;

// Edits one typed line in place on the console, from where the console cursor stands, with
// the PC editing keys. Every entry starts empty, in overwrite mode. Where the console is not
// drawn, the entry is echoed on the screen as a stream instead (StreamEcho). When the window
// changes while a name is typed, the prompt's line and the whole entry are drawn again for it.
class LineEditor {
  public:
    // `echoOnScreen` false: nothing is drawn while the entry is edited (standard input and
    // output both redirected).
    LineEditor(ConsoleChannel& console, KeySource& keys, bool echoOnScreen);

    // Returns the entry when Enter is pressed, with the console cursor right after its last
    // character. In the standard-output mode the entry is also written there once, and its
    // echo on a screen of its own is taken away again, standard output showing the entry
    // there where it goes through a pipe to the terminal. Ctrl-C and Break throw
    // BreakRequest; input that ends first raises "Input past end of file".
    std::string editLine();

    // The entry being edited, as it stands between two keys.
    const std::string& entry() const { return entry_; }
    std::size_t cursor() const { return cursor_; }
    bool insertMode() const { return insertMode_; }
    bool legendShown() const { return legendShown_; }

  private:
    struct Place {
        int row;
        int column;
    };

    // Carries out one key's action; true when it ends the entry.
    bool act(EditAction action, const Key& key);
    void type(const Key& key);
    void cursorRight();
    void wordLeft();
    void wordRight();
    void backspace();
    // The first position from `position` on (or back from it) whose character is not of the
    // class given: word characters, or the others.
    std::size_t skipBack(std::size_t position, bool wordCharacters) const;
    std::size_t skipOn(std::size_t position, bool wordCharacters) const;
    // Puts bytes at the cursor, over the entry or into it; refused whole, with the bell, when
    // the entry would grow past MAX_ENTRY_LENGTH.
    void put(std::string_view bytes);
    void erase(std::size_t first, std::size_t count);
    void setInsertMode(bool on);
    void toggleLegend();
    void hideLegend();
    void bell();
    [[noreturn]] void endWithout(bool breakRequest);
    // The entry's layout begins where the console cursor stands.
    void startLayout();
    void followWindow();
    // Enter in a stream: the entry stands in it, or goes to standard output.
    void endInStream();

    // Draws entry positions first..end-1 that changed, blanks where the entry no longer reaches.
    void redraw(std::size_t first, std::size_t end);
    void showCursor();
    void moveToEnd();
    int startRow() const;
    std::size_t firstVisible() const;
    Place cellOf(std::size_t position) const;
    Place placeFor(std::size_t position) const;

    ConsoleChannel& console_;
    KeySource& keys_;
    bool echo_;
    std::string entry_;
    std::size_t cursor_ = 0;
    bool insertMode_ = false;
    bool legendShown_ = false;
    // Where the entry began, and the window's scroll count then.
    int startRow_ = 1;
    int startColumn_ = 1;
    long startScrolls_ = 0;
    StreamEcho stream_;
};

}  // namespace wayp
