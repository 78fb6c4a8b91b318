// The line editor and the console in windows of every size: drawn where the window holds a
// prompt's line and the longest entry, a stream where it does not, both as the console lays
// text out at that width; a window that changes while a name is typed; the echo of the
// standard-output mode, where standard output reaches the terminal through a pipe.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "channels/console_channel.h"
#include "entry/line_editor.h"
#include "failure/break_request.h"
#include "support/fake_screen.h"
#include "support/recording_streams.h"
#include "support/scripted_keys.h"

namespace wayp {
namespace {

using testing::FakeScreen;
using testing::RecordingStreams;

// The result file's prompt as the dialogue writes it, "? " included: 58 columns.
const std::string PROMPT_LINE =
    "Enter the result file name \xAE\xAE\xAE< default: wayp.rlt >\xAF\xAF\xAF  ? ";

const Key ENTER = Key::ofByte('\r');
const Key BACKSPACE = Key::ofByte(BACKSPACE_BYTE);
const Key LEFT = Key::named(KeyCode::Left);
const Key HOME = Key::named(KeyCode::Home);
const Key END = Key::named(KeyCode::End);
const Key INS = Key::named(KeyCode::Insert);
const Key CTRL_RIGHT = Key::named(KeyCode::Right, MODIFIER_CTRL);
const Key WINDOW_CHANGED = Key::named(KeyCode::WindowChanged);

using testing::script;
using testing::ScriptedKeys;

// The rows of a window `width` wide that show `text` written from column 1 of `firstRow`,
// wrapped at the edge: blanks elsewhere.
std::vector<std::string> laidOut(const std::string& text, int width, int rows, int firstRow = 1) {
    std::vector<std::string> shown(static_cast<std::size_t>(rows),
                                   std::string(static_cast<std::size_t>(width), ' '));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t row = static_cast<std::size_t>(firstRow - 1) + i / width;
        shown.at(row)[i % width] = text[i];
    }
    return shown;
}

std::vector<std::string> rowsOf(const FakeScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.rows(); ++row) {
        rows.push_back(screen.row(row));
    }
    return rows;
}

// Where the character `cell` cells from the start of `firstRow` stands: (row, column).
std::pair<int, int> cellAt(std::size_t cell, int width, int firstRow = 1) {
    return {firstRow + static_cast<int>(cell / width), static_cast<int>(cell % width) + 1};
}

// A name typed with edits that cross the rows of a narrow window: word moves, an insert, erasing
// at the end, and the cursor left inside it.
const std::vector<Key> EDITED_NAME =
    script({"Operations Research/HW 3/net.dat", HOME, CTRL_RIGHT, CTRL_RIGHT, INS, "X", END,
            BACKSPACE, BACKSPACE, BACKSPACE, BACKSPACE, ".rlt", LEFT, LEFT, LEFT, LEFT, LEFT});
const std::string EDITED_ENTRY = "Operations Research/XHW 3/net.rlt";
constexpr std::size_t EDITED_CURSOR = 28;

struct WindowCase {
    int columns;
    int rows;
};

class NarrowWindows : public ::testing::TestWithParam<WindowCase> {};

// Each width with the fewest rows that are drawn, and one row fewer, where the console is a
// stream on the terminal: either way the window shows the prompt's line and the entry wrapped
// at its width, and the cursor stands on its character.
TEST_P(NarrowWindows, ShowThePromptAndTheEntryAsTheConsoleLaysThemOut) {
    const WindowCase& size = GetParam();
    const bool drawn = (314 + size.columns - 1) / size.columns <= size.rows - 1;
    FakeScreen screen(size.columns, size.rows);
    screen.setDrawing(FakeScreen::Drawing::WhereTheEntryFits);
    screen.setMarks(true);
    ConsoleChannel console(screen, nullptr);
    console.clear();
    EXPECT_EQ(console.drawn(), drawn);
    console.writeTemplateText(PROMPT_LINE);
    console.present();

    ScriptedKeys keys;
    keys.keys = EDITED_NAME;
    keys.keys.push_back(ENTER);
    std::vector<std::string> beforeEnter;
    std::pair<int, int> cursor;
    keys.beforeEachKey = [&] {
        const std::size_t next = keys.next;
        if (next + 1 == keys.keys.size()) {
            beforeEnter = rowsOf(screen);
            cursor = drawn ? std::pair{screen.cursorRow(), screen.cursorColumn()}
                           : std::pair{screen.streamRow(), screen.streamColumn()};
        }
    };
    LineEditor editor(console, keys, true);
    EXPECT_EQ(editor.editLine(), EDITED_ENTRY);

    EXPECT_EQ(beforeEnter, laidOut(PROMPT_LINE + EDITED_ENTRY, size.columns, size.rows));
    EXPECT_EQ(cursor, cellAt(PROMPT_LINE.size() + EDITED_CURSOR, size.columns));
    // The console cursor follows the entry, as console text would.
    console.endLine();
    console.writeTemplateText("Redo");
    const std::size_t rowsOfLine = (PROMPT_LINE.size() + EDITED_ENTRY.size() - 1) / size.columns;
    EXPECT_EQ(screen.row(static_cast<int>(rowsOfLine) + 2).substr(0, 4), "Redo");
    EXPECT_EQ(screen.startsOfDrawing() + screen.stopsOfDrawing(), 0);
}

