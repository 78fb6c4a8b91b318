/*
 * Feeds KeyDecoder bytes as a terminal sends them and compares the keys it gives. Bytes go in
 * through feed, finished keys wait until take removes them, and pending tells whether the start of
 * a sequence is still held. Since Esc is both a key and the start of sequences, the caller reports
 * a pause through timeout, which settles the held bytes. One table of byte strings is run twice,
 * whole and cut at each possible point; the tests after it cover timeouts, reset, endless input
 * and the constructor's options.
 */
#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace wayp {

// Keys print by their code, byte and modifiers in failure messages.
void PrintTo(const Key& key, std::ostream* os) {
    *os << "Key{code " << static_cast<int>(key.code) << ", byte " << static_cast<int>(key.byte)
        << ", modifiers " << static_cast<int>(key.modifiers) << "}";
}

namespace {

constexpr std::uint8_t SHIFT = MODIFIER_SHIFT;
constexpr std::uint8_t ALT = MODIFIER_ALT;
constexpr std::uint8_t CTRL = MODIFIER_CTRL;

Key byte(unsigned char c) {
    return Key::ofByte(c);
}
Key alt(unsigned char c) {
    return Key::ofByte(c, ALT);
}
Key key(KeyCode code, std::uint8_t held = 0) {
    return Key::named(code, held);
}
// What a complete but unrecognised sequence gives: one key in place of all its bytes, so that none
// of them appears as typed text.
const Key UNKNOWN = key(KeyCode::Unknown);
const Key ESC = byte(0x1B);

std::vector<Key> takeAll(KeyDecoder& decoder) {
    std::vector<Key> keys;
    // The loop tests whether a key is there, not its value, so a key with byte 0 would not end it.
    // Bytes of an unfinished sequence stay in the decoder.
    while (const auto k = decoder.take()) {
        keys.push_back(*k);
    }
    return keys;
}

// Leaves the finished keys queued in the decoder, so a test can look at pending or call timeout
// before it takes them.
void feedAll(KeyDecoder& decoder, const std::string& bytes) {
    for (const char c : bytes) {
        decoder.feed(static_cast<unsigned char>(c));
    }
}

// With timeoutAfter set, the bytes must still be undecided at their end, and the keys are those
// expected after timeout. Without it, they must all come out with no timeout at all.
struct DecodeCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    // Where a hex digit would follow \x1b, the literals in the table are split, or the escape
    // would swallow that character: "\x1ba" is not Esc and "a".
    std::string bytes;
    std::vector<Key> keys;
    // No byte follows within the timeout, and the caller says so.
    bool timeoutAfter = false;
};

// Must stay above CASES, whose rows are built from it: objects in one source file are initialised
// in the order of their definitions.
const std::string LONG_PARAMETERS(200, '1');

