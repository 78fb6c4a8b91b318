/*
 * Maps a decoded key to the one action it has on an entry being edited. Nothing here keeps state,
 * so the same key gives the same action whatever the entry holds or the insert mode is. The key
 * code is sorted first; a byte without Alt then goes through the control-code table, and a cursor
 * key through a helper that weighs Alt and Ctrl. The resulting action can in turn be asked whether
 * it ends insert mode.
 */
#include "keys/editing_keys.h"

namespace wayp {

namespace {

// Plain ASCII ranges, free of the locale: a byte above 0x7F counts as neither, so with Alt it
// gives Nothing rather than Bell.
bool isLetterOrDigit(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

EditAction actionForByte(unsigned char byte) {
    switch (byte) {
        // ctrl() keeps the low five bits: 'M' is 0x4D, and 0x4D & 0x1F is 0x0D, the byte Enter
        // sends.
        case ctrl('M'):
            return EditAction::Enter;
        case ctrl(']'):
            return EditAction::CursorLeft;
        case ctrl('\\'):
            return EditAction::CursorRight;
        case ctrl('K'):
            return EditAction::CursorHome;
        case ctrl('N'):
            return EditAction::CursorEnd;
        case ctrl('B'):
            return EditAction::WordLeft;
        case ctrl('F'):
            return EditAction::WordRight;
        case ctrl('E'):
            return EditAction::EraseToEnd;
        case ctrl('U'):
        case ESCAPE_BYTE:
            return EditAction::EraseAll;
        case ctrl('J'):
            return EditAction::LineFeed;
        case ctrl('C'):
            return EditAction::Break;
        case BACKSPACE_BYTE:
            return EditAction::Backspace;
        case ctrl('I'):
            return EditAction::Tab;
        case ctrl('R'):
            return EditAction::ToggleInsert;
        case ctrl('T'):
            return EditAction::ToggleLegend;
        case ctrl('G'):
        case ctrl('L'):
        case ctrl('^'):
        case ctrl('_'):
            return EditAction::Bell;
        // Control codes without a case of their own, such as 0x01, are typed like printable bytes.
        default:
            return EditAction::Type;
    }
}

// A cursor key: its plain action, what Ctrl makes of it, and Alt does nothing.
EditAction cursorKey(const Key& key, EditAction plain, EditAction withCtrl) {
    // Alt is tested before Ctrl, so Ctrl-Alt-Left gives Nothing, not WordLeft.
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
                // Needed ahead of the letter test, which 0x03 fails. The decoder joins ESC and a
                // byte close behind it into an Alt key, so Esc followed at once by Ctrl-C still
                // breaks.
                if (key.byte == ctrl('C')) {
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
        case KeyCode::WindowChanged:
            return EditAction::FollowWindow;
        case KeyCode::Unknown:
            return EditAction::Nothing;
        default:
            break;
    }
    // F1 to F12 reach this through the default above: F3 alone gives Nothing, Shift-F3 rings the
    // bell.
    if (isFunctionKey(key.code)) {
        return key.modifiers != 0 ? EditAction::Bell : EditAction::Nothing;
    }
    return EditAction::Nothing;
}

// ToggleInsert must stay out of the list: with insert mode switched off first, the toggle could
// only ever turn it on. An action added to the enum leaves the mode alone unless listed here.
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
