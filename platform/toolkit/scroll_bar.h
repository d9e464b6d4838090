#pragma once
// A scroll bar drawn along a column or a row: arrows at both ends, a track and a thumb
// showing where the view stands in the whole.

#include "platform/toolkit/screen_painter.h"

namespace bm {

struct ScrollSpan {
    int first = 0;  // the first row (or column) in view
    int shown = 0;  // how many are in view
    int total = 0;  // how many there are
};

enum class ScrollAxis { Vertical, Horizontal };

// The bar starts at (column, row) and runs `length` cells down or to the right.
void drawScrollBar(Painter& painter, int column, int row, int length, ScrollAxis axis, ScrollSpan span,
                   Colors colors);

}  // namespace bm
