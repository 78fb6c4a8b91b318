#include "keys/key_sequences.h"

#include <array>
#include <cstddef>

namespace wayp {

Key withModifiers(Key key, std::uint8_t held) {
    key.modifiers |= held;
    return key;
}

namespace {

// The key number kitty's protocol gives Pause; the only sequence terminals send for it.
constexpr int PAUSE_KEY_NUMBER = 57362;
// Numbers above this mean nothing to us; capping them keeps the arithmetic in range.
constexpr int NUMBER_CAP = 100000;

// The numbers of a parameter string such as "1;5": decimal fields separated by ';'.
struct Parameters {
    static constexpr std::size_t MAX_FIELDS = 4;
    std::array<int, MAX_FIELDS> values{};
    std::size_t count = 0;
    bool valid = true;
};

Parameters parseParameters(std::string_view text) {
    Parameters result;
    if (text.empty()) {
        return result;
    }
    int value = -1;  // -1: an empty field, which no key uses
    for (const char c : text) {
        if (c == ';') {
            if (result.count == Parameters::MAX_FIELDS) {
                result.valid = false;
                return result;
            }
            result.values[result.count++] = value;
            value = -1;
        } else if (c >= '0' && c <= '9') {
            value = value < 0 ? 0 : value;
            if (value < NUMBER_CAP) {
                value = value * 10 + (c - '0');
            }
        } else {
            // Private markers ('<', '=', '>', '?') and ':' sub-parameters: replies and
            // reports, never keys.
            result.valid = false;
            return result;
        }
    }
    if (result.count == Parameters::MAX_FIELDS || value < 0) {
        result.valid = false;
        return result;
    }
    result.values[result.count++] = value;
    return result;
}

// A modifier parameter is 1 plus the bits Shift 1, Alt 2, Ctrl 4 and Meta 8; Meta counts as
// Alt, as the PC keyboard has no Meta.
std::optional<std::uint8_t> modifiersOf(int parameter) {
    if (parameter < 1 || parameter > 16) {
        return std::nullopt;
    }
    const int bits = parameter - 1;
    auto held = static_cast<std::uint8_t>(bits & 7);
    if ((bits & 8) != 0) {
        held |= MODIFIER_ALT;
    }
    return held;
}

// The modifiers of a letter-final sequence: none for "" or "1", m for "1;m". SS3 also takes
// the older single "m" form.
std::optional<std::uint8_t> letterModifiers(const Parameters& p, bool singleIsModifier) {
    if (p.count == 0) {
        return std::uint8_t{0};
    }
    if (p.count == 1) {
        if (p.values[0] == 1) {
            return std::uint8_t{0};
        }
        return singleIsModifier ? modifiersOf(p.values[0]) : std::nullopt;
    }
    if (p.count == 2 && p.values[0] == 1) {
        return modifiersOf(p.values[1]);
    }
    return std::nullopt;
}

// The keys named by a final letter in both CSI and SS3 form.
std::optional<KeyCode> letterKey(unsigned char finalByte) {
    switch (finalByte) {
        case 'A':
            return KeyCode::Up;
        case 'B':
            return KeyCode::Down;
        case 'C':
            return KeyCode::Right;
        case 'D':
            return KeyCode::Left;
        case 'H':
            return KeyCode::Home;
        case 'F':
            return KeyCode::End;
        case 'P':
            return KeyCode::F1;
        case 'Q':
            return KeyCode::F2;
        case 'R':
            return KeyCode::F3;
        case 'S':
            return KeyCode::F4;
        default:
            return std::nullopt;
    }
}

// rxvt's lower-case arrows: CSI a..d with Shift, SS3 a..d with Ctrl.
std::optional<KeyCode> lowerArrow(unsigned char finalByte) {
    switch (finalByte) {
        case 'a':
            return KeyCode::Up;
        case 'b':
            return KeyCode::Down;
        case 'c':
            return KeyCode::Right;
        case 'd':
            return KeyCode::Left;
        default:
            return std::nullopt;
    }
}

// The numbered keys of CSI n ~. 1 and 4 are Home and End on tmux, screen and the Linux
// console, 7 and 8 on rxvt. 25 to 34 are the VT220's F13 to F20, which rxvt and the Linux
// console send for shifted function keys; they are named here as rxvt names them.
struct NumberedKey {
    int number;
    KeyCode code;
    std::uint8_t modifiers;
};

constexpr NumberedKey NUMBERED_KEYS[] = {
    {1, KeyCode::Home, 0},
    {2, KeyCode::Insert, 0},
    {3, KeyCode::Delete, 0},
    {4, KeyCode::End, 0},
    {5, KeyCode::PageUp, 0},
    {6, KeyCode::PageDown, 0},
    {7, KeyCode::Home, 0},
    {8, KeyCode::End, 0},
    {11, KeyCode::F1, 0},
    {12, KeyCode::F2, 0},
    {13, KeyCode::F3, 0},
    {14, KeyCode::F4, 0},
    {15, KeyCode::F5, 0},
    {17, KeyCode::F6, 0},
    {18, KeyCode::F7, 0},
    {19, KeyCode::F8, 0},
    {20, KeyCode::F9, 0},
    {21, KeyCode::F10, 0},
    {23, KeyCode::F11, 0},
    {24, KeyCode::F12, 0},
    {25, KeyCode::F3, MODIFIER_SHIFT},
    {26, KeyCode::F4, MODIFIER_SHIFT},
    {28, KeyCode::F5, MODIFIER_SHIFT},
    {29, KeyCode::F6, MODIFIER_SHIFT},
    {31, KeyCode::F7, MODIFIER_SHIFT},
    {32, KeyCode::F8, MODIFIER_SHIFT},
    {33, KeyCode::F9, MODIFIER_SHIFT},
    {34, KeyCode::F10, MODIFIER_SHIFT},
};

std::optional<Key> numberedKey(int number) {
    for (const NumberedKey& entry : NUMBERED_KEYS) {
        if (entry.number == number) {
            return Key::named(entry.code, entry.modifiers);
        }
    }
    return std::nullopt;
}

// CSI n ~ and CSI n;m ~; rxvt ends the same numbers with '$' for Shift, '^' for Ctrl and
// '@' for both.
std::optional<Key> decodeNumbered(const Parameters& p, unsigned char finalByte) {
    if (p.count == 0 || p.count > 2) {
        return std::nullopt;
    }
    std::optional<Key> key = numberedKey(p.values[0]);
    if (!key) {
        return std::nullopt;
    }
    std::uint8_t held = 0;
    if (p.count == 2) {
        const auto modifiers = modifiersOf(p.values[1]);
        if (finalByte != '~' || !modifiers) {
            return std::nullopt;
        }
        held = *modifiers;
    }
    if (finalByte == '$') {
        held |= MODIFIER_SHIFT;
    } else if (finalByte == '^') {
        held |= MODIFIER_CTRL;
    } else if (finalByte == '@') {
        held |= MODIFIER_CTRL | MODIFIER_SHIFT;
    }
    return withModifiers(*key, held);
}

std::optional<Key> decodeCsi(const Parameters& p, unsigned char finalByte) {
    if (const auto code = letterKey(finalByte)) {
        const auto held = letterModifiers(p, false);
        return held ? std::optional<Key>(Key::named(*code, *held)) : std::nullopt;
    }
    if (const auto code = lowerArrow(finalByte)) {
        return p.count == 0 ? std::optional<Key>(Key::named(*code, MODIFIER_SHIFT)) : std::nullopt;
    }
    switch (finalByte) {
        case 'Z': {
            const auto held = letterModifiers(p, false);
            return held ? std::optional<Key>(Key::named(KeyCode::ShiftTab, *held | MODIFIER_SHIFT))
                        : std::nullopt;
        }
        case '~':
        case '$':
        case '^':
        case '@':
            return decodeNumbered(p, finalByte);
        case 'u':
            // Pause, alone or with modifiers: the break request.
            if (p.count >= 1 && p.count <= 2 && p.values[0] == PAUSE_KEY_NUMBER) {
                return Key::named(KeyCode::Break);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The numeric keypad in application mode sends SS3 and a letter for its characters.
std::optional<unsigned char> keypadByte(unsigned char finalByte) {
    if (finalByte >= 'p' && finalByte <= 'y') {
        return static_cast<unsigned char>('0' + (finalByte - 'p'));
    }
    switch (finalByte) {
        case 'M':
            return ctrl('M');
        case 'X':
            return static_cast<unsigned char>('=');
        case 'j':
            return static_cast<unsigned char>('*');
        case 'k':
            return static_cast<unsigned char>('+');
        case 'l':
            return static_cast<unsigned char>(',');
        case 'm':
            return static_cast<unsigned char>('-');
        case 'n':
            return static_cast<unsigned char>('.');
        case 'o':
            return static_cast<unsigned char>('/');
        default:
            return std::nullopt;
    }
}

std::optional<Key> decodeSs3(const Parameters& p, unsigned char finalByte) {
    const auto held = letterModifiers(p, true);
    if (!held) {
        return std::nullopt;
    }
    if (const auto code = letterKey(finalByte)) {
        return Key::named(*code, *held);
    }
    if (const auto code = lowerArrow(finalByte)) {
        return Key::named(*code, *held | MODIFIER_CTRL);
    }
    if (const auto byte = keypadByte(finalByte)) {
        return Key::ofByte(*byte);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Key> decodeSequence(bool csi, std::string_view parameters, unsigned char finalByte) {
    const Parameters p = parseParameters(parameters);
    if (!p.valid) {
        return std::nullopt;
    }
    return csi ? decodeCsi(p, finalByte) : decodeSs3(p, finalByte);
}

}  // namespace wayp
