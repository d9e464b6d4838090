#pragma once
// The page the terminal probe shows, shared by the probe and the tests that read it.

#include <cstdint>
#include <string>

#include "platform/console/input_event.h"

namespace bm::probe {

inline constexpr int kTitleRow = 1;
inline constexpr const char* kTitle = "Terminal probe";
inline constexpr int kTitleFg = 14, kTitleBg = 1;

// Rows 2-5 hold every CP437 byte, 64 to a row, each in a colour of its own.
inline constexpr int kFirstGlyphRow = 2;
inline constexpr int kGlyphsPerRow = 64;
inline constexpr std::uint8_t byteAt(int row, int column) {
    return static_cast<std::uint8_t>((row - kFirstGlyphRow) * kGlyphsPerRow + column - 1);
}
inline constexpr int fgOf(std::uint8_t byte) { return byte % 16; }
inline constexpr int bgOf(std::uint8_t byte) { return (byte / 16) % 8; }

// The bottom right cell: blinking light red on green.
inline constexpr std::uint8_t kCornerByte = 'Z';
inline constexpr int kCornerFg = 12, kCornerBg = 2;

// Row 24 describes the last event.
inline constexpr int kEventRow = 24;
inline std::string describe(const KeyEvent& key) {
    return "key " + std::to_string(key.ch) + " " + std::to_string(key.scan) + " " + std::to_string(key.mods);
}

// Key 'c' writes this on row 10 from column 5 and shows the cursor at row 10, column 20.
inline constexpr int kChangeRow = 10, kChangeColumn = 5, kChangeCursorColumn = 20;
inline constexpr const char* kChangeText = "Changed";
inline constexpr int kChangeFg = 10, kChangeBg = 4;

}  // namespace bm::probe
