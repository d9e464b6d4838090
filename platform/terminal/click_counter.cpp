/*
 * Compares each press with the previous one, not the first, so presses at 0, 300 and 600 ms on one
 * cell count 1, 2 and 3.
 */
#include "platform/terminal/click_counter.h"

namespace bm {

void ClickCounter::count(MouseEvent& event, std::int64_t nowMs) {
    if (event.action != MouseEvent::Action::Press) return;
    const bool repeat = last_ && last_->button == event.button && last_->row == event.row &&
                        last_->column == event.column && nowMs - last_->atMs <= kRepeatMs;
    event.clicks = repeat ? last_->clicks + 1 : 1;
    last_ = LastPress{event.button, event.row, event.column, nowMs, event.clicks};
}

}  // namespace bm