// In the xterm forms the modifier field is one more than a sum of bits, 1 for Shift, 2 for Alt, 4
// for Ctrl and 8 for Meta. So 5 is Ctrl, 6 is Ctrl with Shift, 9 is Meta, and 0 and 17 lie outside
// the range. In the rxvt forms the last byte carries it: ^ for Ctrl, $ for Shift, @ for both.
// Numbers from 25 on continue the function keys past F12 and come out as shifted keys, so 25, F13,
// is Shift-F3 and 34, F20, is Shift-F10.
const DecodeCase CASES[] = {
    // Plain bytes, and the erase byte as Backspace.
    {"PlainBytes", "a\xE9\x01", {byte('a'), byte(0xE9), byte(0x01)}},
    {"EraseByteIsBackspace", "\x7F", {byte(BACKSPACE_BYTE)}},
    {"CtrlHIsBackspace", "\x08", {byte(BACKSPACE_BYTE)}},
    {"EnterAndLineFeed", "\r\n", {byte('\r'), byte('\n')}},
    // Cursor keys in CSI and SS3 form.
    {"UpCsi", "\x1b[A", {key(KeyCode::Up)}},
    {"UpSs3", "\x1bOA", {key(KeyCode::Up)}},
    {"DownCsi", "\x1b[B", {key(KeyCode::Down)}},
    {"DownSs3", "\x1bOB", {key(KeyCode::Down)}},
    {"RightCsi", "\x1b[C", {key(KeyCode::Right)}},
    {"RightSs3", "\x1bOC", {key(KeyCode::Right)}},
    {"LeftCsi", "\x1b[D", {key(KeyCode::Left)}},
    {"LeftSs3", "\x1bOD", {key(KeyCode::Left)}},
    // Home and End in every common form.
    {"HomeCsi", "\x1b[H", {key(KeyCode::Home)}},
    {"HomeSs3", "\x1bOH", {key(KeyCode::Home)}},
    {"HomeTmux", "\x1b[1~", {key(KeyCode::Home)}},
    {"HomeRxvt", "\x1b[7~", {key(KeyCode::Home)}},
    {"EndCsi", "\x1b[F", {key(KeyCode::End)}},
    {"EndSs3", "\x1bOF", {key(KeyCode::End)}},
    {"EndTmux", "\x1b[4~", {key(KeyCode::End)}},
    {"EndRxvt", "\x1b[8~", {key(KeyCode::End)}},
    // The editing pad.
    {"Insert", "\x1b[2~", {key(KeyCode::Insert)}},
    {"Delete", "\x1b[3~", {key(KeyCode::Delete)}},
    {"PageUp", "\x1b[5~", {key(KeyCode::PageUp)}},
    {"PageDown", "\x1b[6~", {key(KeyCode::PageDown)}},
    // Function keys: SS3 and CSI forms, the VT220 numbers and the Linux console's.
    {"F1Ss3", "\x1bOP", {key(KeyCode::F1)}},
    {"F2Ss3", "\x1bOQ", {key(KeyCode::F2)}},
    {"F3Ss3", "\x1bOR", {key(KeyCode::F3)}},
    {"F4Ss3", "\x1bOS", {key(KeyCode::F4)}},
    {"F1Csi", "\x1b[1;1P", {key(KeyCode::F1)}},
    {"F1Vt220", "\x1b[11~", {key(KeyCode::F1)}},
    {"F4Vt220", "\x1b[14~", {key(KeyCode::F4)}},
    {"F5", "\x1b[15~", {key(KeyCode::F5)}},
    {"F6", "\x1b[17~", {key(KeyCode::F6)}},
    {"F10", "\x1b[21~", {key(KeyCode::F10)}},
    {"F11", "\x1b[23~", {key(KeyCode::F11)}},
    {"F12", "\x1b[24~", {key(KeyCode::F12)}},
    {"F1Linux", "\x1b[[A", {key(KeyCode::F1)}},
    {"F5Linux", "\x1b[[E", {key(KeyCode::F5)}},
    {"LinuxUnknown", "\x1b[[Z", {UNKNOWN}},
    // xterm modifiers: CSI 1;m X, CSI n;m ~, Meta as Alt.
    {"CtrlLeft", "\x1b[1;5D", {key(KeyCode::Left, CTRL)}},
    {"CtrlRight", "\x1b[1;5C", {key(KeyCode::Right, CTRL)}},
    {"ShiftUp", "\x1b[1;2A", {key(KeyCode::Up, SHIFT)}},
    {"AltLeft", "\x1b[1;3D", {key(KeyCode::Left, ALT)}},
    {"CtrlShiftRight", "\x1b[1;6C", {key(KeyCode::Right, CTRL | SHIFT)}},
    {"MetaCountsAsAlt", "\x1b[1;9D", {key(KeyCode::Left, ALT)}},
    {"CtrlHome", "\x1b[1;5H", {key(KeyCode::Home, CTRL)}},
    {"CtrlEnd", "\x1b[1;5F", {key(KeyCode::End, CTRL)}},
    {"CtrlPageUp", "\x1b[5;5~", {key(KeyCode::PageUp, CTRL)}},
    {"CtrlPageDown", "\x1b[6;5~", {key(KeyCode::PageDown, CTRL)}},
    {"CtrlDelete", "\x1b[3;5~", {key(KeyCode::Delete, CTRL)}},
    {"ShiftF1", "\x1b[1;2P", {key(KeyCode::F1, SHIFT)}},
    {"CtrlF5", "\x1b[15;5~", {key(KeyCode::F5, CTRL)}},
    {"AltF12", "\x1b[24;3~", {key(KeyCode::F12, ALT)}},
    {"ShiftF1OldSs3", "\x1bO2P", {key(KeyCode::F1, SHIFT)}},
    {"CtrlUpSs3", "\x1bO1;5A", {key(KeyCode::Up, CTRL)}},
    {"ShiftTab", "\x1b[Z", {key(KeyCode::ShiftTab, SHIFT)}},
    // rxvt's own forms.
    {"RxvtCtrlLeft", "\x1bOd", {key(KeyCode::Left, CTRL)}},
    {"RxvtCtrlRight", "\x1bOc", {key(KeyCode::Right, CTRL)}},
    {"RxvtCtrlUp", "\x1bOa", {key(KeyCode::Up, CTRL)}},
    {"RxvtShiftLeft", "\x1b[d", {key(KeyCode::Left, SHIFT)}},
    {"RxvtShiftDown", "\x1b[b", {key(KeyCode::Down, SHIFT)}},
    {"RxvtCtrlHome", "\x1b[7^", {key(KeyCode::Home, CTRL)}},
    {"RxvtCtrlEnd", "\x1b[8^", {key(KeyCode::End, CTRL)}},
    {"RxvtShiftHome", "\x1b[7$", {key(KeyCode::Home, SHIFT)}},
    {"RxvtCtrlPageUp", "\x1b[5^", {key(KeyCode::PageUp, CTRL)}},
    {"RxvtCtrlF1", "\x1b[11^", {key(KeyCode::F1, CTRL)}},
    {"RxvtShiftF11", "\x1b[23$", {key(KeyCode::F11, SHIFT)}},
    {"RxvtCtrlShiftF2", "\x1b[12@", {key(KeyCode::F2, CTRL | SHIFT)}},
    {"ShiftedFunctionKeyF13", "\x1b[25~", {key(KeyCode::F3, SHIFT)}},
    {"ShiftedFunctionKeyF20", "\x1b[34~", {key(KeyCode::F10, SHIFT)}},
    {"RxvtAltLeft", "\x1b\x1b[D", {key(KeyCode::Left, ALT)}},
    {"RxvtAltF1", "\x1b\x1bOP", {key(KeyCode::F1, ALT)}},
    // The keypad in application mode.
    {"KeypadEnter", "\x1bOM", {byte('\r')}},
    {"KeypadDigit", "\x1bOp\x1bOy", {byte('0'), byte('9')}},
    {"KeypadMinus", "\x1bOm", {byte('-')}},
    // Pause, the only break key terminals send anything for.
    {"Pause", "\x1b[57362u", {key(KeyCode::Break)}},
    {"CtrlPause", "\x1b[57362;5u", {key(KeyCode::Break)}},
    {"OtherKittyKey", "\x1b[57363u", {UNKNOWN}},
    // Alt with a key.
    {"AltLetter",
     "\x1b"
     "a",
     {alt('a')}},
    {"AltDigit",
     "\x1b"
     "5",
     {alt('5')}},
    {"AltBackspace", "\x1b\x7f", {alt(BACKSPACE_BYTE)}},
    {"AltCtrlC", "\x1b\x03", {alt(0x03)}},
    {"AltOpenBracket", "\x1b[", {alt('[')}, true},
    {"AltCapitalO", "\x1bO", {alt('O')}, true},
    // Esc and the timeout.
    {"LoneEsc", "\x1b", {ESC}, true},
    {"TwoEscs", "\x1b\x1b", {ESC, ESC}, true},
    {"ThreeEscs", "\x1b\x1b\x1b", {ESC, ESC, ESC}, true},
    {"EscThenAltLetter", "\x1b\x1bx", {ESC, alt('x')}},
    {"EscEscBracketCutShort", "\x1b\x1b[", {ESC, alt('[')}, true},
    {"SequenceCutShort", "\x1b[1;5", {UNKNOWN}, true},
    {"LinuxSequenceCutShort", "\x1b[[", {UNKNOWN}, true},
    // Sequences after each other, and with typing between.
    {"BackToBack",
     "\x1b[A\x1bOBx\x1b[3~",
     {key(KeyCode::Up), key(KeyCode::Down), byte('x'), key(KeyCode::Delete)}},
    // Unknown and malformed sequences are swallowed whole; what follows is typed.
    {"UnknownNumber", "\x1b[99~x", {UNKNOWN, byte('x')}},
    {"UnknownFinal", "\x1b[1;5Yx", {UNKNOWN, byte('x')}},
    {"KeypadBegin", "\x1b[E", {UNKNOWN}},
    {"ModifierOutOfRange", "\x1b[1;17D", {UNKNOWN}},
    {"ModifierZero", "\x1b[1;0D", {UNKNOWN}},
    {"TooManyFields", "\x1b[1;2;3;4;5~x", {UNKNOWN, byte('x')}},
    {"EmptyField", "\x1b[;5D", {UNKNOWN}},
    {"PrivateReply", "\x1b[?1;2cx", {UNKNOWN, byte('x')}},
    {"MouseReport", "\x1b[<0;10;5Mx", {UNKNOWN, byte('x')}},
    {"Intermediate", "\x1b[1 qx", {UNKNOWN, byte('x')}},
    {"ParameterAfterIntermediate", "\x1b[1 2~x", {UNKNOWN, byte('x')}},
    {"UnknownSs3", "\x1bOzx", {UNKNOWN, byte('x')}},
    {"Ss3ParameterTwice", "\x1bO2;3;4P", {UNKNOWN}},
    {"Overlong", "\x1b[" + LONG_PARAMETERS + "~x", {UNKNOWN, byte('x')}},
    {"OverlongWithDigitsOnly", "\x1b[" + LONG_PARAMETERS + ";" + LONG_PARAMETERS + "D", {UNKNOWN}},
    {"HugeNumberStaysUnknown", "\x1b[9999999999999~", {UNKNOWN}},
    // A control byte ends a sequence and still counts: Ctrl-C and Enter are never lost.
    {"CtrlCInSequence", "\x1b[1;\x03", {UNKNOWN, byte(0x03)}},
    {"EnterAfterBareCsi", "\x1b[\r", {alt('['), byte('\r')}},
    {"EscInSequence", "\x1b[1\x1b[A", {UNKNOWN, key(KeyCode::Up)}},
    {"CtrlCInOverlong", "\x1b[" + LONG_PARAMETERS + "\x03", {UNKNOWN, byte(0x03)}},
    {"HighByteInSequence", "\x1b[1\xE9", {UNKNOWN, byte(0xE9)}},
};

class KeyDecoderTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, DecodesTheBytes) {
    const DecodeCase& c = GetParam();
    KeyDecoder decoder;
    feedAll(decoder, c.bytes);
    if (c.timeoutAfter) {
        // The bytes so far could still grow into a longer sequence. Esc [ alone, for example,
        // becomes Alt-[ only once the pause is reported, while Esc [ 1 ; 5 becomes one unknown
        // key.
        EXPECT_TRUE(decoder.pending());
        decoder.timeout();
    }
    EXPECT_EQ(takeAll(decoder), c.keys);
    // Whatever the row, no byte may stay behind to be joined to the next key.
    EXPECT_FALSE(decoder.pending());
}

// The bytes may come in two reads at any point: nothing comes out of a key before its last
// byte, and the result is the same.
TEST_P(KeyDecoderTable, DecodesTheBytesInTwoPieces) {
    const DecodeCase& c = GetParam();
    // Only for a row that is one key starting with Esc can nothing be expected before the last
    // byte. A row with several keys may rightly give some of them after the first piece.
    const bool oneSequence = c.keys.size() == 1 && c.bytes[0] == '\x1b';
    // Both pieces hold at least one byte. The six bytes of Ctrl-Left are cut at five places, and a
    // row of a single byte runs no round here.
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
        KeyDecoder decoder;
        feedAll(decoder, c.bytes.substr(0, split));
        // Taking keys between the pieces must not disturb a sequence that is half read.
        std::vector<Key> keys = takeAll(decoder);
        if (oneSequence) {
            EXPECT_TRUE(keys.empty()) << "split at " << split;
            EXPECT_TRUE(decoder.pending()) << "split at " << split;
        }
        feedAll(decoder, c.bytes.substr(split));
        if (c.timeoutAfter) {
            decoder.timeout();
        }
        // Keys of the second piece are added after those of the first, so the order is checked
        // along with the content.
        for (const Key& k : takeAll(decoder)) {
            keys.push_back(k);
        }
        EXPECT_EQ(keys, c.keys) << "split at " << split;
    }
}

