#pragma once
// The events that complete CSI and SS3 sequences stand for.

#include <optional>
#include <string_view>

#include "platform/console/input_event.h"

namespace bm {

// A CSI sequence split into its parts: ESC [ <parameters> <intermediates> <final>.
struct CsiSequence {
    std::string_view parameters;     // bytes 0x30-0x3F, e.g. "1;5" or "<0;12;3"
    std::string_view intermediates;  // bytes 0x20-0x2F
    char final = 0;
};

// What a CSI sequence means; nothing for sequences without a meaning here (they are dropped).
// Bracketed paste markers are not events and are recognised by the decoder itself.
std::optional<InputEvent> csiEvent(const CsiSequence& sequence);
// What ESC O <final> means; nothing when unknown.
std::optional<InputEvent> ss3Event(char final);
// ESC [ [ A-E, the linux console's F1-F5.
std::optional<InputEvent> linuxFunctionKey(char final);

// The key that ESC and then at once this byte stand for: the byte's key typed with Alt, in
// the PC's codes (letters, digits, punctuation, Backspace, Tab, ENTER, ESC and Space have
// their own; a control character is Ctrl+Alt with its letter). Nothing for a byte of a
// character beyond ASCII, which no Alt combination here uses.
std::optional<KeyEvent> altKeyOf(std::uint8_t byte);
// A decoded key with Alt held as well (ESC before a whole key sequence).
KeyEvent withAlt(const KeyEvent& key);

}  // namespace bm