// Esc erases the whole entry, over every row it took; a break leaves the cursor where the next
// console byte goes, after the entry, for "*Break*".
TEST_P(NarrowWindows, EscAndABreakAsTheConsoleLaysThemOut) {
    const WindowCase& size = GetParam();
    FakeScreen screen(size.columns, size.rows);
    screen.setDrawing(FakeScreen::Drawing::WhereTheEntryFits);
    screen.setMarks(true);
    ConsoleChannel console(screen, nullptr);
    console.clear();
    console.writeTemplateText(PROMPT_LINE);
    console.present();
    ScriptedKeys keys;
    keys.keys = EDITED_NAME;
    keys.keys.push_back(Key::ofByte(ESCAPE_BYTE));
    for (const Key& key : script({"net.dat", HOME, Key::ofByte(ctrl('C'))})) {
        keys.keys.push_back(key);
    }
    std::vector<std::string> afterEsc;
    keys.beforeEachKey = [&] {
        const std::size_t next = keys.next;
        if (next == EDITED_NAME.size() + 1) {
            afterEsc = rowsOf(screen);
        }
    };
    LineEditor editor(console, keys, true);
    EXPECT_THROW(editor.editLine(), BreakRequest);
    EXPECT_EQ(afterEsc, laidOut(PROMPT_LINE, size.columns, size.rows));
    EXPECT_EQ(rowsOf(screen), laidOut(PROMPT_LINE + "net.dat", size.columns, size.rows));
    const std::pair<int, int> next = cellAt(PROMPT_LINE.size() + 7, size.columns);
    if (console.drawn()) {
        EXPECT_EQ(std::pair(console.cursorRow(), console.cursorColumn()), next);
    } else {
        EXPECT_EQ(std::pair(screen.streamRow(), screen.streamColumn()), next);
    }
}

