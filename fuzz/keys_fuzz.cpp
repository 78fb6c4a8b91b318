// Typed keys through the whole keyboard dialogue: terminal bytes into the key decoder, the keys
// into the line editor, the entries into the keyboard mode of the field reader, all on a fake
// screen. The same bytes are also typed as a redirected standard input, and on screens of
// several sizes, with the console text on the screen or on standard output.
//
// Properties, checked between any two keys: the entry never exceeds MAX_ENTRY_LENGTH and the
// cursor stays within it; every screen operation stays inside the screen; with echo the screen
// shows the entry where it began and nothing after it (drawn, or echoed as a stream from a mark;
// an echo that moves back with back-spaces only while it stays on its first row); drawn, the
// bottom row is blank unless the legend is shown. After a timeout nothing is left pending in the
// decoder. On standard output the dialogue is exactly the prompts, the entries and "Redo from
// start". A dialogue ends only by a break request or the end of the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "channels/console_channel.h"
#include "entry/entry_reader.h"
#include "entry/line_editor.h"
#include "failure/break_request.h"
#include "failure/run_error.h"
#include "fields/entry_field.h"
#include "fuzz_check.h"
#include "keys/key.h"
#include "keys/key_decoder.h"
#include "keys/key_source.h"
#include "platform/screen.h"
#include "platform/stream_key_source.h"
#include "support/fake_screen.h"
#include "support/recording_streams.h"

namespace {

using wayp::Key;
using wayp::KeyCode;
using wayp::testing::FakeScreen;

// The data file prompt, so that entries begin where they do in a run.
constexpr std::string_view PROMPT =
    "Enter the data   file name \xAE\xAE\xAE< default: wayp.dat >\xAF\xAF\xAF  ";

// A fake screen that refuses, by aborting, every operation outside its cells, not only writes.
class CheckedScreen final : public FakeScreen {
  public:
    CheckedScreen(int columns, int rows) : FakeScreen(columns, rows) {}

    void writeText(int row, int column, std::string_view bytes) override {
        FUZZ_EXPECT(row >= 1 && row <= rows() && column >= 1 &&
                    column - 1 + static_cast<long>(bytes.size()) <= columns());
        FakeScreen::writeText(row, column, bytes);
    }
    void scrollUp(int top, int bottom) override {
        FUZZ_EXPECT(top >= 1 && top <= bottom && bottom <= rows());
        FakeScreen::scrollUp(top, bottom);
    }
    void blankRows(int top, int bottom) override {
        FUZZ_EXPECT(top >= 1 && top <= bottom && bottom <= rows());
        FakeScreen::blankRows(top, bottom);
    }
    void moveCursor(int row, int column) override {
        FUZZ_EXPECT(row >= 1 && row <= rows() && column >= 1 && column <= columns());
        FakeScreen::moveCursor(row, column);
    }
};

// When a terminal's bytes come with a pause long enough to end a pending sequence.
enum class Pauses {
    None,       // all at once: only the end of the input ends a pending sequence
    EveryByte,  // typed slowly: a pause before every byte
    Scattered,  // a pause before some bytes, chosen by their position
};

// Terminal bytes through the key decoder, with pauses where the policy puts them.
class DecodedKeys : public wayp::KeySource {
  public:
    DecodedKeys(std::string_view bytes, Pauses pauses, unsigned char eraseByte,
                bool decodeSequences)
        : bytes_(bytes), pauses_(pauses), decoder_(eraseByte, decodeSequences) {}

    Key readKey() override {
        for (;;) {
            if (std::optional<Key> key = decoder_.take()) {
                return *key;
            }
            if (decoder_.pending() && (position_ == bytes_.size() || pauseBefore(position_))) {
                decoder_.timeout();
                FUZZ_EXPECT(!decoder_.pending());
                continue;
            }
            if (position_ == bytes_.size()) {
                return Key::named(KeyCode::EndOfInput);
            }
            decoder_.feed(static_cast<unsigned char>(bytes_[position_++]));
        }
    }
    void discardTypeahead() override { decoder_.reset(); }

  private:
    bool pauseBefore(std::size_t position) const {
        switch (pauses_) {
            case Pauses::None:
                return false;
            case Pauses::EveryByte:
                return true;
            case Pauses::Scattered:
                return (position * 0x9E3779B1u >> 7) % 5 == 0;
        }
        return false;
    }

