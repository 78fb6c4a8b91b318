#pragma once

#include <cstdint>

namespace wayp {

// What a key press is: a byte (a character or a control code), or one of the keys that have
// no byte of their own.
enum class KeyCode : std::uint8_t {
    Byte,  // Key::byte holds the code, 0x00-0xFF
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ShiftTab,
    Break,       // Ctrl-Break or Pause, where the terminal sends anything for it
    Unknown,     // a sequence that means no key we know; swallowed whole, never typed
    EndOfInput,  // the keyboard or standard input has nothing more to give
    // No key: the wait for one was interrupted by a resize of the window or a continue after
    // a stop, so that what is shown can be set right before the next key.
    WindowChanged,
};

// Modifier bits, numbered as terminals number them (their modifier parameter less one).
inline constexpr std::uint8_t MODIFIER_SHIFT = 1;
inline constexpr std::uint8_t MODIFIER_ALT = 2;
inline constexpr std::uint8_t MODIFIER_CTRL = 4;

// The control byte that Ctrl gives with `letter`, one of @ A-Z [ \ ] ^ _: ctrl('M') is CR.
constexpr unsigned char ctrl(char letter) {
    return static_cast<unsigned char>(letter & 0x1F);
}

// Backspace arrives as the byte of Ctrl-H, whatever the terminal sends for it, since both
// edit alike.
inline constexpr unsigned char BACKSPACE_BYTE = ctrl('H');
inline constexpr unsigned char ESCAPE_BYTE = ctrl('[');

// One key press with the modifiers held. Alt with a character is a Byte key with
// MODIFIER_ALT; a plain byte carries no modifiers, its control code already says Ctrl.
struct Key {
    KeyCode code = KeyCode::Unknown;
    unsigned char byte = 0;
    std::uint8_t modifiers = 0;
    // A typed character that the entry cannot hold as itself came as this byte instead.
    bool unshowable = false;

    static constexpr Key ofByte(unsigned char value, std::uint8_t held = 0) {
        return {KeyCode::Byte, value, held, false};
    }
    static constexpr Key named(KeyCode keyCode, std::uint8_t held = 0) {
        return {keyCode, 0, held, false};
    }
    constexpr bool isByte(unsigned char value) const {
        return code == KeyCode::Byte && byte == value && modifiers == 0;
    }
    constexpr bool has(std::uint8_t modifier) const { return (modifiers & modifier) != 0; }

    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// F1 to F12 by number; `number` must lie in 1..12.
constexpr KeyCode functionKey(int number) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
}

constexpr bool isFunctionKey(KeyCode keyCode) {
    return keyCode >= KeyCode::F1 && keyCode <= KeyCode::F12;
}

}  // namespace wayp