std::vector<WindowCase> windowCases() {
    std::vector<WindowCase> cases;
    for (const int columns : {20, 32, 40, 57, 58, 59, 60, 70, 79, 80, 120}) {
        const int fewest = (314 + columns - 1) / columns + 1;
        cases.push_back({columns, fewest});
        cases.push_back({columns, fewest - 1});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowWindows, ::testing::ValuesIn(windowCases()),
                         [](const auto& test) {
                             return std::to_string(test.param.columns) + "x" +
                                    std::to_string(test.param.rows);
                         });

// The window changes size while a name is typed: each time the prompt's line and the whole
// entry are drawn again at once for it, the cursor on its character, and every character typed
// is kept. From 80 to 70 columns; to 40; to 40 x 8, too few rows to draw, where the console goes
// on as a stream from the prompt's row; and back to 80 x 25, drawn on a blank screen.
TEST(LineEditorWindowChanges, DrawThePromptsLineAndTheWholeEntryAgainForTheNewSize) {
    FakeScreen screen(80, 25);
    screen.setDrawing(FakeScreen::Drawing::WhereTheEntryFits);
    screen.setMarks(true);
    ConsoleChannel console(screen, nullptr);
    console.clear();
    console.writeTemplateText("Data? wayp.dat");
    console.endLine();
    console.writeTemplateText(PROMPT_LINE);
    console.present();

    const std::string entry = "Operations Research/HW 3/net.dat";
    struct Change {
        std::size_t keysTyped;
        int columns;
        int rows;
    };
    const std::vector<Change> changes = {{12, 70, 25}, {20, 40, 25}, {24, 40, 8}, {28, 80, 25}};
    ScriptedKeys keys;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        for (const Change& change : changes) {
            if (change.keysTyped == i) {
                keys.keys.push_back(WINDOW_CHANGED);
            }
        }
        keys.keys.push_back(Key::ofByte(static_cast<unsigned char>(entry[i])));
    }
    keys.keys.push_back(HOME);
    keys.keys.push_back(ENTER);

    struct Seen {
        std::vector<std::string> rows;
        std::pair<int, int> cursor;
    };
    std::vector<Seen> seen;
    std::size_t next = 0;
    keys.beforeEachKey = [&] {
        const std::size_t at = keys.next;
        if (at < keys.keys.size() && keys.keys[at] == WINDOW_CHANGED) {
            screen.resize(changes[next].columns, changes[next].rows);
            ++next;
        } else if (at > 0 && keys.keys[at - 1] == WINDOW_CHANGED) {
            seen.push_back(
                {rowsOf(screen), console.drawn()
                                     ? std::pair{screen.cursorRow(), screen.cursorColumn()}
                                     : std::pair{screen.streamRow(), screen.streamColumn()}});
        }
    };
    LineEditor editor(console, keys, true);
    EXPECT_EQ(editor.editLine(), entry);
    ASSERT_EQ(seen.size(), changes.size());

    // 70 columns: the first line kept where it stands (cut at the new edge), the prompt's line
    // and the 12 characters wrapped at 70: "? Operations R" is the end of the row.
    std::vector<std::string> want = laidOut(PROMPT_LINE + entry.substr(0, 12), 70, 25, 2);
    want[0] = laidOut("Data? wayp.dat", 70, 1)[0];
    EXPECT_EQ(seen[0].rows, want);
    // The row is full: the cursor shows on its last column until the next character.
    EXPECT_EQ(seen[0].cursor, std::pair(2, 70));
    EXPECT_EQ(seen[0].rows[1].substr(56), "? Operations R");

    want = laidOut(PROMPT_LINE + entry.substr(0, 20), 40, 25, 2);
    want[0] = laidOut("Data? wayp.dat", 40, 1)[0];
    EXPECT_EQ(seen[1].rows, want);
    EXPECT_EQ(seen[1].cursor, cellAt(PROMPT_LINE.size() + 20, 40, 2));

    // Too few rows: a stream that begins at the start of the prompt's row.
    want = laidOut(PROMPT_LINE + entry.substr(0, 24), 40, 8, 2);
    want[0] = laidOut("Data? wayp.dat", 40, 1)[0];
    EXPECT_EQ(seen[2].rows, want);
    EXPECT_EQ(seen[2].cursor, cellAt(PROMPT_LINE.size() + 24, 40, 2));
    EXPECT_EQ(screen.stopsOfDrawing(), 1);

    // Drawn again: the earlier line is lost, the prompt's line starts the blank screen.
    EXPECT_EQ(seen[3].rows, laidOut(PROMPT_LINE + entry.substr(0, 28), 80, 25));
    EXPECT_EQ(seen[3].cursor, cellAt(PROMPT_LINE.size() + 28, 80));
    EXPECT_EQ(screen.startsOfDrawing(), 1);
    EXPECT_TRUE(console.drawn());
    EXPECT_EQ(console.width(), 80);
}

// A stream that stays a stream when its window changes: the echo is left whole, and the prompt's
// line and the entry come again on a line of their own, from where the terminal now has them.
TEST(LineEditorWindowChanges, InAStreamTheLineComesAgainBelowTheOldOne) {
    FakeScreen screen(30, 6);
    screen.setDrawing(FakeScreen::Drawing::Never);
    screen.setMarks(true);
    ConsoleChannel console(screen, nullptr);
    console.writeTemplateText("Name? ");
    console.present();
    ScriptedKeys keys;
    keys.keys = script({"abcdef", HOME, WINDOW_CHANGED, "X", ENTER});
    std::vector<std::string> afterChange;
    keys.beforeEachKey = [&] {
        const std::size_t at = keys.next;
        if (keys.keys[at] == WINDOW_CHANGED) {
            screen.noteContinued();
        } else if (at > 0 && keys.keys[at - 1] == WINDOW_CHANGED) {
            afterChange = rowsOf(screen);
        }
    };
    LineEditor editor(console, keys, true);
    EXPECT_EQ(editor.editLine(), "Xbcdef");
    std::vector<std::string> want = laidOut("Name? abcdef", 30, 6);
    want[1] = laidOut("Name? abcdef", 30, 1)[0];
    EXPECT_EQ(afterChange, want);
    EXPECT_EQ(screen.trimmedRow(2), "Name? Xbcdef");
    EXPECT_EQ(screen.streamRow(), 2);
    EXPECT_EQ(screen.streamColumn(), 13);
}

