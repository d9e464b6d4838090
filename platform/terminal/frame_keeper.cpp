/*
 * Gathers presented pages and turns their difference from the terminal's content into bytes. A
 * take must come before frameBytes, which dereferences wanted.
 */
#include "platform/terminal/frame_keeper.h"

namespace bm {

namespace {

void copyRows(Page& to, const Page& from, const RowSet& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]) to[row] = from[row];
    }
}

}  // namespace

void FrameKeeper::take(const Page& page, const CursorState& cursor, const RowSet& written) {
    if (!wanted) {
        wanted = ShownFrame{page, cursor};
        unshown.set();
        return;
    }
    copyRows(wanted->page, page, written);
    wanted->cursor = cursor;
    // Marks add up across takes: rows 3 and 5, presented separately before one frame, both reach
    // renderFrame.
    unshown |= written;
}

std::string FrameKeeper::frameBytes(const ScreenPlacement& placement, const TerminalAbilities& abilities) {
    wanted->placement = placement;
    std::string bytes = renderFrame(shown ? &*shown : nullptr, *wanted, abilities, unshown, workspace);
    if (shown) {
        // Unmarked rows already match, so copying the marked ones makes both pages equal.
        copyRows(shown->page, wanted->page, unshown);
        shown->cursor = wanted->cursor;
        shown->placement = wanted->placement;
        shown->writer = wanted->writer;
    } else {
        shown = wanted;
    }
    unshown.reset();
    return bytes;
}

}  // namespace bm
