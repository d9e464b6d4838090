#include "platform/terminal/escape_keys.h"

#include <array>
#include <utility>
#include <vector>

namespace bm {

namespace {

constexpr int kMissing = -1;
constexpr int kLargestParameter = 99999;

// PC scan codes of F11 and F12 with Shift, Ctrl and Alt.
constexpr std::uint8_t kShiftF11 = 135, kCtrlF11 = 137, kAltF11 = 139;

// Cursor and editing keys that have a Ctrl form of their own.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kCtrlForms = {{
    {scan::Left, scan::CtrlLeft},
    {scan::Right, scan::CtrlRight},
    {scan::Up, scan::CtrlUp},
    {scan::Down, scan::CtrlDown},
    {scan::Home, scan::CtrlHome},
    {scan::End, scan::CtrlEnd},
    {scan::PageUp, scan::CtrlPageUp},
    {scan::PageDown, scan::CtrlPageDown},
}};

// The parameters as numbers (kMissing where empty); nothing when a byte is not a digit or ';'.
std::optional<std::vector<int>> numbers(std::string_view parameters) {
    std::vector<int> values{kMissing};
    for (const char c : parameters) {
        if (c == ';') {
            values.push_back(kMissing);
        } else if (c >= '0' && c <= '9') {
            int& value = values.back();
            value = value == kMissing ? 0 : value;
            if (value <= kLargestParameter) value = value * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return values;
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4); Meta and above are ignored.
std::uint8_t modifiersOf(const std::vector<int>& values, std::size_t index) {
    if (index >= values.size() || values[index] < 2) return 0;
    return static_cast<std::uint8_t>((values[index] - 1) & (mod::Shift | mod::Alt | mod::Ctrl));
}

// The scan code a key has with these modifiers: the PC's own codes where it has them.
KeyEvent modifiedKey(std::uint8_t code, std::uint8_t mods) {
    std::uint8_t result = code;
    if (code >= scan::F1 && code <= scan::F10) {
        const int offset = code - scan::F1;
        if (mods & mod::Alt) result = static_cast<std::uint8_t>(scan::AltF1 + offset);
        else if (mods & mod::Ctrl) result = static_cast<std::uint8_t>(scan::CtrlF1 + offset);
        else if (mods & mod::Shift) result = static_cast<std::uint8_t>(scan::ShiftF1 + offset);
    } else if (code == scan::F11 || code == scan::F12) {
        const int offset = code - scan::F11;
        if (mods & mod::Alt) result = static_cast<std::uint8_t>(kAltF11 + offset);
        else if (mods & mod::Ctrl) result = static_cast<std::uint8_t>(kCtrlF11 + offset);
        else if (mods & mod::Shift) result = static_cast<std::uint8_t>(kShiftF11 + offset);
    } else if (mods & mod::Ctrl) {
        for (const auto& [plain, withCtrl] : kCtrlForms) {
            if (plain == code) result = withCtrl;
        }
    }
    return KeyEvent{0, result, mods};
}

// ESC [ n ~ in its VT220, linux-console, rxvt and tmux numbers.
std::optional<std::uint8_t> tildeKey(int number) {
    switch (number) {
        case 1: case 7: return scan::Home;
        case 2: return scan::Insert;
        case 3: return scan::Delete;
        case 4: case 8: return scan::End;
        case 5: return scan::PageUp;
        case 6: return scan::PageDown;
        case 11: case 12: case 13: case 14: case 15:
            return static_cast<std::uint8_t>(scan::F1 + number - 11);
        case 17: case 18: case 19: case 20: case 21:
            return static_cast<std::uint8_t>(scan::F1 + 5 + number - 17);
        case 23: return scan::F11;
        case 24: return scan::F12;
        default: return std::nullopt;
    }
}

// The final byte shared by CSI and SS3 forms: cursor keys, Home, End, F1-F4.
std::optional<std::uint8_t> letterKey(char final) {
    switch (final) {
        case 'A': return scan::Up;
        case 'B': return scan::Down;
        case 'C': return scan::Right;
        case 'D': return scan::Left;
        case 'H': return scan::Home;
        case 'F': return scan::End;
        case 'P': case 'Q': case 'R': case 'S':
            return static_cast<std::uint8_t>(scan::F1 + final - 'P');
        default: return std::nullopt;
    }
}

// rxvt's and screen's arrows with a modifier: ESC [ a-d with Shift, ESC O a-d with Ctrl.
std::optional<std::uint8_t> rxvtArrow(char final) {
    switch (final) {
        case 'a': return scan::Up;
        case 'b': return scan::Down;
        case 'c': return scan::Right;
        case 'd': return scan::Left;
        default: return std::nullopt;
    }
}

// The PC's codes of the keys held with Alt that are neither letters nor control characters:
// the key's plain and shifted characters and its code (Alt+1 to Alt+= have codes of their own).
struct AltCode {
    char plain;
    char shifted;
    std::uint8_t code;
};
constexpr std::array<AltCode, 22> kAltCodes = {{
    {'1', '!', 120}, {'2', '@', 121}, {'3', '#', 122}, {'4', '$', 123},  {'5', '%', 124},  {'6', '^', 125},
    {'7', '&', 126}, {'8', '*', 127}, {'9', '(', 128}, {'0', ')', 129},  {'-', '_', 130},  {'=', '+', 131},
    {'[', '{', 26},  {']', '}', 27},  {';', ':', 39},  {'\'', '"', 40}, {'`', '~', 41},   {'\\', '|', 43},
    {',', '<', 51},  {'.', '>', 52},  {'/', '?', 53},  {' ', ' ', 57},
}};
constexpr std::uint8_t kAltEsc = 1, kAltBackspace = 14, kAltEnter = 28, kAltTab = 165;

std::optional<KeyEvent> altCodeOf(char c, std::uint8_t mods) {
    for (const AltCode& key : kAltCodes) {
        if (key.plain == c) return KeyEvent{0, key.code, mods};
        if (key.shifted == c) return KeyEvent{0, key.code, static_cast<std::uint8_t>(mods | mod::Shift)};
    }
    return std::nullopt;
}

// ESC [ < button ; column ; row M (press, motion) or m (release).
std::optional<InputEvent> mouseEvent(std::string_view parameters, char final) {
    const auto values = numbers(parameters.substr(1));
    if (!values || values->size() != 3) return std::nullopt;
    const int code = (*values)[0], column = (*values)[1], row = (*values)[2];
    if (code < 0 || column < 1 || row < 1) return std::nullopt;
    if (code & 128) return std::nullopt;  // buttons 8-11 (back, forward): not the left button
    MouseEvent event;
    event.column = column;
    event.row = row;
    if (code & 4) event.mods |= mod::Shift;
    if (code & 8) event.mods |= mod::Alt;
    if (code & 16) event.mods |= mod::Ctrl;
    const int button = code & 3;
    if (code & 64) {
        if (button > 1) return std::nullopt;  // sideways wheels
        event.action = button == 0 ? MouseEvent::Action::WheelUp : MouseEvent::Action::WheelDown;
    } else if (code & 32) {
        event.action = button == 3 ? MouseEvent::Action::Move : MouseEvent::Action::Drag;
        event.button = button == 3 ? 0 : button;
    } else {
        if (button == 3) return std::nullopt;
        event.action = final == 'm' ? MouseEvent::Action::Release : MouseEvent::Action::Press;
        event.button = button;
    }
    return event;
}

}  // namespace

std::optional<InputEvent> csiEvent(const CsiSequence& sequence) {
    if (!sequence.intermediates.empty()) return std::nullopt;
    if (sequence.parameters.starts_with('<') && (sequence.final == 'M' || sequence.final == 'm')) {
        return mouseEvent(sequence.parameters, sequence.final);
    }
    const auto values = numbers(sequence.parameters);
    if (!values) return std::nullopt;
    if (sequence.final == '~') {
        const auto key = tildeKey((*values)[0]);
        if (!key) return std::nullopt;
        return modifiedKey(*key, modifiersOf(*values, 1));
    }
    if (sequence.final == 'Z') return KeyEvent{0, scan::ShiftTab, mod::Shift};
    // A cursor position report (row other than 1) answers a question; modified F3 is CSI 1 ; m R.
    if (sequence.final == 'R' && values->size() == 2 && (*values)[0] != 1) return std::nullopt;
    if (const auto arrow = rxvtArrow(sequence.final); arrow && sequence.parameters.empty()) {
        return modifiedKey(*arrow, mod::Shift);
    }
    const auto key = letterKey(sequence.final);
    if (!key) return std::nullopt;
    return modifiedKey(*key, modifiersOf(*values, 1));
}

std::optional<InputEvent> ss3Event(char final) {
    if (final == 'M') return charKey(13);  // ENTER on the keypad in application mode
    if (const auto arrow = rxvtArrow(final)) return modifiedKey(*arrow, mod::Ctrl);
    const auto key = letterKey(final);
    if (!key) return std::nullopt;
    return extendedKey(*key);
}

std::optional<InputEvent> linuxFunctionKey(char final) {
    if (final < 'A' || final > 'E') return std::nullopt;
    return extendedKey(static_cast<std::uint8_t>(scan::F1 + final - 'A'));
}

std::optional<KeyEvent> altKeyOf(std::uint8_t byte) {
    constexpr std::uint8_t ctrlAlt = mod::Ctrl | mod::Alt;
    switch (byte) {
        case 27: return KeyEvent{0, kAltEsc, mod::Alt};
        case 8: case 127: return KeyEvent{0, kAltBackspace, mod::Alt};
        case 9: return KeyEvent{0, kAltTab, mod::Alt};
        case 10: case 13: return KeyEvent{0, kAltEnter, mod::Alt};
        case 0: return altCodeOf(' ', ctrlAlt);
        default: break;
    }
    if (byte >= 0x80) return std::nullopt;
    if (byte >= 0x1C && byte < 0x20) return altCodeOf("\\]6-"[byte - 0x1C], ctrlAlt);
    if (byte < 0x20) return KeyEvent{0, scan::altLetter(static_cast<char>('A' + byte - 1)), ctrlAlt};
    const char c = static_cast<char>(byte);
    if (const std::uint8_t letter = scan::altLetter(c)) return KeyEvent{0, letter, mod::Alt};
    return altCodeOf(c, mod::Alt);
}

KeyEvent withAlt(const KeyEvent& key) {
    if (key.ch != 0) return altKeyOf(key.ch).value_or(key);
    return modifiedKey(key.scan, static_cast<std::uint8_t>(key.mods | mod::Alt));
}

}  // namespace bm
