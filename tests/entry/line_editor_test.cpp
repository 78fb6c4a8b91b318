/*
 * Runs LineEditor on scripted keys or stream bytes against a fake screen and checks the entry, the
 * cursor, the bell and what is drawn. Rig ties the parts together: its key source calls back
 * before each key is read, and the callback records a Snapshot, so snapshot i holds the state
 * after i keys. A table covers the effect of single keys on short entries. The tests after it
 * cover wrapping, scrolling, partial redraws, the legend, breaks and standard streams, and the
 * last one compares screen and entry under random keys.
 */
#include "entry/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "failure/break_request.h"
#include "failure/run_error.h"
#include "platform/stream_key_source.h"
#include "support/failure_of.h"
#include "support/fake_screen.h"
#include "support/recording_streams.h"
#include "support/scripted_keys.h"

namespace wayp {
namespace {

using testing::failureOf;
using testing::FakeScreen;
using testing::RecordingStreams;

constexpr std::uint8_t SHIFT = MODIFIER_SHIFT;
constexpr std::uint8_t ALT = MODIFIER_ALT;
constexpr std::uint8_t CTRL = MODIFIER_CTRL;

Key named(KeyCode code, std::uint8_t held = 0) {
    return Key::named(code, held);
}
// Keeps the low five bits, which gives the control code of a letter and of the signs next to the
// letters: 'C' is 0x43 and becomes 0x03, ']' is 0x5D and becomes 0x1D.
Key ctrl(char letter) {
    return Key::ofByte(static_cast<unsigned char>(letter & 0x1F));
}

const Key ENTER = Key::ofByte('\r');
const Key ESC = Key::ofByte(0x1B);
const Key BACKSPACE = Key::ofByte(BACKSPACE_BYTE);
const Key TAB = Key::ofByte('\t');
const Key LEFT = named(KeyCode::Left);
const Key RIGHT = named(KeyCode::Right);
const Key HOME = named(KeyCode::Home);
const Key END = named(KeyCode::End);
const Key INS = named(KeyCode::Insert);
const Key DEL = named(KeyCode::Delete);
const Key CTRL_LEFT = named(KeyCode::Left, CTRL);
const Key CTRL_RIGHT = named(KeyCode::Right, CTRL);

using testing::script;
using testing::ScriptedKeys;

// What the editor and the screen show when a key is about to be read.
struct Snapshot {
    std::string entry;
    // An offset into the entry counted from 0, while the screen row and column below count from 1.
    // An entry that starts in column 1 therefore has offset 3 in column 4.
    std::size_t cursor;
    bool insertMode;
    bool legendShown;
    int screenRow;
    int screenColumn;
    CursorShape shape;
    // A running total for the screen, not the writes caused by one key. Two snapshots with equal
    // totals prove that nothing was drawn between them.
    int screenWrites;
};

// An editor on a fake screen, its keys scripted, its state recorded before every key.
class Rig {
  public:
    explicit Rig(int columns = 80, int rows = 25, bool standardOutput = false, bool echo = true)
        : screen(columns, rows),
          console(screen, standardOutput ? &streams : nullptr),
          editor(console, keys, echo) {
        // The callback holds this, so a copied or moved Rig would go on recording into the old
        // object. A test that puts its own function here gets no snapshots and must not call
        // beforeLastKey().
        keys.beforeEachKey = [this] {
            snapshots.push_back({editor.entry(), editor.cursor(), editor.insertMode(),
                                 editor.legendShown(), screen.cursorRow(), screen.cursorColumn(),
                                 screen.shape(), screen.writes()});
        };
    }

    // Rewinds the script and drops the old snapshots, so one Rig can read several entries in turn.
    // The screen, the console cursor and the bell count carry over from one run to the next.
    std::string run(std::vector<Key> keyScript) {
        keys.keys = std::move(keyScript);
        keys.next = 0;
        snapshots.clear();
        return editor.editLine();
    }
    // The state after the keys, just before the Enter that ends them.
    std::string runThenEnter(std::vector<Key> keyScript) {
        keyScript.push_back(ENTER);
        return run(std::move(keyScript));
    }
    // Needs at least one recorded snapshot, since back() on an empty vector is undefined. After
    // runThenEnter() this is the state that the scripted keys left, before Enter had any effect.
    const Snapshot& beforeLastKey() const { return snapshots.back(); }

