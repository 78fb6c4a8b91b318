#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "files/file_slot.h"
#include "numbers/numeric_template.h"
#include "report/both_channels.h"

namespace wayp {

// One row of the report for the result file and the console, its calls held until the rows
// close, when each channel takes the row's bytes in one piece: for a disk file and a console on
// standard output whose held output has room for them all, with no plain item past the width, the
// same bytes as the calls one by one, and no write of the console's among them. The only write the
// calls could make is the file's buffer's write-out, which fails or not at the same byte either
// way; the console takes its bytes up to the call in which the file writes out before the file
// takes its own, and the rest after, so that a failed write-out finds the console holding what
// the calls one by one would have given it. A row that cannot be held so (too long, a plain item
// the console would move, or the console without the room) says so, and nothing has reached
// either channel: the caller writes it again call by call.
class HeldLine {
  public:
    // Room for a row of the report: its label and the costs of a full stage, with room to spare;
    // the file writes out in a row at most once.
    static constexpr std::size_t CAPACITY = 192;
    // The line end both channels take after a row: a disk file's, which is the console's too.
    static constexpr std::string_view LINE_END = DISK_FILE_LINE_END;
    // A row's bytes and its line end.
    using Bytes = std::array<char, CAPACITY + LINE_END.size()>;

    // `bytes`: where the row is held (apart, so that the line's counts can stay in registers).
    // `fileRoom`: how many bytes the file's buffer takes before it is written out.
    HeldLine(Bytes& bytes, std::size_t fileRoom) : bytes_(bytes.data()), writeOutPast_(fileRoom) {}
    HeldLine(const HeldLine&) = delete;
    HeldLine& operator=(const HeldLine&) = delete;

    void writeTemplateText(Lead lead, std::string_view text) { hold(lead, text, false); }
    // The template filled with `values`, filled in place where the values fit.
    template <class... Values>
    void writeTemplate(Lead lead, const NumericTemplate& tmpl, Values... values) {
        const std::size_t count = tmpl.picture().size();
        if (size_ + count <= CAPACITY && fillFittingInto(bytes_ + size_, tmpl, values...))
            [[likely]] {
            noteWriteOut(lead, size_, count);
            size_ += count;
            return;
        }
        writeUnfittingTemplate(lead, tmpl, values...);
    }
    void writeItem(Lead lead, std::string_view text) { hold(lead, text, !text.empty()); }
    // The row's last call: each channel's empty plain item and line end, the lead's first.
    void closeRows(Lead lead) {
        noteWriteOut(lead, size_, LINE_END.size());
        if (size_ <= CAPACITY) {
            std::copy_n(LINE_END.data(), LINE_END.size(), bytes_ + size_);
        }
    }

    // What the row holds, for sendHeldLine.
    struct Held {
        // The row's bytes, then its line end.
        std::string_view line;
        std::string_view lineAndEnd;
        // Where the last plain item that is not empty ends, 0 when there is none: the items
        // the fit rule might move on the console.
        std::size_t plainEnd;
        // How many of the row's bytes (its line end counted) the console takes before the file
        // writes out.
        std::size_t consoleFirst;
        bool complete;
    };
    Held held() const {
        return {{bytes_, size_},
                {bytes_, size_ + LINE_END.size()},
                plainEnd_,
                consoleFirst_,
                size_ <= CAPACITY};
    }

  private:
    static_assert(CAPACITY + LINE_END.size() <= FILE_BUFFER_SIZE);
    // A value too wide for its field, or a row past the capacity: out of the way of the rows'
    // code, which it would spread over more of the processor's cache.
    template <class... Values>
    [[gnu::cold, gnu::noinline]] void writeUnfittingTemplate(Lead lead, const NumericTemplate& tmpl,
                                                             Values... values) {
        writeTemplateText(lead, fillTemplateWith(tmpl, values...));
    }
    // No write-out of the file in the row: the console takes all its bytes first.
    static constexpr std::size_t NO_WRITE_OUT = CAPACITY + LINE_END.size() + 1;
    // A row that outgrew the capacity is this long: every later call outgrows it too.
    static constexpr std::size_t OUTGROWN = CAPACITY + 1;

    void hold(Lead lead, std::string_view text, bool plain) {
        if (size_ + text.size() > CAPACITY) [[unlikely]] {
            size_ = OUTGROWN;
            return;
        }
        noteWriteOut(lead, size_, text.size());
        std::copy_n(text.data(), text.size(), bytes_ + size_);
        size_ += text.size();
        if (plain) {
            plainEnd_ = size_;
        }
    }
    // A call of `count` bytes from `start` in the row: when the file writes out in it (the first
    // to reach past the file's room), the console has the bytes up to its start if the file
    // leads, up to its end if the console does.
    void noteWriteOut(Lead lead, std::size_t start, std::size_t count) {
        if (start + count > writeOutPast_) [[unlikely]] {
            consoleFirst_ = lead == Lead::ResultFile ? start : start + count;
            writeOutPast_ = NO_WRITE_OUT;
        }
    }

    char* bytes_;
    // The file writes out in the call that reaches past this; NO_WRITE_OUT once it has.
    std::size_t writeOutPast_;
    std::size_t size_ = 0;
    std::size_t plainEnd_ = 0;
    std::size_t consoleFirst_ = NO_WRITE_OUT;
};

// Sends a held row to both channels; false, with nothing sent, where it cannot be held.
template <class File, class Console>
bool sendHeldLine(File& file, Console& console, const HeldLine::Held& held) {
    static_assert(Console::LINE_END == HeldLine::LINE_END);
    if (!held.complete || !console.holdsLineWithoutWrite(held.line.size(), held.plainEnd)) {
        return false;
    }
    if (held.consoleFirst > held.line.size()) {
        // The file writes out in its line end, after the console's, or not at all.
        console.writeHeldLine(held.lineAndEnd);
        file.writeHeldLine(held.lineAndEnd);
        return true;
    }
    console.writeHeldBytes(held.lineAndEnd.substr(0, held.consoleFirst));
    file.writeHeldLine(held.lineAndEnd);
    console.writeHeldLine(held.lineAndEnd.substr(held.consoleFirst));
    return true;
}

}  // namespace wayp
