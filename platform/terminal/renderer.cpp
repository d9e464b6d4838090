#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/terminal/row_plan.h"

namespace bm {

namespace {

constexpr int kMaxLineFeeds = 3;  // more line feeds than this cost more than one CUD

// Appends the bytes that move the cursor from (row, column), either coordinate of which may
// be unknown, to (toRow, toColumn), all terminal positions: the shortest of CUP, or a
// vertical step (line feeds, CUD, CUU) followed by a horizontal one (CR, CHA, CUF, CUB).
// Every cursor address of the writer is made here.
void cursorMove(std::string& out, int row, int column, int toRow, int toColumn) {
    std::string best = "\x1b[";
    if (toRow != 1 || toColumn != 1) appendNumber(best, toRow);
    if (toColumn != 1) {
        best += ';';
        appendNumber(best, toColumn);
    }
    best += 'H';
    if (row != kUnknownPosition) {
        std::string vertical;
        if (toRow > row && toRow - row <= kMaxLineFeeds) vertical.assign(static_cast<std::size_t>(toRow - row), '\n');
        if (toRow > row + kMaxLineFeeds) appendCsi(vertical, toRow - row, 'B');
        if (toRow < row) appendCsi(vertical, row - toRow, 'A');
        std::string horizontal;
        if (column != toColumn) {
            if (toColumn == 1) {
                horizontal = "\r";
            } else {
                appendCsi(horizontal, toColumn, 'G');
            }
            if (column != kUnknownPosition) {
                std::string relative;
                appendCsi(relative, std::abs(toColumn - column), toColumn > column ? 'C' : 'D');
                if (relative.size() < horizontal.size()) horizontal = relative;
            }
        }
        if (vertical.size() + horizontal.size() < best.size()) best = vertical + horizontal;
    }
    out += best;
}

// The cells of a page row the terminal does not show yet, compared with what the same
// terminal row showed (another page row where the row left out has moved).
ChangedCells changedCells(const ShownFrame* last, const ShownFrame& next, int row) {
    ChangedCells changed{};
    const int lastRow = last ? last->placement.pageRow(next.placement.terminalRow(row)) : 0;
    // Most rows of a frame are byte for byte as before: one comparison passes them over.
    static_assert(sizeof(Cell) == 4, "a cell is its four bytes, without padding");
    if (lastRow != 0 && std::memcmp(last->page[lastRow - 1].data(), next.page[row - 1].data(), sizeof(PageRow)) == 0) {
        return changed;
    }
    for (int column = 1; column <= kColumns; ++column) {
        const Cell& wanted = next.page[row - 1][column - 1];
        changed[column - 1] = lastRow == 0 || !looksSame(last->page[lastRow - 1][column - 1], wanted);
    }
    return changed;
}

// The terminal row of a visible cursor; 0 when it is hidden or on the row left out.
int cursorRowOf(const ShownFrame& frame) {
    return frame.cursor.visible ? frame.placement.terminalRow(frame.cursor.row) : 0;
}

// Back to G0, the cursor where the console has it, shown or hidden.
void finish(FramePath& path, const ShownFrame& next, bool cursorHidden) {
    appendShift(path.bytes, path.state.set, CharacterSet::Text);
    path.state.set = CharacterSet::Text;
    const int row = cursorRowOf(next);
    if (row != 0) {
        const int column = next.placement.terminalColumn(std::min(next.cursor.column, kColumns));
        if (path.state.row != row || path.state.column != column) {
            cursorMove(path.bytes, path.state.row, path.state.column, row, column);
            path.state.row = row;
            path.state.column = column;
        }
        if (cursorHidden) path.bytes += "\x1b[?25h";
    } else if (!cursorHidden) {
        path.bytes += "\x1b[?25l";
    }
}

// Where the frame starts from: the state the last one left, or a cleared screen.
FramePath startOf(const ShownFrame* last, const TerminalAbilities& abilities) {
    FramePath start;
    if (!last) {
        // Unknown content: default colours (so blink is off), clear, then every cell.
        start.bytes = "\x1b[?25l\x1b[0m\x1b[2J";
        if (abilities.lineDrawing) start.bytes += kDesignateLineDrawing;
        start.state.pen.blink = 0;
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

std::string renderFrame(const ShownFrame* last, ShownFrame& next, const TerminalAbilities& abilities) {
    std::vector<FramePath> paths{startOf(last, abilities)};
    bool cursorHidden = !last || cursorRowOf(*last) == 0;
    const ScreenPlacement& at = next.placement;
    for (int row = 1; row <= kRows; ++row) {
        if (row == at.omittedRow) continue;
        const ChangedCells changed = changedCells(last, next, row);
        if (std::none_of(changed.begin(), changed.end(), [](bool c) { return c; })) continue;
        if (!cursorHidden) {
            paths.front().bytes += "\x1b[?25l";  // only one path exists before the first changed row
            cursorHidden = true;
        }
        const RowPlace place{at.terminalRow(row), at.columnOffset};
        paths = writeRow(paths, place, next.page[row - 1], changed, abilities, cursorMove);
    }
    for (FramePath& path : paths) finish(path, next, cursorHidden);
    FramePath& best = *std::min_element(paths.begin(), paths.end(), [](const FramePath& a, const FramePath& b) {
        return a.bytes.size() < b.bytes.size();
    });
    next.writer = best.state;
    return std::move(best.bytes);
}

}  // namespace bm
