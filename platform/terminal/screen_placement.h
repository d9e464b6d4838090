#pragma once
// Where the 80 x 25 page stands on the terminal it is shown on. A terminal of 24 rows shows
// the page with one row left out, chosen afresh for every frame; a larger terminal shows it
// centred (rounded towards the top left). Output, cursor and mouse all map through this.

#include <optional>

#include "platform/console/input_event.h"
#include "platform/console/page.h"

namespace bm {

inline constexpr int kFewestRows = kRows - 1;

struct ScreenPlacement {
    int rowOffset = 0;     // terminal rows above the page
    int columnOffset = 0;  // terminal columns left of the page
    int omittedRow = 0;    // the page row left out; 0 when every row shows

    // The terminal row that shows a page row; 0 for the row left out.
    int terminalRow(int pageRow) const;
    int terminalColumn(int pageColumn) const { return pageColumn + columnOffset; }
    // The page row or column a terminal row or column shows; 0 outside the page.
    int pageRow(int terminalRow) const;
    int pageColumn(int terminalColumn) const;
    bool operator==(const ScreenPlacement&) const = default;
};

// True when a terminal of this size can show the page (at 24 rows, with one row left out).
bool pageFits(int rows, int columns);

// The row a 24-row terminal leaves out of this page: the first row, from the top, whose 80
// cells are all blanks of one background colour; else the first row that repeats the row
// above it cell for cell; else row 1.
int omittedRowOf(const Page& page);

// Where this page stands on a terminal of this size (one that fits).
ScreenPlacement placementOf(int rows, int columns, const Page& page);

// A mouse event at a terminal position, moved to the page position shown there. A press or
// a wheel turn outside the page is nothing; a drag, move or release there is held at the
// page's nearest edge, so a drag that strays out still ends.
std::optional<MouseEvent> mouseOnPage(MouseEvent event, const ScreenPlacement& placement);

}  // namespace bm
