#include "entry/line_editor.h"

#include <algorithm>

#include "failure/break_request.h"
#include "failure/run_error.h"

namespace wayp {

namespace {

// Word moves stop at letters and digits; everything else lies between words.
bool isWordCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The legend of the function keys: their numbers in even slots across the bottom row. The
// keys carry no text, so the numbers are all it shows.
std::string legendText(int width) {
    const std::size_t slot = static_cast<std::size_t>(std::max(3, width / 12));
    std::string text(12 * slot, ' ');
    for (std::size_t number = 1; number <= 12; ++number) {
        char* label = text.data() + (number - 1) * slot;
        if (number >= 10) {
            *label++ = '1';
        }
        *label = static_cast<char>('0' + number % 10);
    }
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(width, 0))));
    return text;
}

}  // namespace

LineEditor::LineEditor(ConsoleChannel& console, KeySource& keys, bool echoOnScreen)
    : console_(console), keys_(keys), echo_(echoOnScreen), stream_(console.screen()) {}

std::string LineEditor::editLine() {
    entry_.clear();
    // Room for the longest entry at once, so that typing never reallocates it.
    entry_.reserve(MAX_ENTRY_LENGTH);
    cursor_ = 0;
    insertMode_ = false;
    legendShown_ = false;
    startLayout();
    if (echo_) {
        console_.screen().setCursorShape(CursorShape::Underline);
        console_.present();
    }
    for (;;) {
        const Key key = keys_.readKey();
        const EditAction action = editActionFor(key);
        if (switchesInsertOff(action)) {
            setInsertMode(false);
        }
        if (act(action, key)) {
            break;
        }
        if (echo_) {
            showCursor();
        }
    }
    hideLegend();
    if (!console_.drawn()) {
        endInStream();
    } else if (echo_) {
        moveToEnd();
    }
    return entry_;
}

void LineEditor::endInStream() {
    if (echo_ && console_.streamOnScreen()) {
        // The echo is the entry written: it stands in the stream, the cursor after it.
        moveToEnd();
        console_.noteShown(entry_);
        return;
    }
    if (echo_) {
        // The screen's echo goes before standard output gets the entry: where that reaches the
        // terminal through a pipe, it shows the entry right there.
        stream_.show({}, 0);
        console_.present();
    }
    // The prompt went to standard output, so the entry goes there too, once, whole.
    console_.writeTemplateText(entry_);
}

void LineEditor::startLayout() {
    startRow_ = console_.cursorRow();
    startColumn_ = console_.cursorColumn();
    startScrolls_ = console_.scrollCount();
    stream_.restart();
}

void LineEditor::followWindow() {
    const ConsoleChannel::WindowChange change = console_.followWindow();
    if (!echo_ || !change.changed) {
        return;
    }
    if (!change.wasDrawn) {
        // The old echo is left whole, so that the prompt's line comes again below it.
        stream_.finish();
    }
    console_.drawLineAgain();
    startLayout();
    if (!console_.drawn()) {
        legendShown_ = false;
        return;
    }
    redraw(0, entry_.size());
    if (legendShown_) {
        legendShown_ = false;
        toggleLegend();
    }
}

