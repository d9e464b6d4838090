#include "platform/terminal/frame_pieces.h"

#include "platform/terminal/local_glyphs.h"
#include "platform/text/cp437.h"

namespace bm {

namespace {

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

}  // namespace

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
    if (abilities.localGlyphs != nullptr) return abilities.localGlyphs->forms();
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
