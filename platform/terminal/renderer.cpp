#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/cursor_move.h"

namespace bm {

namespace {

constexpr std::size_t kReservedBytes = 512;
constexpr std::size_t kReservedPieces = 32;

// Marks the cells of a page row the terminal does not show yet, compared with what the same
// terminal row showed (another page row where the rows left out have moved); false when none.
bool findChangedCells(const ShownFrame* last, const ShownFrame& next, const RowSet& mayDiffer, int row,
                      ChangedCells& changed) {
    if (!last) {
        changed.fill(true);
        return true;
    }
    const bool samePlace = last->placement == next.placement;
    if (samePlace && !mayDiffer[static_cast<std::size_t>(row - 1)]) return false;
    const int lastRow = samePlace ? row : last->placement.pageRow(next.placement.terminalRow(row));
    if (lastRow == 0) {
        changed.fill(true);
        return true;
    }
    const PageRow& shown = last->page[lastRow - 1];
    const PageRow& wanted = next.page[row - 1];
    // Most rows of a frame are byte for byte as before: one comparison passes them over.
    static_assert(sizeof(Cell) == 4, "a cell is its four bytes, without padding");
    if (std::memcmp(shown.data(), wanted.data(), sizeof(PageRow)) == 0) return false;
    bool any = false;
    for (std::size_t column = 0; column < kColumns; ++column) {
        changed[column] = !looksSame(shown[column], wanted[column]);
        any = any || changed[column];
    }
    return any;
}

// The terminal row of a visible cursor; 0 when it is hidden or on a row left out.
int cursorRowOf(const ShownFrame& frame) {
    return frame.cursor.visible ? frame.placement.terminalRow(frame.cursor.row) : 0;
}

// Ends the path with a piece of the bytes appended to the frame from `begin` on.
void endPiece(FramePath& path, FrameBytes& frame, std::size_t begin) {
    path.cost += frame.bytes.size() - begin;
    path.piece = frame.endPiece(path.piece, begin);
}

// Back to G0, the cursor where the console has it, shown or hidden.
void finish(FramePath& path, FrameBytes& frame, const ShownFrame& next, bool cursorHidden, bool linesInG0) {
    const std::size_t begin = frame.bytes.size();
    std::string& out = frame.bytes;
    appendShift(out, path.state.set, CharacterSet::Text, linesInG0);
    path.state.set = CharacterSet::Text;
    const int row = cursorRowOf(next);
    if (row != 0) {
        const int column = next.placement.terminalColumn(std::min(next.cursor.column, kColumns));
        if (path.state.row != row || path.state.column != column) {
            cursorMove(out, path.state.row, path.state.column, row, column);
            path.state.row = row;
            path.state.column = column;
        }
        if (cursorHidden) out += "\x1b[?25h";
    } else if (!cursorHidden) {
        out += "\x1b[?25l";
    }
    endPiece(path, frame, begin);
}

// Where the frame starts from: the state the last one left, or a cleared screen.
FramePath startOf(const ShownFrame* last, const TerminalAbilities& abilities, FrameBytes& frame) {
    FramePath start;
    if (!last) {
        // Unknown content: default colours (so blink is off), clear, then every cell.
        frame.bytes = "\x1b[?25l\x1b[0m\x1b[2J";
        if (abilities.lineDrawing && !abilities.linesInG0) frame.bytes += kDesignateLineDrawing;
        start.state.pen.blink = 0;
        endPiece(start, frame, 0);
        return start;
    }
    start.state = last->writer;
    if (start.state.row == kUnknownPosition && cursorRowOf(*last) != 0) {
        start.state.row = cursorRowOf(*last);
        start.state.column = last->placement.terminalColumn(std::min(last->cursor.column, kColumns));
    }
    return start;
}

}  // namespace

std::string renderFrame(const ShownFrame* last, ShownFrame& next, const TerminalAbilities& abilities,
                        const RowSet& mayDiffer) {
    FrameBytes workspace;
    return renderFrame(last, next, abilities, mayDiffer, workspace);
}

std::string renderFrame(const ShownFrame* last, ShownFrame& next, const TerminalAbilities& abilities,
                        const RowSet& mayDiffer, FrameBytes& frame) {
    frame.bytes.clear();
    frame.pieces.clear();
    // Room for a frame of a few changed rows and its pieces, grown when more.
    frame.bytes.reserve(kReservedBytes);
    frame.pieces.reserve(kReservedPieces);
    FramePath path = startOf(last, abilities, frame);
    bool cursorHidden = !last || cursorRowOf(*last) == 0;
    const ScreenPlacement& at = next.placement;
    ChangedCells changed{};
    for (int row = 1; row <= kRows; ++row) {
        if (at.omitted[static_cast<std::size_t>(row - 1)]) continue;
        if (!findChangedCells(last, next, mayDiffer, row, changed)) continue;
        if (!cursorHidden) {
            const std::size_t begin = frame.bytes.size();
            frame.bytes += "\x1b[?25l";
            endPiece(path, frame, begin);
            cursorHidden = true;
        }
        const RowPlace place{at.terminalRow(row), at.columnOffset};
        path = writeRow(path, place, next.page[row - 1], changed, abilities, frame);
    }
    finish(path, frame, next, cursorHidden, abilities.linesInG0);
    next.writer = path.state;
    return frame.replay(path.piece);
}

}  // namespace bm
