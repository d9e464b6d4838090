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

int ScreenPlacement::terminalRow(int pageRow) const {
    if (pageRow == omittedRow) return 0;
    return rowOffset + (omittedRow != 0 && pageRow > omittedRow ? pageRow - 1 : pageRow);
}

int ScreenPlacement::pageRow(int terminalRow) const {
    int row = terminalRow - rowOffset;
    if (omittedRow != 0 && row >= omittedRow) ++row;
    return row >= 1 && row <= kRows ? row : 0;
}

int ScreenPlacement::pageColumn(int terminalColumn) const {
    const int column = terminalColumn - columnOffset;
    return column >= 1 && column <= kColumns ? column : 0;
}

bool pageFits(int rows, int columns) { return rows >= kFewestRows && columns >= kColumns; }

int omittedRowOf(const Page& page) {
    for (int row = 1; row <= kRows; ++row) {
        if (isBlankRow(page[row - 1])) return row;
    }
    for (int row = 2; row <= kRows; ++row) {
        if (page[row - 1] == page[row - 2]) return row;
    }
    return 1;
}

ScreenPlacement placementOf(int rows, int columns, const Page& page) {
    ScreenPlacement placement;
    placement.columnOffset = (columns - kColumns) / 2;
    if (rows < kRows) {
        placement.omittedRow = omittedRowOf(page);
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
    const int pageTop = placement.rowOffset + 1;
    const int lastRow = placement.omittedRow != 0 ? kFewestRows : kRows;
    event.row = placement.pageRow(std::clamp(event.row, pageTop, placement.rowOffset + lastRow));
    event.column = std::clamp(event.column - placement.columnOffset, 1, kColumns);
    return event;
}

}  // namespace bm