bool LineEditor::act(EditAction action, const Key& key) {
    switch (action) {
        case EditAction::Type:
            type(key);
            break;
        case EditAction::Enter:
            return true;
        case EditAction::CursorLeft:
            cursor_ -= cursor_ > 0 ? 1 : 0;
            break;
        case EditAction::CursorRight:
            cursorRight();
            break;
        case EditAction::CursorHome:
            cursor_ = 0;
            break;
        case EditAction::CursorEnd:
            cursor_ = entry_.size();
            break;
        case EditAction::WordLeft:
            wordLeft();
            break;
        case EditAction::WordRight:
            wordRight();
            break;
        case EditAction::EraseToEnd:
            erase(cursor_, entry_.size() - cursor_);
            break;
        case EditAction::EraseAll:
            cursor_ = 0;
            erase(0, entry_.size());
            break;
        case EditAction::Backspace:
            backspace();
            break;
        case EditAction::Delete:
            erase(cursor_, cursor_ < entry_.size() ? 1 : 0);
            break;
        case EditAction::Tab:
            put(std::string(TAB_STOP - cursor_ % TAB_STOP, ' '));
            break;
        case EditAction::ToggleInsert:
            setInsertMode(!insertMode_);
            break;
        case EditAction::ToggleLegend:
            toggleLegend();
            break;
        case EditAction::Bell:
            bell();
            break;
        case EditAction::Break:
            endWithout(true);
        case EditAction::EndOfInput:
            endWithout(false);
        case EditAction::FollowWindow:
            followWindow();
            break;
        case EditAction::LineFeed:
        case EditAction::Nothing:
            break;
    }
    return false;
}

void LineEditor::type(const Key& key) {
    const char c = static_cast<char>(key.byte);
    const std::size_t before = cursor_;
    put(std::string_view(&c, 1));
    if (key.unshowable && cursor_ != before) {
        // Entered all the same, so that a name holding it is refused, never changed; a refused
        // put has rung the bell already.
        bell();
    }
}

void LineEditor::cursorRight() {
    // At the end of the entry Right types a blank.
    if (cursor_ < entry_.size()) {
        ++cursor_;
    } else {
        put(" ");
    }
}

std::size_t LineEditor::skipBack(std::size_t position, bool wordCharacters) const {
    while (position > 0 && isWordCharacter(entry_[position - 1]) == wordCharacters) {
        --position;
    }
    return position;
}

std::size_t LineEditor::skipOn(std::size_t position, bool wordCharacters) const {
    while (position < entry_.size() && isWordCharacter(entry_[position]) == wordCharacters) {
        ++position;
    }
    return position;
}

void LineEditor::wordLeft() {
    // To the start of the word before the cursor, over the gap before it.
    cursor_ = skipBack(skipBack(cursor_, false), true);
}

void LineEditor::wordRight() {
    // To the start of the next word, over the rest of this one and the gap after it.
    cursor_ = skipOn(skipOn(cursor_, true), false);
}

void LineEditor::backspace() {
    // At the start of the entry Backspace takes the character under the cursor.
    if (cursor_ > 0) {
        --cursor_;
        erase(cursor_, 1);
    } else if (!entry_.empty()) {
        erase(0, 1);
    }
}

void LineEditor::put(std::string_view bytes) {
    const std::size_t oldLength = entry_.size();
    const std::size_t newLength =
        insertMode_ ? oldLength + bytes.size() : std::max(oldLength, cursor_ + bytes.size());
    if (newLength > MAX_ENTRY_LENGTH) {
        bell();
        return;
    }
    const std::size_t first = cursor_;
    if (insertMode_) {
        entry_.insert(cursor_, bytes);
    } else {
        entry_.replace(cursor_, std::min(bytes.size(), oldLength - cursor_), bytes);
    }
    cursor_ += bytes.size();
    // Over the entry only the bytes put change; put into it, everything after them moves on.
    redraw(first, insertMode_ ? entry_.size() : cursor_);
}

void LineEditor::erase(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    const std::size_t oldLength = entry_.size();
    entry_.erase(first, count);
    redraw(first, oldLength);
}

void LineEditor::setInsertMode(bool on) {
    if (insertMode_ == on) {
        return;
    }
    insertMode_ = on;
    if (echo_) {
        console_.screen().setCursorShape(on ? CursorShape::Block : CursorShape::Underline);
    }
}

void LineEditor::toggleLegend() {
    // The legend stands on the bottom row, outside the text window, so scrolling leaves it.
    const int bottom = console_.height();
    if (!echo_ || bottom < 2 || !console_.drawn()) {
        return;
    }
    if (legendShown_) {
        hideLegend();
        return;
    }
    console_.screen().writeText(bottom, 1, legendText(console_.width()));
    legendShown_ = true;
}

