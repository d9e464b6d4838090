#pragma once
// The page last presented and what the terminal shows of it, kept row by row: only the rows
// the console wrote since are copied in and compared, while the terminal keeps its place.

#include <optional>
#include <string>

#include "platform/console/page.h"
#include "platform/terminal/renderer.h"

namespace bm {

struct FrameKeeper {
    std::optional<ShownFrame> wanted;  // the page last presented
    std::optional<ShownFrame> shown;   // what the terminal shows, while it shows the page
    RowSet unshown = allRows();        // rows of `wanted` that may differ from `shown`
    FrameBytes workspace;              // the writer's room, kept from frame to frame

    // Takes a presented page; `written` holds the rows that may differ from the one before.
    void take(const Page& page, const CursorState& cursor, const RowSet& written);
    // The bytes that bring the terminal from `shown` to `wanted` standing at `placement`;
    // the terminal then shows `wanted`.
    std::string frameBytes(const ScreenPlacement& placement, const TerminalAbilities& abilities);
    // The terminal's content is unknown (a resize, a notice over it): the next frame is whole.
    void forget() { shown.reset(); }
};

}  // namespace bm