// Names each test after its row; without this the tests would carry only an index.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, ::testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KeyDecoder, TimedOutEscLeavesTheFollowingBytesTyped) {
    KeyDecoder decoder;
    decoder.feed(0x1B);
    EXPECT_FALSE(decoder.take());
    decoder.timeout();
    // The same three bytes without the pause would be the Up key. Once Esc has been given out
    // alone, "[" no longer starts anything.
    feedAll(decoder, "[A");
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{ESC, byte('['), byte('A')}));
}

TEST(KeyDecoder, AnUnshowableCharacterIsItsByteMarked) {
    KeyDecoder decoder;
    decoder.feedUnshowable(0xFE);
    // The held Esc joins the unshowable character that follows and makes it an Alt key, as it does
    // with a plain byte.
    decoder.feed(0x1B);
    decoder.feedUnshowable(0xFE);
    decoder.feed(0xFE);
    const std::vector<Key> keys = takeAll(decoder);
    ASSERT_EQ(keys.size(), 3u);
    // The last member is the mark. It alone sets this key apart from the third one, which has the
    // same byte but came through feed.
    EXPECT_EQ(keys[0], (Key{KeyCode::Byte, 0xFE, 0, true}));
    EXPECT_EQ(keys[1], (Key{KeyCode::Byte, 0xFE, MODIFIER_ALT, true}));
    EXPECT_EQ(keys[2], byte(0xFE));
}