    // Members are built in the order of declaration. The console takes the screen and perhaps the
    // address of the streams, and the editor takes the console and the keys, so each of them has
    // to stand before its user.
    FakeScreen screen;
    RecordingStreams streams;
    ConsoleChannel console;
    ScriptedKeys keys;
    LineEditor editor;
    std::vector<Snapshot> snapshots;
};

// FakeScreen::row() gives a row with its trailing blanks, so the expected text needs them too. A
// comparison at full width also catches characters left over from an erased entry. A text longer
// than the width would be cut.
std::string padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

struct EditCase {
    const char* name;
    std::vector<Key> keys;
    std::string entry;
    std::size_t cursor;
    bool insertMode;
    // The number of rings over the whole run. It stays 0 in the rows of the table that leave it
    // out.
    int bells = 0;
};

// Built from a count and a character, because a string made from the literal "\0" would end at
// once and be empty.
const std::string NUL_BYTE(1, '\0');

// Offsets are easiest to check on "ab, cd  ef", where the words start at 0, 4 and 8 and the end is
// 10: Ctrl-Left goes 10, 8, 4, 0 and Ctrl-Right goes 0, 4, 8, 10. A tab at offset 3 gives five
// blanks to reach 8, and at 8 it gives eight to reach 16. In overwrite mode the five blanks
// replace "defgh" in "abcdefghij", which leaves "abc", the blanks and "ij". Literals such as
// "\xe9" "cd" are split because c and d are hex digits and would join the escape.
const EditCase EDIT_CASES[] = {
    // Typing, overwrite and insert.
    {"Types", script({"abc"}), "abc", 3, false},
    {"OverwritesAfterHome", script({"abc", HOME, "x"}), "xbc", 1, false},
    {"InsertsAfterIns", script({"abc", HOME, INS, "x"}), "xabc", 1, true},
    {"CtrlRTogglesInsert", script({"abc", HOME, ctrl('R'), "x"}), "xabc", 1, true},
    {"InsTwiceIsOverwrite", script({"abc", HOME, INS, INS, "x"}), "xbc", 1, false},
    {"OverwriteExtendsAtTheEnd", script({"ab", LEFT, "xyz"}), "axyz", 4, false},
    {"ControlCharactersWithoutRoleAreTyped",
     script({"\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a", Key::ofByte(0)}),
     "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a" + NUL_BYTE, 12, false},
    {"HighBytesAreTyped", script({"\xe9\xff\x7f"}), "\xe9\xff\x7f", 3, false},
    // Cursor keys; each switches insert mode off.
    {"Left", script({"abc", INS, LEFT}), "abc", 2, false},
    {"CtrlRightBracketIsLeft", script({"abc", INS, ctrl(']')}), "abc", 2, false},
    {"LeftAtTheStartDoesNothing", script({LEFT, ctrl(']')}), "", 0, false},
    {"ShiftLeftIsLeft", script({"abc", named(KeyCode::Left, SHIFT)}), "abc", 2, false},
    {"AltLeftDoesNothing", script({"abc", INS, named(KeyCode::Left, ALT)}), "abc", 3, true},
    {"Right", script({"abc", HOME, INS, RIGHT}), "abc", 1, false},
    {"CtrlBackslashIsRight", script({"abc", HOME, ctrl('\\')}), "abc", 1, false},
    {"RightAtTheEndTypesABlank", script({"ab", RIGHT}), "ab ", 3, false},
    {"RightAtTheEndInInsertMode", script({"ab", INS, RIGHT}), "ab ", 3, false},
    {"Home", script({"abc", INS, HOME}), "abc", 0, false},
    {"CtrlKIsHome", script({"abc", ctrl('K')}), "abc", 0, false},
    {"End", script({"abc", HOME, INS, END}), "abc", 3, false},
    {"CtrlNIsEnd", script({"abc", HOME, ctrl('N')}), "abc", 3, false},
    // Word moves over ASCII letters and digits.
    {"CtrlLeftToTheWordBefore", script({"ab, cd  ef", INS, CTRL_LEFT}), "ab, cd  ef", 8, false},
    {"CtrlLeftTwice", script({"ab, cd  ef", CTRL_LEFT, CTRL_LEFT}), "ab, cd  ef", 4, false},
    {"CtrlLeftToTheStart", script({"ab, cd  ef", CTRL_LEFT, CTRL_LEFT, CTRL_LEFT}), "ab, cd  ef", 0,
     false},
    {"CtrlBIsCtrlLeft", script({"ab, cd  ef", ctrl('B'), ctrl('B')}), "ab, cd  ef", 4, false},
    {"CtrlLeftInsideAWord", script({"abc def", LEFT, LEFT, CTRL_LEFT}), "abc def", 4, false},
    {"CtrlShiftLeftIsCtrlLeft", script({"ab cd", named(KeyCode::Left, CTRL | SHIFT)}), "ab cd", 3,
     false},
    {"CtrlRightToTheNextWord", script({"ab, cd  ef", HOME, INS, CTRL_RIGHT}), "ab, cd  ef", 4,
     false},
    {"CtrlRightTwice", script({"ab, cd  ef", HOME, CTRL_RIGHT, CTRL_RIGHT}), "ab, cd  ef", 8,
     false},
    {"CtrlRightToTheEnd", script({"ab, cd  ef", HOME, CTRL_RIGHT, CTRL_RIGHT, CTRL_RIGHT}),
     "ab, cd  ef", 10, false},
    {"CtrlFIsCtrlRight", script({"ab, cd", HOME, ctrl('F')}), "ab, cd", 4, false},
    {"CtrlRightFromASeparator", script({"ab, cd", HOME, RIGHT, RIGHT, CTRL_RIGHT}), "ab, cd", 4,
     false},
    {"NonAsciiLettersSeparateWords",
     script({"ab\xe9"
             "cd",
             CTRL_LEFT}),
     "ab\xe9"
     "cd",
     3, false},
    {"DigitsAreWordCharacters", script({"a1 2b", HOME, CTRL_RIGHT}), "a1 2b", 3, false},
    // Erasing.
    {"CtrlEndErasesToTheEnd",
     script({"abcdef", HOME, RIGHT, RIGHT, INS, named(KeyCode::End, CTRL)}), "ab", 2, false},
    {"CtrlEIsCtrlEnd", script({"abcdef", HOME, RIGHT, ctrl('E')}), "a", 1, false},
    {"CtrlEAtTheEndDoesNothing", script({"abc", ctrl('E')}), "abc", 3, false},
    {"EscErasesAll", script({"abc", LEFT, INS, ESC}), "", 0, false},
    {"CtrlUErasesAll", script({"abc", ctrl('U')}), "", 0, false},
    {"CtrlJDoesNothingButInsertOff", script({"ab", INS, ctrl('J')}), "ab", 2, false},
    {"Backspace", script({"abc", BACKSPACE}), "ab", 2, false},
    {"BackspaceInside", script({"abc", LEFT, BACKSPACE}), "ac", 1, false},
    {"BackspaceAtTheStartDeletesUnderTheCursor", script({"abc", HOME, BACKSPACE}), "bc", 0, false},
    {"BackspaceOnAnEmptyEntry", script({BACKSPACE}), "", 0, false},
    {"BackspaceKeepsInsertMode", script({INS, "ab", BACKSPACE}), "a", 1, true},
    {"Del", script({"abc", HOME, DEL}), "bc", 0, false},
    {"DelAtTheEndDoesNothing", script({"abc", DEL}), "abc", 3, false},
    {"DelKeepsInsertMode", script({"abc", HOME, INS, DEL}), "bc", 0, true},
    {"ShiftDelIsDel", script({"abc", HOME, named(KeyCode::Delete, SHIFT)}), "bc", 0, false},
    // Tab to the next multiple of eight, at least one blank.
    {"TabOnAnEmptyEntry", script({TAB}), "        ", 8, false},
    {"TabAfterThree", script({"abc", TAB}), "abc     ", 8, false},
    {"TabAtAStop", script({"abcdefgh", TAB}), "abcdefgh        ", 16, false},
    {"TabOverwritesInside", script({"abcdefghij", HOME, RIGHT, RIGHT, RIGHT, TAB}), "abc     ij", 8,
     false},
    {"TabInserts", script({"abcd", HOME, INS, TAB}), "        abcd", 8, true},
    // Keys that only ring the bell; insert mode stays.
    {"Up", script({"ab", INS, named(KeyCode::Up)}), "ab", 2, true, 1},
    {"Down", script({"ab", INS, named(KeyCode::Down)}), "ab", 2, true, 1},
    {"CtrlUp", script({"ab", INS, named(KeyCode::Up, CTRL)}), "ab", 2, true, 1},
    {"PageUp", script({"ab", INS, named(KeyCode::PageUp)}), "ab", 2, true, 1},
    {"PageDown", script({"ab", INS, named(KeyCode::PageDown)}), "ab", 2, true, 1},
    {"CtrlHome", script({"ab", INS, named(KeyCode::Home, CTRL)}), "ab", 2, true, 1},
    {"CtrlPageUp", script({"ab", INS, named(KeyCode::PageUp, CTRL)}), "ab", 2, true, 1},
    {"CtrlPageDown", script({"ab", INS, named(KeyCode::PageDown, CTRL)}), "ab", 2, true, 1},
    {"ShiftTab", script({"ab", INS, named(KeyCode::ShiftTab, SHIFT)}), "ab", 2, true, 1},
    {"AltLetter", script({"ab", INS, Key::ofByte('a', ALT), Key::ofByte('Z', ALT)}), "ab", 2, true,
     2},
    {"AltDigit", script({"ab", INS, Key::ofByte('5', ALT)}), "ab", 2, true, 1},
    {"ShiftF1", script({"ab", INS, named(KeyCode::F1, SHIFT)}), "ab", 2, true, 1},
    {"CtrlF5", script({"ab", INS, named(KeyCode::F5, CTRL)}), "ab", 2, true, 1},
    {"AltF12", script({"ab", INS, named(KeyCode::F12, ALT)}), "ab", 2, true, 1},
    {"CtrlG", script({"ab", INS, ctrl('G')}), "ab", 2, true, 1},
    {"CtrlL", script({"ab", INS, ctrl('L')}), "ab", 2, true, 1},
    {"CtrlCaret", script({"ab", INS, Key::ofByte(0x1E)}), "ab", 2, true, 1},
    {"CtrlUnderscore", script({"ab", INS, Key::ofByte(0x1F)}), "ab", 2, true, 1},
    // Keys that do nothing at all.
    {"F1", script({"ab", INS, named(KeyCode::F1)}), "ab", 2, true},
    {"F12", script({"ab", INS, named(KeyCode::F12)}), "ab", 2, true},
    {"UnknownSequence", script({"ab", INS, named(KeyCode::Unknown)}), "ab", 2, true},
    {"AltPunctuation", script({"ab", INS, Key::ofByte('[', ALT)}), "ab", 2, true},
    {"AltBackspace", script({"ab", INS, Key::ofByte(BACKSPACE_BYTE, ALT)}), "ab", 2, true},
    {"CtrlIns", script({"ab", INS, named(KeyCode::Insert, CTRL)}), "ab", 2, true},
    {"AltHome", script({"ab", INS, named(KeyCode::Home, ALT)}), "ab", 2, true},
    {"CtrlTKeepsTheEntry", script({"ab", INS, ctrl('T')}), "ab", 2, true},
    // A character the entry cannot hold as itself is entered as its stand-in, with the bell.
    {"Unshowable", script({"ab", Key{KeyCode::Byte, 0xFE, 0, true}, "c"}),
     "ab\xFE"
     "c",
     4, false, 1},
};

class LineEditorKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, EditsTheEntry) {
    const EditCase& c = GetParam();
    Rig rig;
    const std::string result = rig.runThenEnter(c.keys);
    // Cursor, mode and shape are taken from before Enter, because ending the entry moves the
    // cursor. The returned string and the screen row are checked afterwards, which also shows that
    // Enter itself changes neither the text nor its drawing.
    const Snapshot& state = rig.beforeLastKey();
    EXPECT_EQ(state.entry, c.entry);
    EXPECT_EQ(state.cursor, c.cursor);
    EXPECT_EQ(state.insertMode, c.insertMode);
    EXPECT_EQ(rig.screen.bells(), c.bells);
    EXPECT_EQ(result, c.entry);
    // The screen shows the entry and nothing of what was erased, the cursor on its place.
    EXPECT_EQ(rig.screen.row(1), padded(c.entry, 80));
    EXPECT_EQ(state.screenRow, 1);
    // Holds because the entry starts in column 1 and each entry in the table is shorter than the
    // 80 columns, so none of them wraps.
    EXPECT_EQ(state.screenColumn, static_cast<int>(c.cursor) + 1);
    EXPECT_EQ(state.shape, c.insertMode ? CursorShape::Block : CursorShape::Underline);
}

// The case name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a new row in the table needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Table, LineEditorKeys, ::testing::ValuesIn(EDIT_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LineEditor, RefusesEveryChangePastTheLongestEntryWithTheBell) {
    Rig rig;
    const std::string full(MAX_ENTRY_LENGTH, 'a');
    // Four keys are refused and ring once each: the first "b", Right, which would type a blank at
    // the end, the second "b" and Tab. Home and Ins between them change no text and stay silent.
    rig.runThenEnter(script({full.c_str(), "b", RIGHT, HOME, INS, "b", TAB}));
    // Typing at the end, Right at the end, and inserting anywhere are refused.
    EXPECT_EQ(rig.screen.bells(), 4);
    EXPECT_EQ(rig.beforeLastKey().entry, full);
    EXPECT_EQ(rig.beforeLastKey().cursor, 0u);

