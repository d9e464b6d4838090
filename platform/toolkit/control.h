#pragma once
// What a window needs of each of its controls: where it is, drawing, keys, the mouse,
// and the events it raises through its window.

#include <optional>
#include <string_view>

#include "platform/console/input_event.h"
#include "platform/toolkit/screen_painter.h"
#include "platform/toolkit/window_definition.h"

namespace bm {

// The window side of a control's events.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void raise(std::string_view source, EventKind kind, EventArgs& args) = 0;
    // Cells of the client area (relative to its top left) that look different now.
    virtual void damage(const Rect& area) = 0;
};

struct CellPosition {
    int column = 0;
    int row = 0;
};

class Control {
public:
    Control(const ControlDefinition& definition, ControlEvents& events)
        : definition_(definition), events_(events),
          bounds_{definition.left, definition.top, definition.width, definition.height},
          visible_(definition.visible) {}
    virtual ~Control() = default;

    const std::string& controlName() const { return definition_.name; }
    int controlIndex() const { return definition_.index; }
    const ControlDefinition& definition() const { return definition_; }
    bool isVisible() const { return visible_; }
    bool canFocus() const { return visible_ && definition_.enabled && definition_.tabStop; }
    // Position and size in cells from the client area's top left.
    const Rect& bounds() const { return bounds_; }

    // Brings what the control will draw up to date after its changes, marking the cells
    // that come out different; before every composition.
    virtual void settle() {}
    // origin: the screen cell of the client area's top left.
    virtual void draw(Painter& painter, CellPosition origin, bool focused) const = 0;
    // The screen cell of the caret, when the control shows one and it is inside the clip.
    virtual std::optional<CellPosition> caretCell(CellPosition origin) const = 0;
    virtual void handleKey(const KeyEvent& key) = 0;
    // Mouse position relative to the control's top left.
    virtual void handleMouse(const MouseEvent& mouse, CellPosition at) = 0;
    virtual void handlePaste(std::string_view text) = 0;

protected:
    void raise(EventKind kind, EventArgs& args) { events_.raise(definition_.name, kind, args); }
    // The control's cells on the screen.
    Rect screenBox(CellPosition origin) const {
        return Rect{origin.column + bounds_.left, origin.row + bounds_.top, bounds_.width, bounds_.height};
    }
    Colors colors() const {
        return Colors{static_cast<std::uint8_t>(definition_.foreground),
                      static_cast<std::uint8_t>(definition_.background)};
    }
    bool bordered() const { return definition_.borderStyle == 1; }
    // Paints the background and border; returns the painter clipped to the control.
    Painter paintBackground(Painter& painter, CellPosition origin) const {
        const Rect box = screenBox(origin);
        Painter inside = painter.clipped(box);
        inside.fill(box, ' ', colors());
        if (bordered()) inside.frame(box, colors());
        return inside;
    }
    void setBounds(const Rect& bounds) {
        if (bounds == bounds_) return;
        markChanged();
        bounds_ = bounds;
        markChanged();
    }
    void setShown(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        markChanged();
    }
    // The control looks different: its cells are to be drawn again.
    void markChanged() { events_.damage(bounds_); }
    void damageRow(int row) { events_.damage(Rect{bounds_.left, bounds_.top + row, bounds_.width, 1}); }
    // The cells inside the border.
    Rect inner() const {
        const int border = bordered() ? 1 : 0;
        return Rect{border, border, bounds_.width - 2 * border, bounds_.height - 2 * border};
    }

private:
    const ControlDefinition definition_;
    ControlEvents& events_;
    Rect bounds_;
    bool visible_;
};

}  // namespace bm
