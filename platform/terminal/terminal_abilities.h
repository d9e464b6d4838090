#pragma once
// What a terminal is known to honour beyond the ECMA-48 basics every terminal has (cursor
// moves, SGR colours). The writer uses a feature only where it is known to work; the
// defaults are what any terminal does.

namespace bm {

struct TerminalAbilities {
    // REP (CSI n b) repeats an ASCII glyph just written.
    bool repeatAscii = false;
    // REP repeats any glyph just written, box drawing included.
    bool repeatAny = false;
    // DEC special graphics in G1, shifted in with SO and out with SI, draws single lines and
    // the medium shade as one ASCII byte each.
    bool lineDrawing = false;
    // ECH fills with the current background colour (terminfo's bce); elsewhere it may fill
    // with the default background, so blanks are written instead.
    bool eraseInColour = false;
    bool operator==(const TerminalAbilities&) const = default;
};

}  // namespace bm
