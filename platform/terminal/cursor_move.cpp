/*
 * Prices an absolute address against a vertical step plus a horizontal one and returns the shorter
 * as a plan. The lengths computed here must equal what appendMove writes, because the ByteCount
 * overload of cursorMove adds them up without producing any bytes.
 */
#include "platform/terminal/cursor_move.h"

#include <cstdlib>

namespace bm {

namespace {

constexpr int kMaxLineFeeds = 3;  // more line feeds than this cost more than one CUD

int digitCount(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

// The length of appendCsi(value, final).
int csiLength(int value) { return 3 + (value != 1 ? digitCount(value) : 0); }

// The shortest vertical step followed by the shortest horizontal one, from a known row.
CursorMove relativeMove(int row, int column, int toRow, int toColumn) {
    using V = CursorMove::Vertical;
    using H = CursorMove::Horizontal;
    CursorMove move;
    move.absolute = false;
    if (toRow > row) {
        move.rows = toRow - row;
        move.vertical = move.rows <= kMaxLineFeeds ? V::LineFeeds : V::Down;
        move.length = move.rows <= kMaxLineFeeds ? move.rows : csiLength(move.rows);
    } else if (toRow < row) {
        move.rows = row - toRow;
        move.vertical = V::Up;
        move.length = csiLength(move.rows);
    }
    // The horizontal step is chosen as if the vertical one kept the column. With both coordinates
    // already right the length stays 0 and nothing is written.
    if (column == toColumn) return move;
    move.horizontal = toColumn == 1 ? H::Return : H::Column;
    move.columns = toColumn;
    int horizontal = toColumn == 1 ? 1 : csiLength(toColumn);
    // From column 10 to 12, two to the right takes 4 bytes and column 12 takes 5, so the relative
    // step wins; a tie keeps the column address.
    if (column != kUnknownPosition && csiLength(std::abs(toColumn - column)) < horizontal) {
        move.horizontal = toColumn > column ? H::Right : H::Left;
        move.columns = std::abs(toColumn - column);
        horizontal = csiLength(move.columns);
    }
    move.length += horizontal;
    return move;
}

}  // namespace

CursorMove cheapestMove(int row, int column, int toRow, int toColumn) {
    CursorMove cup;
    cup.rows = toRow;
    cup.columns = toColumn;
    const bool home = toRow == 1 && toColumn == 1;
    // Row 5, column 1 takes 4 bytes (ESC [ 5 H); row 1, column 5 takes 6, as the row is written
    // too.
    cup.length = 3 + (home ? 0 : digitCount(toRow)) + (toColumn != 1 ? 1 + digitCount(toColumn) : 0);
    if (row == kUnknownPosition) return cup;
    const CursorMove relative = relativeMove(row, column, toRow, toColumn);
    return relative.length < cup.length ? relative : cup;
}

}  // namespace bm
