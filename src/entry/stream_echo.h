#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace wayp {

// The echo of an entry on a screen written as a stream: drawn from where the terminal's cursor
// stood when the entry began, never at a row or column of the screen, so that it never covers
// the prompt or other text that reached the terminal some other way (through a pipe, say).
// Each change rewrites the entry from its first changed character and blanks what it no longer
// reaches; the cursor moves back to the mark of the entry's start and over the text again
// where the screen can mark it, with back-spaces elsewhere, and forward by writing the text
// again.
class StreamEcho {
  public:
    explicit StreamEcho(Screen& screen) : screen_(screen) {}

    // Forgets what was shown: the next show() starts where the terminal's cursor stands.
    void restart();
    // Brings what the screen shows to `entry`, the cursor before its character `cursor`.
    void show(std::string_view entry, std::size_t cursor);
    // Moves the cursor past everything shown (the entry and the blanks after it), so that a
    // line end goes below all of it.
    void finish();

  private:
    void moveTo(std::size_t position);
    // Writes the cells from the cursor up to `position`: the entry shown, then blanks.
    void writeTo(std::size_t position);
    // Where the screen can mark: rows free under the mark for `extent` cells from the start,
    // wherever in its row the entry began, so that drawing them never scrolls the mark away.
    void makeRoom(std::size_t extent);

    Screen& screen_;
    // The entry as shown, and how many cells from the start have been written (it and the
    // blanks after it).
    std::string shown_;
    std::size_t extent_ = 0;
    // The cursor, as a cell from the start.
    std::size_t at_ = 0;
    bool marked_ = false;
    int rowsFree_ = 0;
};

}  // namespace wayp
