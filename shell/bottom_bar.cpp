/*
 * Paints the bottom row as a bar of solid blocks and prints text over it.
 */
#include "shell/bottom_bar.h"

#include <string>

namespace bm {

namespace {

constexpr int kBarRow = 25;
constexpr char kSolidBlock = '\xDB';  // character 219

}  // namespace

void fillBottomBar(Console& console) {
    console.setColor(7);
    console.locate(kBarRow, 1);
    console.print(std::string(kColumns, kSolidBlock));
}

void drawBottomBar(Console& console, std::string_view text) {
    fillBottomBar(console);
    // Background 7 matches the blocks' foreground, so text and bar look continuous.
    console.setColor(0, 7);
    console.locate(kBarRow, 1);
    console.print(text);
}

}  // namespace bm
