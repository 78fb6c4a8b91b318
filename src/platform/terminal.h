#pragma once

#include <string_view>

namespace wayp {

// The size of the text screen in cells.
struct TerminalSize {
    int columns = 80;
    int rows = 25;
};

// What the program knows of a terminal besides its descriptor.
struct TerminalFacts {
    TerminalSize size;
    // The user's locale has the UTF-8 codeset, so glyphs can be sent as themselves.
    bool utf8 = false;
    // The terminal understands cursor placement and the other control sequences.
    bool addressable = false;
};

// The terminal's size as found now: 80 x 25 when it reports none. A terminal of one row is
// taken as two, since the text window needs a row above the last.
TerminalSize windowSizeOf(int fd);
// Whether a window of `size` is drawn cell by cell: its text window (all rows but the last)
// holds a prompt's line and the longest entry with the cursor after it, wrapped at the width, so
// that an entry never scrolls off the top while it is edited. That line is DRAWN_ENTRY_CELLS
// cells from the start of a row: the 58 columns of a prompt and "? ", 255 characters and the
// cursor.
inline constexpr int DRAWN_ENTRY_CELLS = 58 + 255 + 1;
bool fitsLongestEntry(TerminalSize size);
// Whether a codeset name (as nl_langinfo gives it) is UTF-8.
bool isUtf8Codeset(std::string_view codeset);
// Whether a TERM value names a terminal that can be addressed: set, not empty, not "dumb".
bool isAddressableTerm(const char* term);

// The controlling terminal, where the screen is drawn and keys are typed. While it lives it
// keeps the restore record (terminal_restore.h) of its descriptor, and on going away it leaves
// the terminal as it was found.
class Terminal {
  public:
    // Finds the controlling terminal: standard output when it is a terminal (which the caller
    // has already asked of it, so it is not asked again), otherwise /dev/tty when it opens,
    // otherwise none. When one is found, its size is read once, here, and the user's locale
    // is set (LC_CTYPE only) for its codeset.
    explicit Terminal(bool outputIsTerminal);
    // A terminal over `fd` (-1 for none) with the facts given; the descriptor stays the caller's.
    Terminal(int fd, const TerminalFacts& facts);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool present() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int columns() const { return facts_.size.columns; }
    int rows() const { return facts_.size.rows; }
    bool utf8() const { return facts_.utf8; }
    bool addressable() const { return present() && facts_.addressable; }
    // The byte the terminal sends for Backspace (its erase character), 0x7F when it has none.
    unsigned char eraseByte() const { return eraseByte_; }

    // Called once the screen has been set up on this terminal, so that every way of ending
    // also resets the screen.
    void noteScreenSetUp();

  private:
    void take(int fd, const TerminalFacts& facts, bool ownsFd);

    int fd_ = -1;
    bool ownsFd_ = false;
    TerminalFacts facts_;
    unsigned char eraseByte_ = 0x7F;
};

}  // namespace wayp
