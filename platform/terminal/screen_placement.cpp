/*
 * Works out where the page stands on a terminal and converts rows, columns and mouse positions
 * between the two. placementOf sets the offsets and, when the terminal has too few rows, the set
 * of rows left out; the members of ScreenPlacement only read that result. Rows to leave out are
 * picked one at a time, because each choice changes which rows stand next to each other. Positions
 * count from 1, which leaves 0 free to mean no counterpart.
 */
#include "platform/terminal/screen_placement.h"

#include <algorithm>

namespace bm {

namespace {

// Character 0 and 255 show as blank cells too.
bool isBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255; }

bool isBlankRow(const PageRow& row) {
    return std::all_of(row.begin(), row.end(), [&](const Cell& cell) { return isBlank(cell) && cell.bg == row[0].bg; });
}

}  // namespace

RowSet pageRows(std::initializer_list<int> rows) {
    RowSet set;
    for (const int row : rows) set.set(static_cast<std::size_t>(row - 1));
    return set;
}

// With page rows 2 and 5 left out and no offset, page row 6 has two gaps above it and shows on
// terminal row 0 + 6 - 2 = 4.
int ScreenPlacement::terminalRow(int pageRow) const {
    if (pageRow < 1 || pageRow > kRows || omitted[static_cast<std::size_t>(pageRow - 1)]) return 0;
    int above = 0;  // rows left out above this one
    for (int row = 1; row < pageRow; ++row) above += omitted[static_cast<std::size_t>(row - 1)] ? 1 : 0;
    return rowOffset + pageRow - above;
}

// Counts down over the rows still shown until the wanted one is reached: with rows 2 and 5 left
// out, terminal row 4 passes 1, 3 and 4 and ends at 6.
int ScreenPlacement::pageRow(int terminalRow) const {
    int shown = terminalRow - rowOffset;
    if (shown < 1) return 0;
    for (int row = 1; row <= kRows; ++row) {
        if (!omitted[static_cast<std::size_t>(row - 1)] && --shown == 0) return row;
    }
    return 0;
}

int ScreenPlacement::pageColumn(int terminalColumn) const {
    const int column = terminalColumn - columnOffset;
    return column >= 1 && column <= kColumns ? column : 0;
}

bool pageFits(int rows, int columns) { return rows >= kFewestRows && columns >= kColumns; }

int rowCarryingNothing(const Page& page, const RowSet& leftOut) {
    const auto shown = [&](int row) { return !leftOut[static_cast<std::size_t>(row - 1)]; };
    for (int row = 1; row <= kRows; ++row) {
        if (shown(row) && isBlankRow(page[row - 1])) return row;
    }
    int above = 0;  // the row shown above
    for (int row = 1; row <= kRows; ++row) {
        // A row left out never becomes `above`, so the comparison is with the row that stands
        // directly over this one on the terminal.
        if (!shown(row)) continue;
        if (above != 0 && page[row - 1] == page[above - 1]) return row;
        above = row;
    }
    return 0;
}

RowSet omittedRowsOf(const Page& page, int count) {
    RowSet leftOut;
    for (int left = count; left > 0; --left) {
        int row = rowCarryingNothing(page, leftOut);
        for (int top = 1; row == 0 && top <= kRows; ++top) {
            if (!leftOut[static_cast<std::size_t>(top - 1)]) row = top;
        }
        // Reached only when every row is already out, so a count above kRows stops here.
        if (row == 0) break;
        leftOut.set(static_cast<std::size_t>(row - 1));
    }
    return leftOut;
}

int fewestRowsShowing(const Page& page) {
    RowSet leftOut;
    // Each pass adds a row to the set, so the loop ends; a page of nothing but blank rows gives 0.
    for (int row = rowCarryingNothing(page, leftOut); row != 0; row = rowCarryingNothing(page, leftOut)) {
        leftOut.set(static_cast<std::size_t>(row - 1));
    }
    return kRows - static_cast<int>(leftOut.count());
}

ScreenPlacement placementOf(int rows, int columns, const Page& page) {
    ScreenPlacement placement;
    placement.columnOffset = (columns - kColumns) / 2;
    if (rows < kRows) {
        placement.omitted = omittedRowsOf(page, kRows - rows);
    } else {
        placement.rowOffset = (rows - kRows) / 2;
    }
    return placement;
}

std::optional<MouseEvent> mouseOnPage(MouseEvent event, const ScreenPlacement& placement) {
    const int row = placement.pageRow(event.row);
    const int column = placement.pageColumn(event.column);
    if (row != 0 && column != 0) {
        event.row = row;
        event.column = column;
        return event;
    }
    using Action = MouseEvent::Action;
    if (event.action == Action::Press || event.action == Action::WheelUp || event.action == Action::WheelDown) {
        return std::nullopt;
    }
    // The clamp works in terminal rows and pageRow then skips the rows left out, so a drag below
    // the page ends on the last row shown, not on a hidden one.
    const int pageTop = placement.rowOffset + 1;
    const int lastRow = kRows - static_cast<int>(placement.omitted.count());
    event.row = placement.pageRow(std::clamp(event.row, pageTop, placement.rowOffset + lastRow));
    event.column = std::clamp(event.column - placement.columnOffset, 1, kColumns);
    return event;
}

}  // namespace bm
