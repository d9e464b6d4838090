#pragma once
// The pieces the terminal writer builds a frame from: colours (one SGR), glyphs in UTF-8 or
// in DEC line drawing, REP, ECH and the shifts between the two character sets. Each piece is
// appended to the output, so that its cost is its length.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/page.h"
#include "platform/terminal/terminal_abilities.h"

namespace bm {

// The terminal's colours as far as they are known; -1 where unknown. As a need, -1 is a part
// the cell does not care about (the foreground and blink of a blank).
struct Pen {
    int fg = -1;
    int bg = -1;
    int blink = -1;
    bool operator==(const Pen&) const = default;
};

// G0 (ASCII and UTF-8) or G1 (DEC special graphics) shifted in.
enum class CharacterSet : std::uint8_t { Text, Lines };

// A cursor coordinate the writer cannot vouch for.
inline constexpr int kUnknownPosition = 0;

// The terminal as far as the writer knows it: colours, character set, cursor.
struct WriterState {
    Pen pen;
    CharacterSet set = CharacterSet::Text;
    int row = kUnknownPosition;
    int column = kUnknownPosition;
};

// One way of writing a glyph: its bytes, the set they need, and whether REP may repeat it.
struct GlyphForm {
    std::string_view bytes;
    CharacterSet set = CharacterSet::Text;
    bool repeatable = false;
};

struct GlyphForms {
    std::array<GlyphForm, 2> forms{};
    int count = 0;
};

// The ANSI palette index (0-15) of a console colour (0-15).
int ansiColour(int consoleColour);

// A cell that shows no glyph: only its background is seen.
inline bool isBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }
// Two cells a user cannot tell apart.
inline bool looksSame(const Cell& a, const Cell& b) { return a == b || (isBlank(a) && isBlank(b) && a.bg == b.bg); }
// What the pen must be to write the cell.
inline Pen penNeededFor(const Cell& cell) {
    return isBlank(cell) ? Pen{-1, cell.bg, -1} : Pen{cell.fg, cell.bg, cell.blink ? 1 : 0};
}

// Sets with one SGR whatever of `need` the terminal does not have yet; the pen afterwards.
Pen appendPen(std::string& out, const Pen& current, const Pen& need);
void appendShift(std::string& out, CharacterSet from, CharacterSet to);
// REP of the glyph just written, `count` more times.
void appendRepeat(std::string& out, int count);
// ECH: `count` cells from the cursor become blanks of the current background; the cursor stays.
void appendErase(std::string& out, int count);
// CSI, the number unless it is 1 (every sequence used here defaults to 1), the final byte.
void appendCsi(std::string& out, int value, char final);
void appendNumber(std::string& out, int value);

// The forms the glyph of a CP437 byte can be written in on a terminal with these abilities.
GlyphForms glyphForms(std::uint8_t ch, const TerminalAbilities& abilities);
// The same for every byte at once, made once per set of abilities and kept: index it by byte.
const std::array<GlyphForms, 256>& glyphFormTable(const TerminalAbilities& abilities);

// DEC special graphics: G1 designated as line drawing (sent once at the start of a full frame).
inline constexpr std::string_view kDesignateLineDrawing = "\x1b)0";

}  // namespace bm