    // With insert mode off a character inside replaces the one under the cursor.
    Rig overwrite;
    overwrite.runThenEnter(script({full.c_str(), HOME, "b"}));
    EXPECT_EQ(overwrite.beforeLastKey().entry, "b" + full.substr(1));
    EXPECT_EQ(overwrite.screen.bells(), 0);
}

// One place is still free, but the tab is not shortened to fill it. The entry stays as it was, and
// the bell rings once for the key, not once for each blank.
TEST(LineEditor, TabThatWouldPassTheLongestEntryIsRefusedWhole) {
    Rig rig;
    const std::string text(MAX_ENTRY_LENGTH - 1, 'a');  // a tab here would type two blanks
    rig.runThenEnter(script({text.c_str(), TAB}));
    EXPECT_EQ(rig.beforeLastKey().entry, text);
    EXPECT_EQ(rig.screen.bells(), 1);
}

TEST(LineEditor, WrapsAtTheRightEdgeAndBlanksWhatWentAway) {
    Rig rig(10, 5);
    rig.console.writeItem("Name? ");
    // The prompt takes six of the ten columns, so "abcd" stands on row 1 and "efg" on row 2.
    // Deleting the a pulls the text back over the edge: e moves up to row 1, "fg" is left on row
    // 2, and the old cell of the g has to be blanked.
    rig.runThenEnter(script({"abcdefg", HOME, DEL}));
    EXPECT_EQ(rig.screen.row(1), "Name? bcde");
    EXPECT_EQ(rig.screen.row(2), "fg        ");
    // Before Enter the cursor stood on the first character; after it, behind the last.
    EXPECT_EQ(rig.beforeLastKey().screenRow, 1);
    EXPECT_EQ(rig.beforeLastKey().screenColumn, 7);
    EXPECT_EQ(rig.console.cursorRow(), 2);
    EXPECT_EQ(rig.console.cursorColumn(), 3);

    Rig erased(10, 5);
    erased.console.writeItem("Name? ");
    erased.runThenEnter(script({"abcdefg", ESC}));
    EXPECT_EQ(erased.screen.row(1), "Name?     ");
    EXPECT_EQ(erased.screen.row(2), "          ");
    EXPECT_EQ(erased.console.cursorRow(), 1);
    EXPECT_EQ(erased.console.cursorColumn(), 7);
}

