#include "platform/text/cp437_ascii.h"

#include <utf8proc.h>

#include <array>
#include <utility>

#include "platform/text/cp437.h"

namespace bm {

namespace {

// Glyphs whose nearest form is no letter: arrows, triangles, squares and the full block.
constexpr std::array<std::pair<char32_t, char>, 17> kShapes = {{
    {U'↑', '^'}, {U'↓', 'v'}, {U'←', '<'}, {U'→', '>'}, {U'▲', '^'}, {U'▼', 'v'}, {U'◄', '<'}, {U'►', '>'},
    {U'↕', '|'}, {U'↔', '-'}, {U'■', '#'}, {U'█', '#'}, {U'•', '*'}, {U'∙', '.'}, {U'·', '.'}, {U'«', '<'}, {U'»', '>'},
}};

// The base letter of a decomposable letter (é to e), where it is ASCII.
char baseLetter(char32_t glyph) {
    utf8proc_int32_t decomposed[4];
    int lastBoundClass = 0;
    const utf8proc_ssize_t length = utf8proc_decompose_char(
        static_cast<utf8proc_int32_t>(glyph), decomposed, 4,
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK), &lastBoundClass);
    if (length == 1 && decomposed[0] > 0x20 && decomposed[0] < 0x7f) return static_cast<char>(decomposed[0]);
    return '?';
}

}  // namespace

char cp437NearestAscii(std::uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7f) return static_cast<char>(byte);
    if (byte == 0 || byte == 255) return ' ';
    const char32_t glyph = cp437Glyph(byte);
    for (const auto& [shape, ascii] : kShapes) {
        if (shape == glyph) return ascii;
    }
    return baseLetter(glyph);
}

}  // namespace bm
