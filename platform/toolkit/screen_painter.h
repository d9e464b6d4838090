#pragma once
// Writing cells of a page inside a clipping rectangle: the toolkit's one drawing primitive.

#include <cstdint>
#include <string_view>

#include "platform/console/page.h"

namespace bm {

// A rectangle of cells, 0-based from the screen's top left.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }    // one past the last column
    int bottom() const { return top + height; }   // one past the last row
    bool contains(int column, int row) const {
        return column >= left && column < right() && row >= top && row < bottom();
    }
    bool operator==(const Rect&) const = default;
};

Rect intersect(const Rect& a, const Rect& b);
inline constexpr Rect kScreenRect{0, 0, kColumns, kRows};

struct Colors {
    std::uint8_t fg = 0;
    std::uint8_t bg = 7;
    Colors reversed() const { return Colors{bg, fg}; }
};

// CP437 glyphs of the single line frame.
namespace glyph {
inline constexpr std::uint8_t TopLeft = 218, Horizontal = 196, TopRight = 191, Vertical = 179;
inline constexpr std::uint8_t BottomLeft = 192, BottomRight = 217, TeeRight = 195, TeeLeft = 180;
inline constexpr std::uint8_t ArrowUp = 24, ArrowDown = 25, ArrowRight = 26, ArrowLeft = 27;
inline constexpr std::uint8_t Track = 177, Thumb = 219, SizeGrip = 254;
}  // namespace glyph

class Painter {
public:
    Painter(Page& page, Rect clip) : page_(page), clip_(intersect(clip, kScreenRect)) {}

    void put(int column, int row, std::uint8_t ch, Colors colors);
    // One cell per byte from (column, row) to the right.
    void text(int column, int row, std::string_view text, Colors colors);
    void fill(const Rect& area, std::uint8_t ch, Colors colors);
    // A single line frame on the edge of the area.
    void frame(const Rect& area, Colors colors);

    Painter clipped(const Rect& area) const { return Painter(page_, intersect(clip_, area)); }

private:
    Page& page_;
    Rect clip_;
};

}  // namespace bm
