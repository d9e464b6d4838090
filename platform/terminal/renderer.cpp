#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/terminal/row_plan.h"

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

// The vertical and the horizontal half of a relative cursor move, as what to send.
struct RelativeMove {
    enum class Vertical : std::uint8_t { None, LineFeeds, Down, Up } vertical = Vertical::None;
    enum class Horizontal : std::uint8_t { None, Return, Column, Right, Left } horizontal = Horizontal::None;
    int rows = 0;     // line feeds, CUD or CUU count
    int columns = 0;  // CHA column, CUF or CUB count
    int length = 0;
};

// The shortest vertical step (line feeds, CUD, CUU) followed by the shortest horizontal one
// (CR, CHA, CUF, CUB) from a known row.
RelativeMove relativeMove(int row, int column, int toRow, int toColumn) {
    using V = RelativeMove::Vertical;
    using H = RelativeMove::Horizontal;
    RelativeMove move;
    if (toRow > row) {
        move.rows = toRow - row;
        move.vertical = move.rows <= kMaxLineFeeds ? V::LineFeeds : V::Down;
        move.length = move.rows <= kMaxLineFeeds ? move.rows : csiLength(move.rows);
    } else if (toRow < row) {
        move.rows = row - toRow;
        move.vertical = V::Up;
        move.length = csiLength(move.rows);
    }
    if (column == toColumn) return move;
    move.horizontal = toColumn == 1 ? H::Return : H::Column;
    move.columns = toColumn;
    int horizontal = toColumn == 1 ? 1 : csiLength(toColumn);
    if (column != kUnknownPosition && csiLength(std::abs(toColumn - column)) < horizontal) {
        move.horizontal = toColumn > column ? H::Right : H::Left;
        move.columns = std::abs(toColumn - column);
        horizontal = csiLength(move.columns);
    }
    move.length += horizontal;
    return move;
}

void appendRelative(std::string& out, const RelativeMove& move) {
    using V = RelativeMove::Vertical;
    using H = RelativeMove::Horizontal;
    if (move.vertical == V::LineFeeds) out.append(static_cast<std::size_t>(move.rows), '\n');
    if (move.vertical == V::Down) appendCsi(out, move.rows, 'B');
    if (move.vertical == V::Up) appendCsi(out, move.rows, 'A');
    if (move.horizontal == H::Return) out += '\r';
    if (move.horizontal == H::Column) appendCsi(out, move.columns, 'G');
    if (move.horizontal == H::Right) appendCsi(out, move.columns, 'C');
    if (move.horizontal == H::Left) appendCsi(out, move.columns, 'D');
}

// Appends the bytes that move the cursor from (row, column), either coordinate of which may
// be unknown, to (toRow, toColumn), all terminal positions: the shortest of CUP, or a
// vertical step followed by a horizontal one. Every cursor address of the writer is made
// here; the lengths are counted before anything is written, since the search asks often.
void cursorMove(std::string& out, int row, int column, int toRow, int toColumn) {
    const bool home = toRow == 1 && toColumn == 1;
    const int cupLength = 3 + (home ? 0 : digitCount(toRow)) + (toColumn != 1 ? 1 + digitCount(toColumn) : 0);
    if (row != kUnknownPosition) {
        const RelativeMove move = relativeMove(row, column, toRow, toColumn);
        if (move.length < cupLength) return appendRelative(out, move);
    }
    out += "\x1b[";
    if (!home) appendNumber(out, toRow);
    if (toColumn != 1) {
        out += ';';
        appendNumber(out, toColumn);
    }
    out += 'H';
}

// Marks the cells of a page row the terminal does not show yet, compared with what the same
// terminal row showed (another page row where the row left out has moved); false when none.
bool findChangedCells(const ShownFrame* last, const ShownFrame& next, int row, ChangedCells& changed) {
    if (!last) {
        changed.fill(true);
        return true;
    }
    const bool samePlace = last->placement == next.placement;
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
    ChangedCells changed{};
    for (int row = 1; row <= kRows; ++row) {
        if (row == at.omittedRow) continue;
        if (!findChangedCells(last, next, row, changed)) continue;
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
