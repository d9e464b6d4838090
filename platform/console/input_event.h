#pragma once
// What the keyboard, the mouse and the terminal's paste deliver to the program.

#include <cstdint>
#include <string>
#include <variant>

namespace bm {

// Standard PC scan codes of the extended keys (character 0 followed by the code).
namespace scan {
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t F1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PageUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PageDown = 81;
inline constexpr std::uint8_t Insert = 82;
inline constexpr std::uint8_t Delete = 83;
inline constexpr std::uint8_t ShiftF1 = 84;  // Shift+F1-F10 are 84-93
inline constexpr std::uint8_t CtrlF1 = 94;   // Ctrl+F1-F10 are 94-103
inline constexpr std::uint8_t AltF1 = 104;   // Alt+F1-F10 are 104-113
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlEnd = 117;
inline constexpr std::uint8_t CtrlPageDown = 118;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t CtrlPageUp = 132;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t CtrlUp = 141;
inline constexpr std::uint8_t CtrlDown = 145;
// Alt+letter gives the scan code of the letter's key.
std::uint8_t altLetter(char letter);  // 'A'..'Z' (either case) -> 30, 48, ...; 0 for others
char letterOfAltScan(std::uint8_t code);  // the inverse, upper case; 0 when none
}  // namespace scan

namespace mod {
inline constexpr std::uint8_t Shift = 1;
inline constexpr std::uint8_t Alt = 2;
inline constexpr std::uint8_t Ctrl = 4;
}  // namespace mod

// ch != 0: a character (13 ENTER, 27 ESC, 8 Backspace, 9 Tab, 1-26 Ctrl+letter, CP437 bytes).
// ch == 0: an extended key identified by scan. mods tells Shift/Alt/Ctrl where the terminal says.
struct KeyEvent {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
    std::uint8_t mods = 0;
    bool operator==(const KeyEvent&) const = default;
};

struct MouseEvent {
    enum class Action : std::uint8_t { Press, Release, Drag, Move, WheelUp, WheelDown };
    Action action = Action::Press;
    int button = 0;   // 0 left, 1 middle, 2 right
    int row = 1;      // screen position, 1-based
    int column = 1;
    std::uint8_t mods = 0;
    int clicks = 1;   // on a press: 2 for the second of a double click, 3 for a triple
    bool operator==(const MouseEvent&) const = default;
};

// Text pasted into the terminal, already in CP437 with line breaks as CR LF.
struct PasteEvent {
    std::string text;
    bool operator==(const PasteEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, PasteEvent>;

// Helpers for building events in code and tests.
constexpr KeyEvent charKey(std::uint8_t ch) { return KeyEvent{ch, 0, 0}; }
constexpr KeyEvent extendedKey(std::uint8_t code, std::uint8_t mods = 0) { return KeyEvent{0, code, mods}; }

// The same key as far as the console's key read tells keys apart: a character by its
// code, an extended key by its scan code, whatever the modifiers.
constexpr bool sameKey(const KeyEvent& a, const KeyEvent& b) {
    return a.ch == b.ch && (a.ch != 0 || a.scan == b.scan);
}

}  // namespace bm
