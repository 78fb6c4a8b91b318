#include "keys/editing_keys.h"

namespace wayp {

namespace {

bool isLetterOrDigit(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

EditAction actionForByte(unsigned char byte) {
    switch (byte) {
        case 0x0D:  // Ctrl-M
            return EditAction::Enter;
        case 0x1D:  // Ctrl-]
            return EditAction::CursorLeft;
        case 0x1C:  // Ctrl-Backslash
            return EditAction::CursorRight;
        case 0x0B:  // Ctrl-K
            return EditAction::CursorHome;
        case 0x0E:  // Ctrl-N
            return EditAction::CursorEnd;
        case 0x02:  // Ctrl-B
            return EditAction::WordLeft;
        case 0x06:  // Ctrl-F
            return EditAction::WordRight;
        case 0x05:  // Ctrl-E
            return EditAction::EraseToEnd;
        case 0x15:  // Ctrl-U
        case ESCAPE_BYTE:
            return EditAction::EraseAll;
        case 0x0A:  // Ctrl-J
            return EditAction::LineFeed;
        case 0x03:  // Ctrl-C
            return EditAction::Break;
        case BACKSPACE_BYTE:  // Ctrl-H
            return EditAction::Backspace;
        case 0x09:  // Ctrl-I
            return EditAction::Tab;
        case 0x12:  // Ctrl-R
            return EditAction::ToggleInsert;
        case 0x14:  // Ctrl-T
            return EditAction::ToggleLegend;
        case 0x07:  // Ctrl-G
        case 0x0C:  // Ctrl-L
        case 0x1E:  // Ctrl-^
        case 0x1F:  // Ctrl-_
            return EditAction::Bell;
        default:
            return EditAction::Type;
    }
}

// A cursor key: its plain action, what Ctrl makes of it, and Alt does nothing.
EditAction cursorKey(const Key& key, EditAction plain, EditAction withCtrl) {
    if (key.has(MODIFIER_ALT)) {
        return EditAction::Nothing;
    }
    return key.has(MODIFIER_CTRL) ? withCtrl : plain;
}

}  // namespace

EditAction editActionFor(const Key& key) {
    switch (key.code) {
        case KeyCode::Byte:
            if (key.has(MODIFIER_ALT)) {
                if (key.byte == 0x03) {
                    return EditAction::Break;
                }
                return isLetterOrDigit(key.byte) ? EditAction::Bell : EditAction::Nothing;
            }
            return actionForByte(key.byte);
        case KeyCode::Left:
            return cursorKey(key, EditAction::CursorLeft, EditAction::WordLeft);
        case KeyCode::Right:
            return cursorKey(key, EditAction::CursorRight, EditAction::WordRight);
        case KeyCode::Home:
            return cursorKey(key, EditAction::CursorHome, EditAction::Bell);
        case KeyCode::End:
            return cursorKey(key, EditAction::CursorEnd, EditAction::EraseToEnd);
        case KeyCode::Insert:
            return cursorKey(key, EditAction::ToggleInsert, EditAction::Nothing);
        case KeyCode::Delete:
            return cursorKey(key, EditAction::Delete, EditAction::Nothing);
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::PageUp:
        case KeyCode::PageDown:
        case KeyCode::ShiftTab:
            return EditAction::Bell;
        case KeyCode::Break:
            return EditAction::Break;
        case KeyCode::EndOfInput:
            return EditAction::EndOfInput;
        case KeyCode::Unknown:
            return EditAction::Nothing;
        default:
            break;
    }
    if (isFunctionKey(key.code)) {
        return key.modifiers != 0 ? EditAction::Bell : EditAction::Nothing;
    }
    return EditAction::Nothing;
}

bool switchesInsertOff(EditAction action) {
    switch (action) {
        case EditAction::Enter:
        case EditAction::CursorLeft:
        case EditAction::CursorRight:
        case EditAction::CursorHome:
        case EditAction::CursorEnd:
        case EditAction::WordLeft:
        case EditAction::WordRight:
        case EditAction::EraseToEnd:
        case EditAction::EraseAll:
        case EditAction::LineFeed:
            return true;
        default:
            return false;
    }
}

}  // namespace wayp
