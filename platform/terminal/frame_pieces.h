#pragma once
// The pieces the terminal writer builds a frame from: colours (one SGR), glyphs in UTF-8 or
// in DEC line drawing, REP, ECH and the shifts between the two character sets. Each piece is
// appended to the output, so that its cost is its length.

#include <array>
#include <bit>
#include <charconv>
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
inline int ansiColour(int consoleColour) {
    constexpr std::array<int, 16> kAnsiOfConsole = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    return kAnsiOfConsole[static_cast<std::size_t>(consoleColour) & 15];
}

// A cell that shows no glyph: only its background is seen.
inline bool isBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }
// Two cells a user cannot tell apart.
// (A cell is its four bytes, so one 32-bit comparison tells equal cells.)
inline bool looksSame(const Cell& a, const Cell& b) {
    static_assert(sizeof(Cell) == sizeof(std::uint32_t), "a cell is its four bytes, without padding");
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (isBlank(a) && isBlank(b) && a.bg == b.bg);
}
// What the pen must be to write the cell.
inline Pen penNeededFor(const Cell& cell) {
    return isBlank(cell) ? Pen{-1, cell.bg, -1} : Pen{cell.fg, cell.bg, cell.blink ? 1 : 0};
}

// Where the pieces go: a std::string, or a ByteCount where only their length matters.
// Counts the bytes appended instead of keeping them: the row search prices each step so.
struct ByteCount {
    std::size_t size = 0;
    void operator+=(char) { ++size; }
    void operator+=(std::string_view bytes) { size += bytes.size(); }
    void append(const char* begin, const char* end) { size += static_cast<std::size_t>(end - begin); }
    void append(std::size_t count, char) { size += count; }
};

template <typename Out>
void appendNumber(Out& out, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// CSI, the number unless it is 1 (every sequence used here defaults to 1), the final byte.
template <typename Out>
void appendCsi(Out& out, int value, char final) {
    out += "\x1b[";
    if (value != 1) appendNumber(out, value);
    out += final;
}

// Sets with one SGR whatever of `need` the terminal does not have yet; the pen afterwards.
template <typename Out>
Pen appendPen(Out& out, const Pen& current, const Pen& need) {
    const bool blink = need.blink != -1 && need.blink != current.blink;
    const bool fg = need.fg != -1 && need.fg != current.fg;
    const bool bg = need.bg != -1 && need.bg != current.bg;
    if (!blink && !fg && !bg) return current;
    Pen result = current;
    out += "\x1b[";
    bool first = true;
    const auto part = [&](int value) {
        if (!first) out += ';';
        first = false;
        appendNumber(out, value);
    };
    if (blink) {
        part(need.blink ? 5 : 25);
        result.blink = need.blink;
    }
    if (fg) {
        const int ansi = ansiColour(need.fg);
        part(ansi < 8 ? 30 + ansi : 90 + ansi - 8);
        result.fg = need.fg;
    }
    if (bg) {
        const int ansi = ansiColour(need.bg);
        part(ansi < 8 ? 40 + ansi : 100 + ansi - 8);
        result.bg = need.bg;
    }
    out += 'm';
    return result;
}

// From one character set to the other: SO and SI, or the designations of G0 (`inG0`).
template <typename Out>
void appendShift(Out& out, CharacterSet from, CharacterSet to, bool inG0) {
    if (from == to) return;
    if (inG0) {
        out += std::string_view(to == CharacterSet::Lines ? "\x1b(0" : "\x1b(B");
    } else {
        out += to == CharacterSet::Lines ? '\x0e' : '\x0f';
    }
}

// REP of the glyph just written, `count` more times.
template <typename Out>
void appendRepeat(Out& out, int count) {
    appendCsi(out, count, 'b');
}

// ECH: `count` cells from the cursor become blanks of the current background; the cursor stays.
template <typename Out>
void appendErase(Out& out, int count) {
    appendCsi(out, count, 'X');
}

// The forms the glyph of a CP437 byte can be written in on a terminal with these abilities.
GlyphForms glyphForms(std::uint8_t ch, const TerminalAbilities& abilities);
// The same for every byte at once, made once per set of abilities and kept (or the local
// glyphs the abilities name): index it by byte.
const std::array<GlyphForms, 256>& glyphFormTable(const TerminalAbilities& abilities);

// DEC special graphics: G1 designated as line drawing (sent once at the start of a full frame).
inline constexpr std::string_view kDesignateLineDrawing = "\x1b)0";

}  // namespace bm
