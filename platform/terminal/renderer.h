#pragma once
// Turns a console page into terminal bytes: only the cells that changed since the last
// frame, the fewest cursor moves, one combined SGR per colour change, and the cursor shown
// where the console's cursor is visible. Pure: the caller writes the bytes.

#include <string>

#include "platform/console/page.h"
#include "platform/terminal/screen_placement.h"

namespace bm {

// What the terminal shows after a frame has been written.
struct ShownFrame {
    Page page{};
    CursorState cursor{};
    ScreenPlacement placement{};  // where the page stands on the terminal
};

// The ANSI palette index (0-15) of a console colour (0-15).
int ansiColour(int consoleColour);

// The bytes that change the terminal from `last` to `next`. With no last frame (the start,
// after a resize) the screen is cleared and every cell of the page is written. Both frames
// stand at the same offsets; the row left out may differ, and the rows between then shift.
// A cursor on the row left out is hidden. Assumes autowrap is off.
std::string renderFrame(const ShownFrame* last, const ShownFrame& next);

}  // namespace bm
