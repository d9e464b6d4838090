#pragma once
// The cheapest bytes for the changed cells of one row, found by a shortest-path search over
// the ways of writing them: glyphs in either character set, REP over runs of one glyph, ECH
// over runs of blanks, rewriting unchanged cells instead of moving over them, and cursor
// moves. The search starts from the cursor, pen and set the rows before left, which change
// what this row costs.

#include <array>
#include <string>
#include <vector>

#include "platform/console/page.h"
#include "platform/terminal/frame_pieces.h"

namespace bm {

// The bytes of a frame as pieces: each piece is a stretch of `bytes` that follows another
// piece (-1: the frame's start); a row's search writes only the steps of its cheapest way.
struct FrameBytes {
    struct Piece {
        int before = -1;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::string bytes;
    std::vector<Piece> pieces;

    // Ends a piece after `before` with the bytes appended to `bytes` from `begin` on.
    int endPiece(int before, std::size_t begin);
    // The bytes from the start to the last piece.
    std::string replay(int last) const;
};

// One way of writing the frame so far: the state it leaves, its length, and its last piece.
struct FramePath {
    WriterState state;
    std::size_t cost = 0;
    int piece = -1;
};

using ChangedCells = std::array<bool, kColumns>;

// Where a page row stands on the terminal: the terminal row, and the columns left of the page.
struct RowPlace {
    int terminalRow = 1;
    int columnOffset = 0;
};

// The cheapest way of writing a page row after `path`. `changed` marks the cells the
// terminal does not show yet; at least one is marked.
// Cells are counted in page columns; the cursor and every move in terminal positions.
// Their bytes go to `frame`.
FramePath writeRow(const FramePath& path, const RowPlace& place, const PageRow& cells, const ChangedCells& changed,
                   const TerminalAbilities& abilities, FrameBytes& frame);

}  // namespace bm
