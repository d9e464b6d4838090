#include "platform/toolkit/screen_painter.h"

#include <algorithm>

namespace bm {

Rect intersect(const Rect& a, const Rect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void Painter::put(int column, int row, std::uint8_t ch, Colors colors) {
    if (!clip_.contains(column, row)) return;
    page_[row][column] = Cell{ch, colors.fg, colors.bg, false};
}

void Painter::text(int column, int row, std::string_view text, Colors colors) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        put(column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), colors);
    }
}

void Painter::fill(const Rect& area, std::uint8_t ch, Colors colors) {
    const Rect r = intersect(area, clip_);
    for (int row = r.top; row < r.bottom(); ++row) {
        for (int column = r.left; column < r.right(); ++column) put(column, row, ch, colors);
    }
}

void Painter::frame(const Rect& area, Colors colors) {
    if (area.width < 2 || area.height < 2) return;
    const int lastColumn = area.right() - 1;
    const int lastRow = area.bottom() - 1;
    for (int column = area.left + 1; column < lastColumn; ++column) {
        put(column, area.top, glyph::Horizontal, colors);
        put(column, lastRow, glyph::Horizontal, colors);
    }
    for (int row = area.top + 1; row < lastRow; ++row) {
        put(area.left, row, glyph::Vertical, colors);
        put(lastColumn, row, glyph::Vertical, colors);
    }
    put(area.left, area.top, glyph::TopLeft, colors);
    put(lastColumn, area.top, glyph::TopRight, colors);
    put(area.left, lastRow, glyph::BottomLeft, colors);
    put(lastColumn, lastRow, glyph::BottomRight, colors);
}

}  // namespace bm