void LineEditor::hideLegend() {
    if (legendShown_) {
        console_.blankLastRow();
        legendShown_ = false;
    }
}

void LineEditor::bell() {
    console_.screen().bell();
    if (!echo_) {
        console_.screen().flush();
    }
}

void LineEditor::endWithout(bool breakRequest) {
    // The typed text stays on the screen with the cursor after it, where "*Break*" or the
    // failure report follows.
    hideLegend();
    if (echo_) {
        moveToEnd();
    }
    if (breakRequest) {
        if (echo_ && console_.drawn() && console_.cursorColumn() == console_.width() + 1) {
            // The line is full: "*Break*" starts the next row, as any console text would.
            console_.advanceLine();
            console_.present();
        }
        keys_.discardTypeahead();
        throw BreakRequest{};
    }
    throw RunError(FailureCode::InputPastEndOfFile);
}

void LineEditor::redraw(std::size_t first, std::size_t end) {
    // A stream shows the entry as it stands after each key (showCursor).
    if (!echo_ || !console_.drawn()) {
        return;
    }
    // Positions the entry no longer reaches get blanks; positions that have scrolled off the
    // top of the window are not drawn.
    first = std::max(first, firstVisible());
    if (first >= end) {
        return;
    }
    const Place place = placeFor(first);
    console_.setCursor(place.row, place.column);
    const std::size_t drawn = std::min(end, entry_.size());
    if (first < drawn) {
        console_.showOnScreen(std::string_view(entry_).substr(first, drawn - first));
    }
    // Blanks after the entry, from a row of them: nothing is built for each key.
    static constexpr std::string_view BLANKS =
        "                                                                                ";
    for (std::size_t blanks = end - std::max(first, drawn); blanks > 0;) {
        const std::size_t count = std::min(blanks, BLANKS.size());
        console_.showOnScreen(BLANKS.substr(0, count));
        blanks -= count;
    }
}

void LineEditor::showCursor() {
    if (!console_.drawn()) {
        stream_.show(entry_, cursor_);
        console_.present();
        return;
    }
    // On a character the cursor stands on its cell; after the last one it stands where the
    // next byte would go.
    const Place place = cursor_ < entry_.size() ? cellOf(cursor_) : placeFor(cursor_);
    console_.setCursor(place.row, place.column);
    console_.present();
}

void LineEditor::moveToEnd() {
    if (!console_.drawn()) {
        stream_.show(entry_, entry_.size());
        console_.present();
        return;
    }
    const Place place = placeFor(entry_.size());
    console_.setCursor(place.row, place.column);
    console_.present();
}

int LineEditor::startRow() const {
    return startRow_ - static_cast<int>(console_.scrollCount() - startScrolls_);
}

std::size_t LineEditor::firstVisible() const {
    const int row = startRow();
    if (row >= 1) {
        return 0;
    }
    const long offset = static_cast<long>(1 - row) * console_.width();
    return static_cast<std::size_t>(std::max(0L, offset - (startColumn_ - 1)));
}

LineEditor::Place LineEditor::cellOf(std::size_t position) const {
    const long width = console_.width();
    const long offset = startColumn_ - 1 + static_cast<long>(position);
    return {startRow() + static_cast<int>(offset / width), static_cast<int>(offset % width) + 1};
}

LineEditor::Place LineEditor::placeFor(std::size_t position) const {
    // The place from which the byte at `position` is written: at a row boundary that is
    // column W+1 of the row above, so that the console wraps (and scrolls) only when a byte
    // is really written there, exactly as console text does.
    const Place cell = cellOf(position);
    const bool rowBoundary = cell.column == 1 && startColumn_ - 1 + static_cast<long>(position) > 0;
    if (rowBoundary && cell.row - 1 >= 1) {
        return {cell.row - 1, console_.width() + 1};
    }
    return cell;
}

}  // namespace wayp