TEST(LineEditor, EntryEndingAtTheEdgeLeavesTheLineFullForOneLineEnd) {
    Rig rig(10, 5);
    rig.console.writeItem("Name? ");
    rig.runThenEnter(script({"abcd"}));
    EXPECT_EQ(rig.screen.row(1), "Name? abcd");
    EXPECT_EQ(rig.console.cursorRow(), 1);
    // Column 11 on a line of ten means that the line is full and the wrap is still pending. The
    // screen has no such column and shows the cursor on column 10. The next line end uses up the
    // pending wrap and leads to row 2; wrapping at once would have left an empty row.
    EXPECT_EQ(rig.console.cursorColumn(), 11);
    EXPECT_EQ(rig.screen.cursorColumn(), 10);
    rig.console.endLine();
    EXPECT_EQ(rig.console.cursorRow(), 2);
    EXPECT_EQ(rig.console.cursorColumn(), 1);
    EXPECT_EQ(rig.screen.trimmedRow(2), "");

    // One more character wraps, and the cursor follows it.
    Rig wrapped(10, 5);
    wrapped.console.writeItem("Name? ");
    // Left puts the cursor on offset 4, the same offset at which it stood behind "abcd" in the
    // first part. There it was shown on the edge of row 1, but now a character stands at that
    // offset, so the cursor goes to row 2, column 1.
    wrapped.runThenEnter(script({"abcde", LEFT}));
    EXPECT_EQ(wrapped.screen.trimmedRow(2), "e");
    EXPECT_EQ(wrapped.beforeLastKey().screenRow, 2);
    EXPECT_EQ(wrapped.beforeLastKey().screenColumn, 1);
}

