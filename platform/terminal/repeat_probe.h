#pragma once
// The start-up question to the terminal, asked once: which glyphs it repeats with REP (a
// box-drawing glyph and REP once, an ASCII glyph and REP twice, then a cursor position
// request; the column of the answer tells which repeats took effect: 3 none, 5 the ASCII
// one only, 6 both), which program it is (the secondary device attributes), and last a
// primary device attributes request, which every terminal answers, so the answers are
// complete as soon as that one comes. Only a terminal that answers nothing is waited for.
// A terminal that repeats only ASCII glyphs draws lines with DEC line drawing, whose glyphs
// are ASCII bytes; one that repeats every glyph needs no line drawing.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_abilities.h"

namespace bm {

// Written on row 2 of the alternate screen, so that the answer (CSI 2 ; column R) cannot be
// a key: modified F3 comes as CSI 1 ; modifiers R. The first frame clears what it drew.
inline constexpr std::string_view kRepeatProbe = "\x1b[2H\xe2\x94\x80\x1b[bx\x1b[2b\x1b[6n\x1b[>c\x1b[c";
// The same on a terminal whose character set is not UTF-8, with an ASCII glyph first: the
// column is 6 where REP repeats ASCII glyphs, 3 where it does nothing.
inline constexpr std::string_view kRepeatProbeAscii = "\x1b[2H-\x1b[bx\x1b[2b\x1b[6n\x1b[>c\x1b[c";
// How long the start waits for a terminal that answers nothing; it is then taken to have no
// REP.
inline constexpr std::chrono::milliseconds kProbePatience{300};

// The terminal program, as its secondary device attributes name it (83 'S', 84 'T').
enum class Emulator : std::uint8_t { Unknown, Screen, Tmux };

struct ProbeAnswer {
    TerminalAbilities abilities;  // as far as REP and line drawing go
    Emulator emulator = Emulator::Unknown;
    std::string unread;  // everything else the terminal sent meanwhile (typed keys), in order
};

// The answers among the bytes the terminal sent since the probe; nothing while the primary
// device attributes have not come.
std::optional<ProbeAnswer> readProbeAnswer(std::string_view received);
// What the answers that came tell, when the last one never does.
ProbeAnswer readPartialAnswer(std::string_view received);

// Writes `probe` to `out` and reads `in` until the answers come or `patience` passes. The
// bytes that were not an answer are left in `unread`, to be decoded as keys.
ProbeAnswer probeTerminal(int in, int out, std::chrono::milliseconds patience,
                          std::string_view probe = kRepeatProbe);

}  // namespace bm
