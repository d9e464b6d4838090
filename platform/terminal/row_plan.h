#pragma once
// The cheapest bytes for the changed cells of one row, found by a shortest-path search over
// the ways of writing them: glyphs in either character set, REP over runs of one glyph, ECH
// over runs of blanks, rewriting unchanged cells instead of moving over them, and cursor
// moves. The search starts from every way the rows before may have been written, since the
// cursor, pen and set they leave change what this row costs.

#include <array>
#include <string>
#include <vector>

#include "platform/console/page.h"
#include "platform/terminal/frame_pieces.h"

namespace bm {

// One way of writing the frame so far: the bytes and the state they leave.
struct FramePath {
    WriterState state;
    std::string bytes;
};

// Appends the bytes that move the cursor from (row, column), either of which may be unknown,
// to (toRow, toColumn).
using CursorMover = void (*)(std::string& out, int row, int column, int toRow, int toColumn);

using ChangedCells = std::array<bool, kColumns>;

// Where a page row stands on the terminal: the terminal row, and the columns left of the page.
struct RowPlace {
    int terminalRow = 1;
    int columnOffset = 0;
};

// The ways of writing a page row after each of `paths` that may still lead to the cheapest
// frame. `changed` marks the cells the terminal does not show yet; at least one is marked.
// Cells are counted in page columns; the cursor and every move in terminal positions.
std::vector<FramePath> writeRow(const std::vector<FramePath>& paths, const RowPlace& place, const PageRow& cells,
                                const ChangedCells& changed, const TerminalAbilities& abilities, CursorMover move);

}  // namespace bm
