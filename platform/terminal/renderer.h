#pragma once
// Turns a console page into terminal bytes: only the cells a user would see change since the
// last frame, written the cheapest way the terminal's abilities allow (a shortest-path search
// per row over glyphs, REP, ECH, line drawing, colours and cursor moves), and the cursor shown
// where the console's cursor is visible. It writes nothing to the terminal (the caller writes
// the bytes it returns); what it changes is `next.writer` and, in the form that is given one,
// the workspace it builds the frame in.

#include <string>

#include "platform/console/page.h"
#include "platform/terminal/frame_pieces.h"
#include "platform/terminal/row_plan.h"
#include "platform/terminal/screen_placement.h"
#include "platform/terminal/terminal_abilities.h"

namespace bm {

// What the terminal shows after a frame has been written, where the page stands on it, and
// the colours and cursor position (terminal rows and columns) its bytes left, unknown until
// then, from which the next frame goes on. Nothing else may write to the terminal between two
// frames but a bell; after anything else the next frame starts afresh (no last frame).
struct ShownFrame {
    Page page{};
    CursorState cursor{};
    ScreenPlacement placement{};
    WriterState writer{};
};

// The bytes that change the terminal from `last` to `next`; `next.writer` becomes the state
// they leave. With no last frame (the start, after a resize) the screen is cleared and every
// cell of the page is written. Both frames stand at the same offsets; the rows left out may
// differ, and the rows between then shift. A cursor on a row left out is hidden. Every
// frame ends in the G0 character set. Assumes autowrap is off. Rows of `next` outside
// `mayDiffer` are taken to be as in `last` and are not compared, while both frames stand at
// the same place.
std::string renderFrame(const ShownFrame* last, ShownFrame& next, const TerminalAbilities& abilities = {},
                        const RowSet& mayDiffer = allRows());
// The same with the room for the frame's bytes and pieces kept in `workspace` from frame to frame:
// its bytes and pieces are overwritten by each call.
std::string renderFrame(const ShownFrame* last, ShownFrame& next, const TerminalAbilities& abilities,
                        const RowSet& mayDiffer, FrameBytes& workspace);

}  // namespace bm