    std::string_view bytes_;
    Pauses pauses_;
    wayp::KeyDecoder decoder_;
    std::size_t position_ = 0;
};

// Passes keys on and calls `check` before each one, when the last key has had its effect.
template <typename Check>
class CheckedKeys : public wayp::KeySource {
  public:
    CheckedKeys(wayp::KeySource& keys, Check check) : keys_(keys), check_(std::move(check)) {}

    Key readKey() override {
        check_();
        return keys_.readKey();
    }
    void discardTypeahead() override { keys_.discardTypeahead(); }

  private:
    wayp::KeySource& keys_;
    Check check_;
};

struct Dialogue {
    int columns;
    int rows;
    // Console text on standard output rather than the screen.
    bool standardOutputMode;
    // Keys drawn on the screen while they are edited.
    bool echo;
    // In the standard-output mode, the screen can mark the start of the echo and come back to
    // it (a terminal that can be addressed); otherwise the echo moves back with back-spaces.
    bool marks = false;
};

// Where the entry being edited began, to find its characters on the screen.
struct EntryStart {
    int row;
    int column;
    long scrolls;
};

// Where the entry stands now: the width it wraps at, the row it began on as the screen has
// scrolled since, the last row it may reach, and the cell of its first character in that row.
struct EntryPlace {
    long width;
    long firstRow;
    long lastRow;
    long startCell;
};

bool isBlank(char c) {
    return c == ' ';
}

// The screen shows the entry from where it began, wrapped at the edge and moved up by the
// window's scrolling, with blanks after it as far as the entry has reached while edited (and
// one more). Only the window's rows are looked at, in place: nothing is built for each key.
void expectEntryShown(const FakeScreen& screen, const EntryPlace& place, std::string_view entry,
                      std::size_t reached) {
    const long width = place.width;
    const long lastRow = place.lastRow;
    const long firstRow = place.firstRow;
    const long startCell = place.startCell;
    const long shown = static_cast<long>(std::max(reached, entry.size()) + 1);
    const long length = static_cast<long>(entry.size());
    // Entry position p stands in cell startCell + p, counted from the first cell of
    // `firstRow`; positions scrolled off the top or below the window are passed over at once.
    long position = std::max(0L, (1 - firstRow) * width - startCell);
    const long end = std::min(shown, (lastRow - firstRow + 1) * width - startCell);
    while (position < end) {
        const long cell = startCell + position;
        const long row = firstRow + cell / width;
        const long column = cell % width;
        const long count = std::min(width - column, end - position);
        const char* cells = screen.cells(static_cast<int>(row)).data() + column;
        const long typed = std::clamp(length - position, 0L, count);
        const auto typedCount = static_cast<std::size_t>(typed);
        FUZZ_EXPECT(std::equal(cells, cells + typedCount, entry.data() + position));
        FUZZ_EXPECT(std::all_of(cells + typedCount, cells + count, isBlank));
        position += count;
    }
}

void runDialogue(const Dialogue& dialogue, wayp::KeySource& keys) {
    CheckedScreen screen(dialogue.columns, dialogue.rows);
    screen.setMarks(dialogue.marks);
    wayp::testing::RecordingStreams output;
    wayp::ConsoleChannel console(screen, dialogue.standardOutputMode ? &output : nullptr);
    std::string transcript;
    // Room for the prompts and entries of most inputs at once.
    transcript.reserve(4 * 1024);

    const wayp::LineEditor* editor = nullptr;
    EntryStart start{};
    std::size_t reached = 0;
    CheckedKeys checked(keys, [&] {
        FUZZ_EXPECT(editor != nullptr);
        FUZZ_EXPECT(editor->entry().size() <= wayp::MAX_ENTRY_LENGTH);
        FUZZ_EXPECT(editor->cursor() <= editor->entry().size());
        // Drawn, the bottom row is outside the text window; a stream has the whole screen.
        if (!editor->legendShown() && console.drawn()) {
            FUZZ_EXPECT(screen.rowBlank(screen.rows()));
        }
        if (dialogue.echo) {
            reached = std::max(reached, editor->entry().size());
            if (console.drawn()) {
                expectEntryShown(
                    screen,
                    {console.width(), start.row - (console.scrollCount() - start.scrolls),
                     console.height() - 1, start.column - 1},
                    editor->entry(), reached);
            } else {
                // A stream scrolls the whole screen; its echo begins where the stream stood.
                const EntryPlace place{screen.columns(),
                                       start.row - (screen.streamScrolls() - start.scrolls),
                                       screen.rows(), start.column - 1};
                const bool onItsFirstRow =
                    place.startCell + static_cast<long>(reached) + 1 <= place.width;
                if (dialogue.marks || onItsFirstRow) {
                    expectEntryShown(screen, place, editor->entry(), reached);
                }
            }
        } else {
            FUZZ_EXPECT(screen.blank());
        }
    });
    const wayp::LineEditing editLine = [&] {
        wayp::LineEditor lineEditor(console, checked, dialogue.echo);
        editor = &lineEditor;
        start = console.drawn()
                    ? EntryStart{console.cursorRow(), console.cursorColumn(), console.scrollCount()}
                    : EntryStart{screen.streamRow(), screen.streamColumn(), screen.streamScrolls()};
        reached = 0;
        transcript += PROMPT;
        transcript += "? ";
        std::string entry = lineEditor.editLine();
        editor = nullptr;
        // Standard output reaches the terminal too, so the entry's line ends there before the
        // next prompt; without marks the fake screen would otherwise start the next echo over
        // what this one left past its first row, where back-spaces cannot be trusted.
        if (dialogue.standardOutputMode && !dialogue.marks && dialogue.echo) {
            screen.streamLineEnd();
        }
        FUZZ_EXPECT(entry.size() <= wayp::MAX_ENTRY_LENGTH);
        transcript += entry;
        transcript += "\r\n";
        if (!wayp::takeEntryField(entry)) {
            transcript += "\r\nRedo from start\r\n";
        }
        return entry;
    };

    // The dialogue asks again and again; only a break request or the end of the input ends it,
    // and anything else thrown is a finding.
    try {
        for (;;) {
            const std::string name = wayp::readEntry(console, editLine, PROMPT);
            FUZZ_EXPECT(name.size() <= wayp::MAX_ENTRY_LENGTH);
        }
    } catch (const wayp::BreakRequest&) {
    } catch (const wayp::RunError& error) {
        FUZZ_EXPECT(error.code() == static_cast<int>(wayp::FailureCode::InputPastEndOfFile));
    }
    // At 80 columns the prompt and "? " fit on one line, so the fit rule adds no line end.
    if (dialogue.standardOutputMode && dialogue.columns >= 80) {
        FUZZ_EXPECT(output.written() == transcript);
    }
}

void typeOnTerminal(std::string_view bytes, const Dialogue& dialogue, Pauses pauses,
                    unsigned char eraseByte, bool decodeSequences = true) {
    DecodedKeys keys(bytes, pauses, eraseByte, decodeSequences);
    runDialogue(dialogue, keys);
}

void typeAsStandardInput(std::string_view bytes, const Dialogue& dialogue) {
    wayp::testing::RecordingStreams input{std::string(bytes)};
    wayp::StreamKeySource keys(input);
    runDialogue(dialogue, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    typeOnTerminal(bytes, {80, 25, false, true}, Pauses::None, 0x7F);
    typeOnTerminal(bytes, {13, 4, false, true}, Pauses::EveryByte, 0x08);
    // The smallest terminal there is: one column, and a text window of one row.
    typeOnTerminal(bytes, {1, 2, false, true}, Pauses::Scattered, 0x7F);
    // Standard output through a pipe to the terminal, which shows the echo from a mark.
    typeOnTerminal(bytes, {80, 25, true, true, true}, Pauses::Scattered, 0x7F);
    // A terminal that cannot be addressed shows console text as a stream and moves back with
    // back-spaces; one that sends no sequences has every byte as a key.
    typeOnTerminal(bytes, {80, 25, true, true}, Pauses::None, 0x7F);
    typeOnTerminal(bytes, {80, 25, true, true}, Pauses::None, 0x7F, false);
    typeAsStandardInput(bytes, {20, 3, false, true});
    typeAsStandardInput(bytes, {80, 25, true, false});
    return 0;
}
