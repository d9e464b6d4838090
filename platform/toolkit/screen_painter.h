#pragma once
// Writing cells of a page inside a clip: the toolkit's one drawing primitive. Every
// operation is cut to the clip once per row and then copies or fills that row span.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/console/page.h"

namespace bm {

// A rectangle of cells, 0-based from the screen's top left.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }    // one past the last column
    int bottom() const { return top + height; }   // one past the last row
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int column, int row) const {
        return column >= left && column < right() && row >= top && row < bottom();
    }
    bool operator==(const Rect&) const = default;
};

Rect intersect(const Rect& a, const Rect& b);
inline constexpr Rect kScreenRect{0, 0, kColumns, kRows};

// Columns [left, right) of one row.
struct RowSpan {
    int left = 0, right = 0;
    bool empty() const { return right <= left; }
    bool operator==(const RowSpan&) const = default;
};

// The cells of the screen that changed and must be composed again: one span per row.
class Damage {
public:
    void add(const Rect& area);
    void addScreen() { add(kScreenRect); }
    void clear() { rows_ = {}; }
    bool empty() const;
    const RowSpan& row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    std::array<RowSpan, kRows> rows_{};
};

struct Colors {
    std::uint8_t fg = 0;
    std::uint8_t bg = 7;
    Colors reversed() const { return Colors{bg, fg}; }
};

inline Cell cellOf(std::uint8_t ch, Colors colors) { return Cell{ch, colors.fg, colors.bg, false}; }

// CP437 glyphs of the single line frame.
namespace glyph {
inline constexpr std::uint8_t TopLeft = 218, Horizontal = 196, TopRight = 191, Vertical = 179;
inline constexpr std::uint8_t BottomLeft = 192, BottomRight = 217, TeeRight = 195, TeeLeft = 180;
inline constexpr std::uint8_t ArrowUp = 24, ArrowDown = 25, ArrowRight = 26, ArrowLeft = 27;
inline constexpr std::uint8_t Track = 177, Thumb = 219, SizeGrip = 254;
}  // namespace glyph

// Rows of cells to paint on, one after the other: a page, or a control's own image.
struct CellGrid {
    Cell* cells = nullptr;
    int width = 0, height = 0;
    Cell* row(int row) const { return cells + static_cast<std::ptrdiff_t>(row) * width; }
    Rect area() const { return Rect{0, 0, width, height}; }
};

inline CellGrid gridOf(Page& page) { return CellGrid{page[0].data(), kColumns, kRows}; }

class Painter {
public:
    // Paints inside `clip`, and, given damage, only inside its row spans.
    Painter(CellGrid grid, Rect clip, const Damage* damage = nullptr)
        : grid_(grid), clip_(intersect(clip, grid.area())), damage_(damage) {}
    Painter(Page& page, Rect clip, const Damage* damage = nullptr) : Painter(gridOf(page), clip, damage) {}

    void put(int column, int row, std::uint8_t ch, Colors colors);
    // One cell per byte from (column, row) to the right.
    void text(int column, int row, std::string_view text, Colors colors);
    // Ready cells from (column, row) to the right: a line built beforehand, copied at once.
    void cells(int column, int row, std::span<const Cell> line);
    void fill(const Rect& area, std::uint8_t ch, Colors colors);
    // A single line frame on the edge of the area.
    void frame(const Rect& area, Colors colors);

    // Whether anything painted in the area could show: drawing that cannot is skipped.
    bool touches(const Rect& area) const;

    Painter clipped(const Rect& area) const { return Painter(grid_, intersect(clip_, area), damage_); }

private:
    // The part of columns [left, right) of `row` that may be painted.
    RowSpan span(int row, int left, int right) const;

    CellGrid grid_;
    Rect clip_;
    const Damage* damage_;
};

}  // namespace bm