TEST(LineEditor, EntryStartingOnAFullLineBeginsOnTheNextRow) {
    Rig rig(10, 5);
    rig.console.writeItem("Prompt? ab");  // fills the line
    // The prompt leaves the console in column 11, so the start of the entry has to be taken as row
    // 2, column 1. Home shows whether the editor remembers that place and not the end of the full
    // line.
    rig.runThenEnter(script({"x", HOME}));
    EXPECT_EQ(rig.screen.trimmedRow(2), "x");
    EXPECT_EQ(rig.beforeLastKey().screenRow, 2);
    EXPECT_EQ(rig.beforeLastKey().screenColumn, 1);
}

TEST(LineEditor, FollowsItsStartWhenTheWindowScrolls) {
    Rig rig(10, 4);  // the window is rows 1 to 3
    rig.console.writeItem("1");
    rig.console.endLine();
    rig.console.writeItem("2");
    rig.console.endLine();
    rig.console.writeItem("Name? ");
    // The prompt stands on row 3, the last one of the window, and "abcd" fills it. The e wraps and
    // scrolls everything up by one row, so the start of the entry is now on row 2. Home and X hit
    // the a only if the editor has moved its remembered start along. End and Backspace then remove
    // the g on row 3.
    rig.runThenEnter(script({"abcdefg", HOME, "X", END, BACKSPACE}));
    EXPECT_EQ(rig.screen.row(1), "2         ");
    EXPECT_EQ(rig.screen.row(2), "Name? Xbcd");
    EXPECT_EQ(rig.screen.row(3), "ef        ");
    EXPECT_EQ(rig.screen.trimmedRow(4), "");
    EXPECT_EQ(rig.beforeLastKey().screenRow, 3);
    EXPECT_EQ(rig.beforeLastKey().screenColumn, 3);
    EXPECT_EQ(rig.console.cursorRow(), 3);
    EXPECT_EQ(rig.console.cursorColumn(), 3);
}

