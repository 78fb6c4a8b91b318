#include "entry/stream_echo.h"

#include <algorithm>

namespace wayp {

void StreamEcho::restart() {
    shown_.clear();
    extent_ = 0;
    at_ = 0;
    marked_ = false;
    rowsFree_ = 0;
}

void StreamEcho::show(std::string_view entry, std::size_t cursor) {
    const std::size_t common = static_cast<std::size_t>(
        std::mismatch(shown_.begin(), shown_.end(), entry.begin(), entry.end()).first -
        shown_.begin());
    const bool changed = common < shown_.size() || common < entry.size();
    if (!changed && cursor == at_) {
        return;
    }
    makeRoom(std::max(extent_, entry.size()));
    if (changed) {
        // The characters before `common` stand as they are; the old ones past the new end
        // become blanks.
        moveTo(common);
        const std::size_t oldLength = shown_.size();
        shown_.assign(entry);
        screen_.streamText(entry.substr(common));
        at_ = entry.size();
        if (oldLength > at_) {
            screen_.streamText(std::string(oldLength - at_, ' '));
            at_ = oldLength;
        }
        extent_ = std::max(extent_, at_);
    }
    moveTo(cursor);
}

void StreamEcho::finish() {
    writeTo(extent_);
}

void StreamEcho::moveTo(std::size_t position) {
    if (position >= at_) {
        writeTo(position);
        return;
    }
    if (screen_.streamMarks()) {
        // Back to the start and over the text again: right wherever the terminal wrapped it.
        screen_.streamToMark();
        at_ = 0;
        writeTo(position);
        return;
    }
    screen_.streamBack(at_ - position);
    at_ = position;
}

void StreamEcho::writeTo(std::size_t position) {
    if (position <= at_) {
        return;
    }
    const std::size_t textEnd = std::min(position, shown_.size());
    if (at_ < textEnd) {
        screen_.streamText(std::string_view(shown_).substr(at_, textEnd - at_));
        at_ = textEnd;
    }
    if (at_ < position) {
        screen_.streamText(std::string(position - at_, ' '));
        at_ = position;
    }
}

void StreamEcho::makeRoom(std::size_t extent) {
    if (!screen_.streamMarks()) {
        return;
    }
    // The last of `extent` cells lies this many rows below the start when the entry begins
    // in the last column; the screen's own rows bound it.
    const long width = std::max(screen_.columns(), 1);
    const long below = extent == 0 ? 0 : (width + static_cast<long>(extent) - 2) / width;
    const int rows =
        static_cast<int>(std::min(below, static_cast<long>(std::max(screen_.rows() - 1, 0))));
    if (marked_ && rows <= rowsFree_) {
        return;
    }
    // Made from the start itself, so that the lines fed and climbed again land on it.
    if (marked_) {
        screen_.streamToMark();
        at_ = 0;
    }
    screen_.streamMark(rows);
    marked_ = true;
    rowsFree_ = std::max(rows, rowsFree_);
}

}  // namespace wayp
