#pragma once
// Turns the bytes a terminal sends into key, mouse and paste events. Pure: bytes and the
// time they arrived go in, events come out, so a lone ESC is a matter of a time value.
//
// Understood: CSI and SS3 cursor and editing keys in xterm, VT220, linux-console and tmux
// forms, F1-F12, xterm modifiers (ESC [ 1 ; 5 D), Shift+Tab, any key with Alt as ESC and
// that key's bytes (never as ESC and the key), Backspace as 127 or 8, ENTER as CR or LF,
// typed UTF-8 (to CP437, see cp437_text.h: what arrives in one read is normalised together;
// what has no form is dropped and counted as a loss), SGR mouse reports and bracketed
// paste. Sequences it does not know are dropped whole; a
// broken one is dropped up to the byte that broke it, which is then read afresh.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/input_event.h"
#include "platform/text/cp437_text.h"

namespace bm {

class KeyDecoder {
public:
    // A lone ESC is the ESC key once this long has passed without a byte following it.
    static constexpr std::int64_t kEscapeTimeoutMs = 25;
    // A paste whose end marker never comes is delivered after this long without a byte.
    static constexpr std::int64_t kPasteTimeoutMs = 1000;

    // Decodes bytes that arrived at nowMs (a steady clock in milliseconds).
    std::vector<InputEvent> feed(std::string_view bytes, std::int64_t nowMs);
    // Settles an unfinished sequence whose time is up (the lone ESC); nothing before then.
    std::vector<InputEvent> timeout(std::int64_t nowMs);
    // When timeout() has something to settle; nothing while no bytes wait.
    std::optional<std::int64_t> deadline() const;
    // How many keystrokes and pastes lost a character since the last call (each one is told
    // to the user by a tone).
    std::size_t takeLosses();

private:
    void decodePending(std::vector<InputEvent>& events);
    void typeText(std::string_view utf8, std::vector<InputEvent>& events);
    void endPaste(std::vector<InputEvent>& events);

    std::string pending_;      // bytes of a sequence not yet complete
    std::string pasteBytes_;   // the raw text of a paste under way
    bool inPaste_ = false;
    std::int64_t lastByteMs_ = 0;
    std::size_t losses_ = 0;
};

// The text of a paste in CP437: UTF-8 converted as cp437_text.h says (tabs kept, other
// control characters left out), line breaks (CR LF, LF or CR) as CR LF; `dropped` names the
// characters that had no form.
Cp437Text pasteText(std::string_view utf8);

}  // namespace bm
