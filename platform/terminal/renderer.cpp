#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/terminal/row_plan.h"

namespace bm {

namespace {

constexpr int kMaxLineFeeds = 3;  // more line feeds than this cost more than one CUD

// Appends the bytes that move the cursor from (row, column), either coordinate of which may
// be unknown, to (toRow, toColumn): the shortest of CUP, or a vertical step (line feeds, CUD,
// CUU) followed by a horizontal one (CR, CHA, CUF, CUB). Every cursor address of the writer
// is made here.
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

ChangedCells changedCells(const ShownFrame* last, const ShownFrame& next, int row) {
    ChangedCells changed{};
    for (int column = 1; column <= kColumns; ++column) {
        const Cell& wanted = next.page[row - 1][column - 1];
        changed[column - 1] = !last || !looksSame(last->page[row - 1][column - 1], wanted);
    }
    return changed;
}

// Back to G0, the cursor where the console has it, shown or hidden.
void finish(FramePath& path, const CursorState& cursor, bool cursorHidden) {
    appendShift(path.bytes, path.state.set, CharacterSet::Text);
    path.state.set = CharacterSet::Text;
    if (cursor.visible) {
        const int column = std::min(cursor.column, kColumns);
        if (path.state.row != cursor.row || path.state.column != column) {
            cursorMove(path.bytes, path.state.row, path.state.column, cursor.row, column);
            path.state.row = cursor.row;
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
    if (start.state.row == kUnknownPosition && last->cursor.visible) {
        start.state.row = last->cursor.row;
        start.state.column = std::min(last->cursor.column, kColumns);
    }
    return start;
}

}  // namespace

std::string renderFrame(const ShownFrame* last, ShownFrame& next, const TerminalAbilities& abilities) {
    std::vector<FramePath> paths{startOf(last, abilities)};
    bool cursorHidden = !last || !last->cursor.visible;
    for (int row = 1; row <= kRows; ++row) {
        if (last && last->page[row - 1] == next.page[row - 1]) continue;
        const ChangedCells changed = changedCells(last, next, row);
        if (std::none_of(changed.begin(), changed.end(), [](bool c) { return c; })) continue;
        if (!cursorHidden) {
            paths.front().bytes += "\x1b[?25l";  // only one path exists before the first changed row
            cursorHidden = true;
        }
        paths = writeRow(paths, row, next.page[row - 1], changed, abilities, cursorMove);
    }
    for (FramePath& path : paths) finish(path, next.cursor, cursorHidden);
    FramePath& best = *std::min_element(paths.begin(), paths.end(), [](const FramePath& a, const FramePath& b) {
        return a.bytes.size() < b.bytes.size();
    });
    next.writer = best.state;
    return std::move(best.bytes);
}

}  // namespace bm
