#pragma once
// What a terminal is known to honour beyond the ECMA-48 basics every terminal has (cursor
// moves, SGR colours). The writer uses a feature only where it is known to work; the
// defaults are what any terminal does.

namespace bm {

class LocalGlyphs;

struct TerminalAbilities {
    // REP (CSI n b) repeats an ASCII glyph just written.
    bool repeatAscii = false;
    // REP repeats any glyph just written, box drawing included.
    bool repeatAny = false;
    // DEC special graphics in G1, shifted in with SO and out with SI, draws single lines and
    // the medium shade as one ASCII byte each.
    bool lineDrawing = false;
    // Line drawing is designated into G0 and back (ESC ( 0, ESC ( B) instead of shifted in
    // from G1: on an 8-bit terminal G1 may stand in the upper half too, where the glyphs of
    // the locale's set are.
    bool linesInG0 = false;
    // ECH fills with the current background colour (terminfo's bce); elsewhere it may fill
    // with the default background, so blanks are written instead.
    bool eraseInColour = false;
    // The glyphs in the locale's character set where it is not UTF-8; none: UTF-8.
    const LocalGlyphs* localGlyphs = nullptr;
    bool operator==(const TerminalAbilities&) const = default;
};

}  // namespace bm
