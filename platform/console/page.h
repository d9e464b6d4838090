#pragma once
// A text page: 25 rows of 80 cells, each a code page 437 byte and a colour.

#include <array>
#include <bitset>
#include <cstdint>

namespace bm {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;    // 0-15
    std::uint8_t bg = 0;    // 0-15 (the console's own operations use 0-7; the toolkit paints 15)
    bool blink = false;
    bool operator==(const Cell&) const = default;
};

// page[row - 1][column - 1]: rows and columns count from 1 everywhere else.
using PageRow = std::array<Cell, kColumns>;
using Page = std::array<PageRow, kRows>;

// A set of page rows: bit row - 1 for a row.
using RowSet = std::bitset<kRows>;
inline RowSet allRows() { return RowSet{}.set(); }

struct CursorState {
    int row = 1;         // 1-25
    int column = 1;      // 1-81; 81 means past the end of the line
    bool visible = false;
    bool operator==(const CursorState&) const = default;
};

}  // namespace bm