TEST(LineEditor, EntryTallerThanTheWindowRedrawsOnlyWhatIsVisible) {
    Rig rig(10, 3);  // a window of two rows
    std::string text;
    for (int i = 0; i < 35; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    // With the X the entry has 36 characters, which need four rows of ten, and the window shows
    // the last two: offsets 20 to 29 and 30 to 35. The insertion happens at offset 0, which has
    // scrolled out, so the redraw must skip the hidden rows and still shift the visible ones by
    // one. The six characters of the last row put the cursor in column 7.
    rig.runThenEnter(script({text.c_str(), HOME, INS, "X"}));
    const std::string entry = "X" + text;
    EXPECT_EQ(rig.beforeLastKey().entry, entry);
    EXPECT_EQ(rig.screen.row(1), entry.substr(20, 10));
    EXPECT_EQ(rig.screen.row(2), padded(entry.substr(30), 10));
    EXPECT_EQ(rig.console.cursorRow(), 2);
    EXPECT_EQ(rig.console.cursorColumn(), 7);
}

TEST(LineEditor, RedrawsFromTheFirstChangedPositionOnly) {
    Rig rig;
    rig.keys.keys = script({"abcd", LEFT, LEFT, "X", ENTER});
    // Mark the screen under the entry's first character once it is typed: a redraw from the
    // start would overwrite the mark.
    rig.keys.beforeEachKey = [&rig] {
        // The index is 4 when the four letters have been taken and the first Left is about to be
        // read. The X then replaces the c at offset 2, so drawing may begin at column 3 and the
        // mark in column 1 survives.
        if (rig.keys.next == 4) {
            rig.screen.writeText(1, 1, "#");
        }
    };
    rig.editor.editLine();
    EXPECT_EQ(rig.screen.trimmedRow(1), "#bXd");
}

TEST(LineEditor, OverwriteRedrawsOnlyTheBytesTypedAndInsertEverythingAfterThem) {
    // A mark under the entry's last character: typing over the third leaves it, inserting
    // before it moves the rest on and draws over it.
    for (const bool insert : {false, true}) {
        Rig rig;
        // Ins comes after the point where the mark is set, so the same index serves both scripts.
        rig.keys.keys = insert ? script({"abcd", LEFT, LEFT, INS, "X", ENTER})
                               : script({"abcd", LEFT, LEFT, "X", ENTER});
        rig.keys.beforeEachKey = [&rig] {
            if (rig.keys.next == 4) {
                rig.screen.writeText(1, 4, "#");
            }
        };
        rig.editor.editLine();
        // Overwriting changes the entry to "abXd" but draws only column 3, so the mark still hides
        // the d. Inserting moves c and d to columns 4 and 5, and drawing them removes the mark.
        EXPECT_EQ(rig.screen.trimmedRow(1), insert ? "abXcd" : "abX#") << insert;
    }
}

TEST(LineEditor, CursorMovesDrawNothing) {
    Rig rig;
    rig.runThenEnter(script({"ab cd", LEFT, HOME, END, CTRL_LEFT, CTRL_RIGHT, ctrl('K')}));
    // Five characters are typed first, so snapshot 5 is the first one with the whole text on the
    // screen. The total must not grow over the six cursor keys after it.
    const int writesAfterTyping = rig.snapshots[5].screenWrites;
    EXPECT_EQ(rig.beforeLastKey().screenWrites, writesAfterTyping);
    EXPECT_EQ(rig.beforeLastKey().screenColumn, 1);
}

TEST(LineEditor, CursorShapeShowsInsertModeAndEveryEntryStartsInOverwrite) {
    Rig rig;
    // Leaves the wrong shape on the screen beforehand, so that the underline in the first snapshot
    // can only come from the editor as it starts the entry.
    rig.screen.setCursorShape(CursorShape::Block);
    rig.runThenEnter(script({"a", INS, "b", LEFT}));
    // Four keys and Enter give five snapshots. Snapshot 2 follows Ins and snapshot 3 the inserted
    // b, both in insert mode; snapshot 4 follows Left, which switches it off.
    ASSERT_EQ(rig.snapshots.size(), 5u);
    EXPECT_EQ(rig.snapshots[0].shape, CursorShape::Underline);
    EXPECT_EQ(rig.snapshots[2].shape, CursorShape::Block);
    EXPECT_EQ(rig.snapshots[3].shape, CursorShape::Block);
    EXPECT_EQ(rig.snapshots[4].shape, CursorShape::Underline);

    // The next entry is fresh: empty, in overwrite, where the console cursor now stands.
    rig.console.endLine();
    // The second entry uses the same editor, so anything kept from the first would show here. Home
    // ends insert mode, so the z replaces the x and the result is "zy", not "zxy".
    EXPECT_EQ(rig.runThenEnter(script({INS, "xy", HOME, "z"})), "zy");
    EXPECT_EQ(rig.snapshots[0].entry, "");
    EXPECT_FALSE(rig.snapshots[0].insertMode);
    EXPECT_EQ(rig.screen.trimmedRow(2), "zy");
    EXPECT_EQ(rig.screen.trimmedRow(1), "ab");
}

TEST(LineEditor, CtrlTShowsAndHidesTheLegendOnTheBottomRow) {
    Rig rig;
    // Snapshots 3, 5 and 6 follow the first, second and third Ctrl-T, so the legend is on, off and
    // on again. It is still shown when Enter is read, which makes the editor responsible for
    // removing it. Typing the c in between shows that keys keep working while the legend is
    // visible.
    rig.runThenEnter(script({"ab", ctrl('T'), "c", ctrl('T'), ctrl('T')}));
    const Snapshot& shown = rig.snapshots[3];
    EXPECT_TRUE(shown.legendShown);
    EXPECT_FALSE(rig.snapshots[5].legendShown);
    EXPECT_TRUE(rig.beforeLastKey().legendShown);
    // Hidden again when the entry ends; the entry itself is untouched.
    EXPECT_FALSE(rig.editor.legendShown());
    EXPECT_EQ(rig.screen.trimmedRow(25), "");
    EXPECT_EQ(rig.screen.trimmedRow(1), "abc");
}

TEST(LineEditor, LegendIsPlainAsciiWithinTheWidth) {
    for (const int width : {80, 40, 10}) {
        Rig rig(width, 25);
        rig.keys.keys = script({ctrl('T'), ENTER});
        std::string legend;
        // The legend is gone once editLine() returns, so it has to be caught while keys are being
        // read. The callback runs before Ctrl-T and again before Enter, and the second call
        // replaces the blank row with the legend.
        rig.keys.beforeEachKey = [&] { legend = rig.screen.row(25); };
        rig.editor.editLine();
        EXPECT_EQ(legend.substr(0, 2), "1 ") << width;
        for (const char c : legend) {
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << width;
        }
        EXPECT_EQ(rig.screen.trimmedRow(1), "") << width;
    }
    Rig wide;
    wide.keys.keys = script({ctrl('T'), ENTER});
    std::string legend;
    wide.keys.beforeEachKey = [&] { legend = wide.screen.trimmedRow(25); };
    wide.editor.editLine();
    // Asked for only at 80 columns, as a narrower legend may be cut before it gets this far.
    EXPECT_NE(legend.find("12"), std::string::npos);
}

struct BreakCase {
    const char* name;
    Key key;
};

class LineEditorBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineEditorBreak, EndsAtTheEndOfTheEntryAndDropsTypeahead) {
    Rig rig(10, 5);
    rig.console.writeItem("N? ");
    // Prompt and entry are eleven characters, so the h wraps to row 2 and the end of the entry is
    // row 2, column 2. Home moves the cursor away first, which shows that the break goes to the
    // end of the text and not to where the cursor was. The keys of "more" stand for typeahead:
    // they are not entered, and the source is told once to discard them.
    rig.keys.keys = script({"abcdefgh", ctrl('T'), HOME, GetParam().key, "more"});
    EXPECT_THROW(rig.editor.editLine(), BreakRequest);
    EXPECT_EQ(rig.keys.discards, 1);
    EXPECT_EQ(rig.console.cursorRow(), 2);
    EXPECT_EQ(rig.console.cursorColumn(), 2);
    EXPECT_EQ(rig.screen.cursorRow(), 2);
    EXPECT_EQ(rig.screen.cursorColumn(), 2);
    EXPECT_EQ(rig.screen.row(1), "N? abcdefg");
    EXPECT_EQ(rig.screen.trimmedRow(2), "h");
    EXPECT_EQ(rig.screen.trimmedRow(5), "");  // the legend is gone
}

