#include "platform/terminal/frame_pieces.h"

#include <charconv>

#include "platform/text/cp437.h"

namespace bm {

namespace {

constexpr std::array<int, 16> kAnsiOfConsole = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The CP437 glyphs DEC special graphics has, as the byte that shows them in G1: the single
// lines and the medium shade. The other glyphs of the set are left to UTF-8, where no
// terminal can read them differently.
constexpr std::array<char, 256> lineDrawingBytes() {
    std::array<char, 256> bytes{};
    bytes[196] = 'q';  // ─
    bytes[179] = 'x';  // │
    bytes[218] = 'l';  // ┌
    bytes[191] = 'k';  // ┐
    bytes[192] = 'm';  // └
    bytes[217] = 'j';  // ┘
    bytes[195] = 't';  // ├
    bytes[180] = 'u';  // ┤
    bytes[194] = 'w';  // ┬
    bytes[193] = 'v';  // ┴
    bytes[197] = 'n';  // ┼
    bytes[177] = 'a';  // ▒
    return bytes;
}

constexpr std::array<char, 256> kLineDrawing = lineDrawingBytes();

void appendPart(std::string& out, bool& first, int value) {
    if (!first) out += ';';
    first = false;
    appendNumber(out, value);
}

}  // namespace

int ansiColour(int consoleColour) { return kAnsiOfConsole[static_cast<std::size_t>(consoleColour) & 15]; }

Pen appendPen(std::string& out, const Pen& current, const Pen& need) {
    const bool blink = need.blink != -1 && need.blink != current.blink;
    const bool fg = need.fg != -1 && need.fg != current.fg;
    const bool bg = need.bg != -1 && need.bg != current.bg;
    if (!blink && !fg && !bg) return current;
    Pen result = current;
    out += "\x1b[";
    bool first = true;
    if (blink) {
        appendPart(out, first, need.blink ? 5 : 25);
        result.blink = need.blink;
    }
    if (fg) {
        const int ansi = ansiColour(need.fg);
        appendPart(out, first, ansi < 8 ? 30 + ansi : 90 + ansi - 8);
        result.fg = need.fg;
    }
    if (bg) {
        const int ansi = ansiColour(need.bg);
        appendPart(out, first, ansi < 8 ? 40 + ansi : 100 + ansi - 8);
        result.bg = need.bg;
    }
    out += 'm';
    return result;
}

void appendShift(std::string& out, CharacterSet from, CharacterSet to) {
    if (from != to) out += to == CharacterSet::Lines ? '\x0e' : '\x0f';
}

void appendRepeat(std::string& out, int count) { appendCsi(out, count, 'b'); }

void appendErase(std::string& out, int count) { appendCsi(out, count, 'X'); }

void appendNumber(std::string& out, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendCsi(std::string& out, int value, char final) {
    out += "\x1b[";
    if (value != 1) appendNumber(out, value);
    out += final;
}

GlyphForms glyphForms(std::uint8_t ch, const TerminalAbilities& abilities) {
    GlyphForms result;
    const std::string_view utf8 = cp437GlyphUtf8(ch);
    const bool ascii = utf8.size() == 1;
    result.forms[result.count++] = {utf8, CharacterSet::Text, ascii ? abilities.repeatAscii : abilities.repeatAny};
    if (!abilities.lineDrawing) return result;
    // In G1 the blank stays a blank, so a line broken by blanks needs no shift.
    const bool repeatable = abilities.repeatAscii || abilities.repeatAny;
    if (utf8 == " ") {
        result.forms[result.count++] = {" ", CharacterSet::Lines, repeatable};
    } else if (kLineDrawing[ch] != 0) {
        result.forms[result.count++] = {std::string_view(&kLineDrawing[ch], 1), CharacterSet::Lines, repeatable};
    }
    return result;
}

const std::array<GlyphForms, 256>& glyphFormTable(const TerminalAbilities& abilities) {
    using Table = std::array<GlyphForms, 256>;
    // One table for each of the eight combinations of the three abilities.
    static const std::array<Table, 8> tables = [] {
        std::array<Table, 8> made{};
        for (int kind = 0; kind < 8; ++kind) {
            const TerminalAbilities those{(kind & 1) != 0, (kind & 2) != 0, (kind & 4) != 0};
            for (int ch = 0; ch < 256; ++ch) made[static_cast<std::size_t>(kind)][static_cast<std::size_t>(ch)] = glyphForms(static_cast<std::uint8_t>(ch), those);
        }
        return made;
    }();
    return tables[(abilities.repeatAscii ? 1U : 0U) | (abilities.repeatAny ? 2U : 0U) | (abilities.lineDrawing ? 4U : 0U)];
}

}  // namespace bm