// On a terminal that cannot be addressed the echo moves back with back-spaces: a typed
// character is shown as typed, Backspace is back-space, blank, back-space.
TEST(LineEditorStream, WithoutMarksTheEchoMovesBackWithBackSpaces) {
    FakeScreen screen(80, 25);
    screen.setDrawing(FakeScreen::Drawing::Never);
    ConsoleChannel console(screen, nullptr);
    ScriptedKeys keys;
    keys.keys = script({"ab", BACKSPACE, "c", LEFT, "x", ENTER});
    LineEditor editor(console, keys, true);
    EXPECT_EQ(editor.editLine(), "ax");
    EXPECT_EQ(screen.streamBytes(), "ab\b \bc\bx");
    EXPECT_EQ(screen.trimmedRow(1), "ax");
}

// Standard output through a pipe to the terminal (`wayp | tee log`): the prompt arrives there
// through the pipe, the echo is drawn from where it left the cursor, never at a row of its own.
// Standard output is played to the screen as the pipe would, at each flush.
class TeeToScreen : public RecordingStreams {
  public:
    explicit TeeToScreen(FakeScreen& screen) : screen_(screen) {}
    int flushOutput() override {
        const int error = RecordingStreams::flushOutput();
        for (std::size_t i = played_; i < flushed().size(); ++i) {
            if (flushed()[i] == '\r') {
                continue;
            }
            if (flushed()[i] == '\n') {
                screen_.streamLineEnd();
            } else {
                screen_.streamText(flushed().substr(i, 1));
            }
        }
        played_ = flushed().size();
        return error;
    }

  private:
    FakeScreen& screen_;
    std::size_t played_ = 0;
};

// The prompt on the screen's last row and a name long enough to wrap there, edited across the
// wrap: the echo stays behind the prompt as the screen scrolls; Enter hands it to standard
// output, whose copy stands where the echo was, and the next prompt follows on the next row.
TEST(LineEditorStream, ThroughAPipeTheEchoFollowsThePromptWhereverItStands) {
    FakeScreen screen(40, 6);
    screen.setMarks(true);
    for (int row = 1; row < 6; ++row) {
        screen.streamText("shell output");
        screen.streamLineEnd();
    }
    TeeToScreen tee(screen);
    ConsoleChannel console(screen, &tee);
    console.writeTemplateText("Name? ");
    console.present();
    ScriptedKeys keys;
    const std::string name = "Operations Research/HW 3/net.dat";
    keys.keys = script({name.c_str(), HOME, INS, "X", END, LEFT, BACKSPACE, ENTER});
    std::vector<std::string> beforeEnter;
    std::pair<int, int> cursor;
    keys.beforeEachKey = [&] {
        const std::size_t at = keys.next;
        if (at + 1 == keys.keys.size()) {
            beforeEnter = rowsOf(screen);
            cursor = {screen.streamRow(), screen.streamColumn()};
        }
    };
    LineEditor editor(console, keys, true);
    const std::string entry = "XOperations Research/HW 3/net.dt";
    EXPECT_EQ(editor.editLine(), entry);
    // The prompt's row and the one the entry wraps to stand at the bottom, the shell's text above.
    const std::vector<std::string> line = laidOut("Name? " + entry, 40, 2);
    EXPECT_EQ(beforeEnter[4], line[0]);
    EXPECT_EQ(beforeEnter[5], line[1]);
    EXPECT_EQ(beforeEnter[3], laidOut("shell output", 40, 1)[0]);
    EXPECT_EQ(cursor, cellAt(6 + entry.size() - 1, 40, 5));
    console.endLine();
    console.writeTemplateText("Next? ");
    console.present();
    EXPECT_EQ(tee.flushed(), "Name? " + entry + "\r\nNext? ");
    EXPECT_EQ(screen.row(5), line[0]);
    EXPECT_EQ(screen.trimmedRow(6), "Next?");
}

TEST(LineEditorStream, ThroughAPipeABreakFollowsTheTypedText) {
    FakeScreen screen(80, 25);
    screen.setMarks(true);
    TeeToScreen tee(screen);
    ConsoleChannel console(screen, &tee);
    console.writeTemplateText("Name? ");
    console.present();
    ScriptedKeys keys;
    keys.keys = script({"hw1.dat", HOME, Key::ofByte(ctrl('C'))});
    LineEditor editor(console, keys, true);
    EXPECT_THROW(editor.editLine(), BreakRequest);
    console.settleForReport();
    tee.writeOutput("*Break*");
    tee.flushOutput();
    EXPECT_EQ(screen.trimmedRow(1), "Name? hw1.dat*Break*");
    EXPECT_EQ(screen.trimmedRow(2), "");
}

}  // namespace
}  // namespace wayp
