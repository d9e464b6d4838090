/*
 * Paints a scroll bar cell by cell through the painter, which cuts off what lies outside its clip.
 */
#include "platform/toolkit/scroll_bar.h"

#include <algorithm>

namespace bm {

void drawScrollBar(Painter& painter, int column, int row, int length, ScrollAxis axis, ScrollSpan span,
                   Colors colors) {
    if (length <= 0) return;
    const bool vertical = axis == ScrollAxis::Vertical;
    auto cell = [&](int offset, std::uint8_t ch) {
        painter.put(vertical ? column : column + offset, vertical ? row + offset : row, ch, colors);
    };
    if (length < 3) {
        for (int i = 0; i < length; ++i) cell(i, glyph::Track);
        return;
    }
    cell(0, vertical ? glyph::ArrowUp : glyph::ArrowLeft);
    cell(length - 1, vertical ? glyph::ArrowDown : glyph::ArrowRight);
    const int track = length - 2;
    for (int i = 1; i <= track; ++i) cell(i, glyph::Track);
    const int hidden = std::max(0, span.total - span.shown);
    const int first = std::clamp(span.first, 0, hidden);
    // Rounded to the nearest track cell: with 30 rows, 10 shown and a bar of 12, hidden is 20 and
    // track 10, so first 10 gives (90 + 10) / 20 = 5 and first 20 gives 9, the last one.
    const int thumb = hidden == 0 ? 0 : (first * (track - 1) + hidden / 2) / hidden;
    cell(1 + thumb, glyph::Thumb);
}

}  // namespace bm
