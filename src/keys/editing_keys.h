#pragma once

#include "keys/key.h"

namespace wayp {

// What a key does to an entry being edited.
enum class EditAction {
    Type,  // the key's byte is put at the cursor
    Enter,
    CursorLeft,
    CursorRight,  // at the end of the entry a blank is typed instead
    CursorHome,
    CursorEnd,
    WordLeft,
    WordRight,
    EraseToEnd,
    EraseAll,
    LineFeed,  // does nothing but switch insert mode off
    Break,
    Backspace,
    Delete,
    Tab,
    ToggleInsert,
    ToggleLegend,
    Bell,
    Nothing,
    EndOfInput,
    FollowWindow,  // the entry is drawn again for the window as it now is
};

// The editing key table: each PC key and its control-character equivalent. Shift does not
// change a cursor key, as on the PC; Alt with a letter or digit rings the bell, Alt with any
// other key the table does not name does nothing, and Alt with Ctrl-C is still the break.
EditAction editActionFor(const Key& key);

// Whether the action switches insert mode off before it acts.
bool switchesInsertOff(EditAction action);

}  // namespace wayp
