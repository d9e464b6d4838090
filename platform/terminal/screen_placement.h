#pragma once
// Where the 80 x 25 page stands on the terminal it is shown on. A terminal of fewer rows
// shows the page with as many rows left out as it lacks, chosen afresh for every frame; a
// larger terminal shows it centred (rounded towards the top left). Output, cursor and mouse
// all map through this.

#include <initializer_list>
#include <optional>

#include "platform/console/input_event.h"
#include "platform/console/page.h"

namespace bm {

// The fewest rows a terminal may have: every screen of the program shows with only rows that
// carry nothing left out (blank, or repeating the row above) down to this height.
inline constexpr int kFewestRows = kRows - 2;

// Page rows as a set, row r at bit r - 1.
RowSet pageRows(std::initializer_list<int> rows);

struct ScreenPlacement {
    int rowOffset = 0;     // terminal rows above the page
    int columnOffset = 0;  // terminal columns left of the page
    RowSet omitted{};      // the page rows left out; none when every row shows

    // The terminal row that shows a page row; 0 for a row left out.
    int terminalRow(int pageRow) const;
    int terminalColumn(int pageColumn) const { return pageColumn + columnOffset; }
    // The page row or column a terminal row or column shows; 0 outside the page.
    int pageRow(int terminalRow) const;
    int pageColumn(int terminalColumn) const;
    bool operator==(const ScreenPlacement&) const = default;
};

// True when a terminal of this size can show the page (with kRows - rows rows left out).
bool pageFits(int rows, int columns);

// The next row to leave out of this page, besides those in `leftOut`: the first row, from
// the top, whose 80 cells are all blanks of one background colour; else the first row that
// repeats the row shown above it cell for cell; 0 when there is none (each row left carries
// something).
int rowCarryingNothing(const Page& page, const RowSet& leftOut);

// The `count` rows left out of this page, each chosen by the rule above in turn; where the
// rule finds none, the first rows still shown, from the top.
RowSet omittedRowsOf(const Page& page, int count);

// The fewest terminal rows that show this page losing only rows that carry nothing.
int fewestRowsShowing(const Page& page);

// Where this page stands on a terminal of this size (one that fits).
ScreenPlacement placementOf(int rows, int columns, const Page& page);

// A mouse event at a terminal position, moved to the page position shown there. A press or
// a wheel turn outside the page is nothing; a drag, move or release there is held at the
// page's nearest edge, so a drag that strays out still ends.
std::optional<MouseEvent> mouseOnPage(MouseEvent event, const ScreenPlacement& placement);

}  // namespace bm
