#pragma once
// The cheapest bytes that move the cursor between two terminal positions: CUP, or a vertical
// step (line feeds, CUD, CUU) followed by a horizontal one (CR, CHA, CUF, CUB). Every cursor
// address of the terminal writer is made here. The move is chosen by its length before
// anything is written, so that pricing a move (into a ByteCount) writes nothing.

#include <cstdint>

#include "platform/terminal/frame_pieces.h"

namespace bm {

struct CursorMove {
    enum class Vertical : std::uint8_t { None, LineFeeds, Down, Up };
    enum class Horizontal : std::uint8_t { None, Return, Column, Right, Left };
    bool absolute = true;  // CUP to (toRow, toColumn); else the relative steps below
    Vertical vertical = Vertical::None;
    Horizontal horizontal = Horizontal::None;
    int rows = 0;     // line feeds, CUD or CUU count; for CUP the row
    int columns = 0;  // CHA column, CUF or CUB count; for CUP the column
    int length = 0;   // of the bytes it takes
};

// The shortest move from (row, column), either coordinate of which may be unknown, to
// (toRow, toColumn).
CursorMove cheapestMove(int row, int column, int toRow, int toColumn);

template <typename Out>
void appendMove(Out& out, const CursorMove& move) {
    using V = CursorMove::Vertical;
    using H = CursorMove::Horizontal;
    if (move.absolute) {
        out += "\x1b[";
        if (move.rows != 1 || move.columns != 1) appendNumber(out, move.rows);
        if (move.columns != 1) {
            out += ';';
            appendNumber(out, move.columns);
        }
        out += 'H';
        return;
    }
    if (move.vertical == V::LineFeeds) out.append(static_cast<std::size_t>(move.rows), '\n');
    if (move.vertical == V::Down) appendCsi(out, move.rows, 'B');
    if (move.vertical == V::Up) appendCsi(out, move.rows, 'A');
    if (move.horizontal == H::Return) out += '\r';
    if (move.horizontal == H::Column) appendCsi(out, move.columns, 'G');
    if (move.horizontal == H::Right) appendCsi(out, move.columns, 'C');
    if (move.horizontal == H::Left) appendCsi(out, move.columns, 'D');
}

template <typename Out>
void cursorMove(Out& out, int row, int column, int toRow, int toColumn) {
    appendMove(out, cheapestMove(row, column, toRow, toColumn));
}

// Pricing a move needs only its length.
inline void cursorMove(ByteCount& out, int row, int column, int toRow, int toColumn) {
    out.size += static_cast<std::size_t>(cheapestMove(row, column, toRow, toColumn).length);
}

}  // namespace bm
