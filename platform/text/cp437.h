#pragma once
// Code page 437: the one table of the character every byte stands for, read both ways.

#include <cstdint>
#include <optional>
#include <string_view>

namespace bm {

// The Unicode character shown for a CP437 byte on screen (0 shows as a blank, 1-31 and 127
// as the PC's pictures of the control codes).
char32_t cp437Glyph(std::uint8_t byte);
// The same glyph encoded as UTF-8 (1 to 3 bytes).
std::string_view cp437GlyphUtf8(std::uint8_t byte);
// The CP437 byte of a typed character: printable ASCII as itself, the characters of bytes
// 128-255 as those bytes. Control characters and characters CP437 lacks give nothing.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

}  // namespace bm
