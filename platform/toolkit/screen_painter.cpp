/*
 * Turns drawing requests in cell coordinates into writes on a grid. The writing methods ask
 * Painter::span which columns of a row they may touch and write nowhere else; frame is built from
 * fill and put and so is cut in the same way. Damage gathers changed areas, and a painter that is
 * given one narrows its spans to it. Damage rows are looked up by the painter's own row number, so
 * such a painter's grid must count its rows as the screen does.
 */
#include "platform/toolkit/screen_painter.h"

#include <algorithm>

namespace bm {

// Rectangles that don't overlap give a width or height of 0, not a negative one, and so test as
// empty.
Rect intersect(const Rect& a, const Rect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// A row holds a single span, so a second area widens it over the gap: [2, 5) and then [10, 12)
// leave [2, 12). The area is cut to the screen first because its rows index rows_.
void Damage::add(const Rect& area) {
    const Rect r = intersect(area, kScreenRect);
    if (r.empty()) return;
    for (int row = r.top; row < r.bottom(); ++row) {
        RowSpan& span = rows_[static_cast<std::size_t>(row)];
        span = span.empty() ? RowSpan{r.left, r.right()}
                            : RowSpan{std::min(span.left, r.left), std::max(span.right, r.right())};
    }
}

bool Damage::empty() const {
    return std::all_of(rows_.begin(), rows_.end(), [](const RowSpan& span) { return span.empty(); });
}

RowSpan Painter::span(int row, int left, int right) const {
    if (row < clip_.top || row >= clip_.bottom()) return {};
    RowSpan span{std::max(left, clip_.left), std::min(right, clip_.right())};
    if (damage_ != nullptr) {
        const RowSpan& damaged = damage_->row(row);
        span = RowSpan{std::max(span.left, damaged.left), std::min(span.right, damaged.right)};
    }
    return span;
}

bool Painter::touches(const Rect& area) const {
    const Rect r = intersect(area, clip_);
    for (int row = r.top; row < r.bottom(); ++row) {
        if (!span(row, r.left, r.right()).empty()) return true;
    }
    return false;
}

void Painter::text(int column, int row, std::string_view text, Colors colors) {
    // The span counts grid columns, which makes c - column the byte to draw: "hello" at column -2
    // in a clip from 0 starts with its third byte.
    const RowSpan s = span(row, column, column + static_cast<int>(text.size()));
    if (s.empty()) return;
    Cell* cells = grid_.row(row);
    for (int c = s.left; c < s.right; ++c) {
        cells[c] = cellOf(static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - column)]), colors);
    }
}

void Painter::cells(int column, int row, std::span<const Cell> line) {
    const RowSpan s = span(row, column, column + static_cast<int>(line.size()));
    if (s.empty()) return;
    std::copy(line.begin() + (s.left - column), line.begin() + (s.right - column), grid_.row(row) + s.left);
}

void Painter::put(int column, int row, std::uint8_t ch, Colors colors) {
    if (!span(row, column, column + 1).empty()) grid_.row(row)[column] = cellOf(ch, colors);
}

void Painter::fill(const Rect& area, std::uint8_t ch, Colors colors) {
    const Cell cell = cellOf(ch, colors);
    const int top = std::max(area.top, clip_.top), bottom = std::min(area.bottom(), clip_.bottom());
    for (int row = top; row < bottom; ++row) {
        const RowSpan s = span(row, area.left, area.right());
        if (!s.empty()) std::fill(grid_.row(row) + s.left, grid_.row(row) + s.right, cell);
    }
}

void Painter::frame(const Rect& area, Colors colors) {
    if (area.width < 2 || area.height < 2) return;
    const int lastColumn = area.right() - 1;
    const int lastRow = area.bottom() - 1;
    // The edges leave the corners out: a 10 x 3 area gets 8 cells along top and bottom and 1 on
    // each side.
    fill(Rect{area.left + 1, area.top, area.width - 2, 1}, glyph::Horizontal, colors);
    fill(Rect{area.left + 1, lastRow, area.width - 2, 1}, glyph::Horizontal, colors);
    fill(Rect{area.left, area.top + 1, 1, area.height - 2}, glyph::Vertical, colors);
    fill(Rect{lastColumn, area.top + 1, 1, area.height - 2}, glyph::Vertical, colors);
    put(area.left, area.top, glyph::TopLeft, colors);
    put(lastColumn, area.top, glyph::TopRight, colors);
    put(area.left, lastRow, glyph::BottomLeft, colors);
    put(lastColumn, lastRow, glyph::BottomRight, colors);
}

}  // namespace bm