TEST(KeyDecoder, TimeoutWithNothingPendingDoesNothing) {
    KeyDecoder decoder;
    decoder.feed('a');
    // The "a" was finished when it was fed, so the pause must neither add a key nor drop the
    // waiting one.
    decoder.timeout();
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{byte('a')});
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, EndlessParametersAreSwallowedWithoutAKeyUntilTheFinalByte) {
    KeyDecoder decoder;
    feedAll(decoder, "\x1b[");
    // However long the number grows, the sequence stays open. Giving up early would turn the
    // remaining digits into typed text.
    for (int i = 0; i < 100000; ++i) {
        decoder.feed('5');
    }
    EXPECT_FALSE(decoder.take());
    EXPECT_TRUE(decoder.pending());
    feedAll(decoder, "~a");
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{UNKNOWN, byte('a')}));
}

TEST(KeyDecoder, ResetDropsHeldBytesAndKeysNotTaken) {
    KeyDecoder decoder;
    // Leaves two finished keys and an open sequence, so that reset has both kinds of state to
    // clear.
    feedAll(decoder, "ab\x1b[1");
    decoder.reset();
    EXPECT_FALSE(decoder.pending());
    // If the held bytes had survived, this "A" would end their sequence instead of being typed.
    feedAll(decoder, "A");
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{byte('A')});
}

TEST(KeyDecoder, AnotherEraseByteLeavesDelTyped) {
    // The first argument is the terminal's erase byte. With 0x08 there, 0x7F loses its meaning as
    // Backspace and comes out as itself.
    KeyDecoder decoder(0x08);
    feedAll(decoder, "\x7f\x08");
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{byte(0x7F), byte(BACKSPACE_BYTE)}));
}

TEST(KeyDecoder, WithoutSequenceDecodingEveryByteIsAKey) {
    // With false as the second argument Esc is given out at once and nothing is ever held, so no
    // timeout is needed. The erase byte is still turned into Backspace.
    KeyDecoder decoder(0x7F, false);
    feedAll(decoder, "\x1b[A\x7f");
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(takeAll(decoder),
              (std::vector<Key>{ESC, byte('['), byte('A'), byte(BACKSPACE_BYTE)}));
}

TEST(KeyDecoder, EveryByteAfterEscEndsInKeysWithoutLeakingText) {
    // Whatever single byte follows ESC [, at most the one byte itself is typed after it, and
    // only when it cannot belong to a sequence.
    for (int b = 0; b < 256; ++b) {
        KeyDecoder decoder;
        feedAll(decoder, "\x1b[");
        decoder.feed(static_cast<unsigned char>(b));
        // Needed for bytes that leave the sequence open: after Esc [ 5 the decoder waits for more,
        // while Esc [ A is already finished.
        decoder.timeout();
        const std::vector<Key> keys = takeAll(decoder);
        ASSERT_FALSE(keys.empty()) << b;
        ASSERT_LE(keys.size(), 2u) << b;
        if (keys.size() == 2) {
            // A control byte or one from 0x7F up cannot continue the sequence. Enter, for
            // instance, gives Alt-[ and then Enter itself, so the key the user pressed is kept.
            EXPECT_TRUE(b < 0x20 || b >= 0x7F) << b;
            EXPECT_EQ(keys[0], alt('[')) << b;
        }
        EXPECT_FALSE(decoder.pending()) << b;
    }
}

}  // namespace
}  // namespace wayp