// The Alt case matters because Alt with another character rings the bell or does nothing; with the
// byte 0x03 it is still a break.
INSTANTIATE_TEST_SUITE_P(Keys, LineEditorBreak,
                         ::testing::Values(BreakCase{"CtrlC", ctrl('C')},
                                           BreakCase{"Break", named(KeyCode::Break)},
                                           BreakCase{"AltCtrlC", Key::ofByte(0x03, ALT)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LineEditor, EndOfInputBeforeEnterIsInputPastEndOfFile) {
    Rig rig;
    rig.keys.keys = script({"abc"});
    // The script has no Enter, so the source runs dry inside the entry. The editor raises an error
    // instead of returning "abc" as if it were complete, and the cursor stays behind the typed
    // text, in column 4.
    EXPECT_EQ(failureOf([&] { rig.editor.editLine(); }), 62);
    EXPECT_EQ(rig.console.cursorColumn(), 4);
}

// "*Break*" is written from where the next console byte would go: after an entry that ends
// in the last column it starts the next row, and on the window's last row that scrolls.
TEST(LineEditor, ABreakLeavesTheCursorWhereTheNextByteGoes) {
    struct Case {
        int columns;
        int rows;
        int promptLength;
        int entryLength;
        int breakRow;
        int breakColumn;
    };
    // Expected places follow from prompt plus entry. 58 and 20 are 78 characters, so the next byte
    // goes to column 79; 58 and 22 fill the line, so it goes to row 2, column 1. 58 and 102 are
    // 160 characters and fill two rows, which leads to row 3 on 25 rows. On a screen of three rows
    // the window has only two, so it scrolls and the cursor is on row 2.
    const Case cases[] = {
        {80, 25, 58, 20, 1, 79}, {80, 25, 58, 21, 1, 80}, {80, 25, 58, 22, 2, 1},
        {80, 25, 58, 23, 2, 2},  {80, 25, 58, 102, 3, 1}, {80, 3, 58, 22, 2, 1},
        {80, 3, 58, 102, 2, 1},  {40, 25, 30, 9, 1, 40},  {40, 25, 30, 10, 2, 1},
        {40, 25, 30, 11, 2, 2},  {40, 25, 0, 40, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << ", prompt "
                                          << c.promptLength << ", entry " << c.entryLength);
        Rig rig(c.columns, c.rows);
        if (c.promptLength > 0) {
            rig.console.writeItem(std::string(static_cast<std::size_t>(c.promptLength), 'p'));
        }
        const std::string entry(static_cast<std::size_t>(c.entryLength), 'e');
        EXPECT_THROW(rig.run(script({entry.c_str(), ctrl('C')})), BreakRequest);
        // Unlike Enter, which leaves a full line pending in the column past the edge, a break
        // carries out the wrap. Console and screen therefore agree on the position here, even when
        // the entry ends at the edge.
        EXPECT_EQ(rig.console.cursorRow(), c.breakRow);
        EXPECT_EQ(rig.console.cursorColumn(), c.breakColumn);
        EXPECT_EQ(rig.screen.cursorRow(), c.breakRow);
        EXPECT_EQ(rig.screen.cursorColumn(), c.breakColumn);
        // Nothing typed is lost: the last character still stands before the cursor.
        const int lastColumn = c.breakColumn == 1 ? c.columns : c.breakColumn - 1;
        const int lastRow = c.breakColumn == 1 ? c.breakRow - 1 : c.breakRow;
        EXPECT_EQ(rig.screen.row(lastRow)[static_cast<std::size_t>(lastColumn - 1)], 'e');
    }
}

TEST(LineEditor, StandardInputLineEndingInLineFeedAloneNeverEnds) {
    FakeScreen screen;
    ConsoleChannel console(screen, nullptr);
    // A line feed is the byte of Ctrl-J, which adds nothing to the entry and does not end it. Only
    // a carriage return counts as Enter, so the input is used up before the entry is complete.
    RecordingStreams input("wayp.dat\n");
    StreamKeySource keys(input);
    LineEditor editor(console, keys, true);
    EXPECT_EQ(failureOf([&] { editor.editLine(); }), 62);
    EXPECT_EQ(screen.trimmedRow(1), "wayp.dat");
}

TEST(LineEditor, StandardInputBytesAreKeysOfTheirOwnCode) {
    FakeScreen screen;
    ConsoleChannel console(screen, nullptr);
    // DEL is typed (standard input has no erase character), Ctrl-H deletes, and an escape
    // sequence is not decoded: its ESC erases the entry and the rest is typed.
    RecordingStreams input(
        "a\x7f"
        "b\x08"
        "c\r"
        "xy\x1b[A\r");
    StreamKeySource keys(input);
    LineEditor editor(console, keys, true);
    EXPECT_EQ(editor.editLine(),
              "a\x7f"
              "c");
    console.endLine();
    // Reads on from the same key source, so nothing after the first carriage return may be lost
    // between two entries.
    EXPECT_EQ(editor.editLine(), "[A");
}

TEST(LineEditor, StandardOutputModeWithoutEchoDrawsNothingAndWritesTheEntryOnce) {
    Rig rig(80, 25, true, false);
    rig.console.writeItem("Name? ");
    RecordingStreams input("abc\x0bX\x07\x14\r");  // Ctrl-K home, X over a, bell, Ctrl-T
    StreamKeySource keys(input);
    // A second editor on the console of the Rig, because this test reads its keys from a stream.
    // The editor inside the Rig stays idle.
    LineEditor editor(rig.console, keys, false);
    EXPECT_EQ(editor.editLine(), "Xbc");
    // Standard output gets the finished entry only: the a that was typed first and then replaced
    // does not appear. Ctrl-T writes nothing either, as the count of screen writes below confirms.
    EXPECT_EQ(rig.streams.written(), "Name? Xbc");
    EXPECT_EQ(rig.screen.writes(), 0);
    EXPECT_EQ(rig.screen.bells(), 1);
    EXPECT_GT(rig.screen.flushes(), 0);  // the bell is sent, though nothing is drawn
    EXPECT_EQ(rig.console.cursorRow(), 1);
    EXPECT_EQ(rig.console.cursorColumn(), 1);
}

// The echo is a stream on the screen, from where the terminal's cursor stands; at Enter it is
// taken away again, standard output carrying the entry (through a pipe it is shown right there).
TEST(LineEditor, StandardOutputModeEchoesOnTheScreenAndHandsTheEntryToStandardOutput) {
    Rig rig(80, 25, true, true);
    rig.console.writeItem("Name? ");
    // Puts a line on the terminal as if a shell had printed it, so the echo has to begin on row 2.
    // This checks that the editor starts from the terminal's own cursor and leaves the text above
    // alone.
    rig.screen.streamText("$ wayp | tee log");
    rig.screen.streamLineEnd();
    std::string echoed;
    rig.keys.beforeEachKey = [&] { echoed = rig.screen.trimmedRow(2); };
    // Home leaves the cursor at the front of the echo when Enter comes. The editor still has to
    // blank all three characters and leave the cursor at row 2, column 1, where the echo began.
    EXPECT_EQ(rig.runThenEnter(script({"abc", HOME})), "abc");
    EXPECT_EQ(echoed, "abc");
    EXPECT_EQ(rig.streams.written(), "Name? abc");
    EXPECT_EQ(rig.screen.trimmedRow(1), "$ wayp | tee log");
    EXPECT_EQ(rig.screen.trimmedRow(2), "");
    EXPECT_EQ(rig.screen.streamRow(), 2);
    EXPECT_EQ(rig.screen.streamColumn(), 1);
}

// Random keys on a small screen, the entry scrolling the window: after every key the window
// shows the prompt and the entry from where it has scrolled to, and blanks after it.
TEST(LineEditor, RandomKeysKeepTheScreenInStepWithTheEntry) {
    constexpr int WIDTH = 7;
    constexpr int HEIGHT = 6;
    // The fixed seed makes each run use the same keys, so a failure can be repeated.
    std::minstd_rand random(20240601);
    const KeyCode namedCodes[] = {
        KeyCode::Up,  KeyCode::Down,   KeyCode::Left,     KeyCode::Right,  KeyCode::Home,
        KeyCode::End, KeyCode::Insert, KeyCode::Delete,   KeyCode::PageUp, KeyCode::PageDown,
        KeyCode::F1,  KeyCode::F12,    KeyCode::ShiftTab, KeyCode::Unknown};
    for (int round = 0; round < 40; ++round) {
        Rig rig(WIDTH, HEIGHT);
        rig.console.writeItem("N?");
        for (int i = 0; i < 600; ++i) {
            // About 60 of 100 picks are bytes from 0x20 to 0xFF, 20 are control codes and 20 are
            // named keys with a modifier value from 0 to 7. Ctrl-C and Enter are left out because
            // they would end the entry early, and Break is missing from the named keys for the
            // same reason. A pick that is left out is not replaced, so a round may have fewer than
            // 600 keys.
            const unsigned pick = random() % 100;
            if (pick < 60) {
                rig.keys.keys.push_back(
                    Key::ofByte(static_cast<unsigned char>(0x20 + random() % 224)));
            } else if (pick < 80) {
                const auto control = static_cast<unsigned char>(random() % 32);
                if (control != 0x03 && control != '\r') {
                    rig.keys.keys.push_back(Key::ofByte(control));
                }
            } else {
                const KeyCode code = namedCodes[random() % std::size(namedCodes)];
                rig.keys.keys.push_back(named(code, static_cast<std::uint8_t>(random() % 8)));
            }
        }
        rig.keys.keys.push_back(ENTER);
        rig.keys.beforeEachKey = [&rig] {
            const std::string& entry = rig.editor.entry();
            // A failed ASSERT returns only from this callback. The editor goes on with the
            // remaining keys, and the failure is still recorded for the test.
            ASSERT_LE(entry.size(), MAX_ENTRY_LENGTH);
            ASSERT_LE(rig.editor.cursor(), entry.size());
            std::string window;
            // Stops before the bottom row, which is outside the console window and may hold the
            // legend while Ctrl-T has it switched on.
            for (int row = 1; row < HEIGHT; ++row) {
                window += rig.screen.row(row);
            }
            std::string expected = "N?" + entry;
            // Blanks behind the entry stand for the cells that must be empty. The string has to
            // reach past the last visible cell, since substr() throws when its start lies beyond
            // the end and gives a shorter piece when too little is left.
            expected.resize(static_cast<std::size_t>(300 + WIDTH * HEIGHT), ' ');
            // Each scroll pushes one row of seven characters out at the top. After two scrolls the
            // window starts at character 14 of prompt and entry together, which is offset 12 of
            // the entry because "N?" takes two.
            const auto scrolled = static_cast<std::size_t>(rig.console.scrollCount() * WIDTH);
            ASSERT_EQ(window, expected.substr(scrolled, window.size()));
        };
        const std::string result = rig.editor.editLine();
        EXPECT_LE(result.size(), MAX_ENTRY_LENGTH);
    }
}

}  // namespace
}  // namespace wayp
