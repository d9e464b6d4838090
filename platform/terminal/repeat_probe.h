#pragma once
// Which glyphs the terminal repeats with REP, asked once at start-up: a box-drawing glyph
// and REP once, an ASCII glyph and REP twice, then a cursor position request. The column of
// the answer tells which repeats took effect (3: none, 5: the ASCII one only, 6: both).
// A terminal that repeats only ASCII glyphs draws lines with DEC line drawing, whose glyphs
// are ASCII bytes; one that repeats every glyph needs no line drawing.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_abilities.h"

namespace bm {

// Written on row 2 of the alternate screen, so that the answer (CSI 2 ; column R) cannot be
// a key: modified F3 comes as CSI 1 ; modifiers R. The first frame clears what it drew.
inline constexpr std::string_view kRepeatProbe = "\x1b[2H\xe2\x94\x80\x1b[bx\x1b[2b\x1b[6n";
// How long the start waits for the answer; a terminal that has not answered by then is
// taken to have no REP.
inline constexpr std::chrono::milliseconds kProbePatience{300};

struct ProbeAnswer {
    TerminalAbilities abilities;
    std::string unread;  // everything else the terminal sent meanwhile (typed keys), in order
};

// The answer among the bytes the terminal sent since the probe; nothing while it has not come.
std::optional<ProbeAnswer> readProbeAnswer(std::string_view received);

// Writes the probe to `out` and reads `in` until the answer comes or `patience` passes. The
// bytes that were not the answer are left in `unread`, to be decoded as keys.
TerminalAbilities probeTerminal(int in, int out, std::chrono::milliseconds patience, std::string& unread);

}  // namespace bm
