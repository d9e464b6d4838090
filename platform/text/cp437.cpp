/*
 * Maps code page 437 bytes to Unicode characters and back, using one table of 256 glyphs. The
 * UTF-8 form of each glyph is encoded from that same table at compile time, so both forward
 * lookups are plain array reads that cannot disagree. The way back searches only the upper half,
 * since printable ASCII maps to itself and the pictures of the control codes are not accepted as
 * input.
 */
#include "platform/text/cp437.h"

#include <array>

#include "platform/text/utf8_writer.h"

namespace bm {

namespace {

// The index is the byte value, so order matters: a missing entry would shift all those after it
// and leave U+0000 at the end.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0-31: blank, then the pictures the PC shows for the control codes.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 32-127: ASCII, with the house at 127.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 128-175: accented letters, currency, punctuation.
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 176-223: shades, box drawing and blocks.
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 224-255: Greek letters and mathematics, the small square at 254, no-break space at 255.
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

constexpr std::array<Utf8Bytes, 256> encodeAll() {
    std::array<Utf8Bytes, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = utf8Bytes(kGlyphs[i]);
    return table;
}

// Being constexpr, the table is ready before any code runs and lasts for the whole program, which
// the views into it rely on.
constexpr std::array<Utf8Bytes, 256> kUtf8Glyphs = encodeAll();

}  // namespace

char32_t cp437Glyph(std::uint8_t byte) { return kGlyphs[byte]; }

std::string_view cp437GlyphUtf8(std::uint8_t byte) {
    // Must stay a reference: the view returned below points into the table and would dangle if
    // this were a local copy.
    const Utf8Bytes& g = kUtf8Glyphs[byte];
    return {g.bytes.data(), g.length};
}

std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    // Starts at 128, so é (U+00E9) is found at 130, while ☺ (byte 1) and ⌂ (byte 127) give
    // nothing.
    for (std::size_t byte = 0x80; byte < kGlyphs.size(); ++byte) {
        if (kGlyphs[byte] == codePoint) return static_cast<std::uint8_t>(byte);
    }
    return std::nullopt;
}

}  // namespace bm
