#include "platform/toolkit/list_box_control.h"

#include <algorithm>

#include "platform/errors/run_error.h"
#include "platform/toolkit/scroll_bar.h"

namespace bm {

ListBoxControl::ListBoxControl(const ControlDefinition& definition, ControlEvents& events)
    : Control(definition, events) {}

void ListBoxControl::addItem(std::string text) {
    if (!definition().sorted) {
        items_.push_back(std::move(text));
        markChanged();
        return;
    }
    // Byte order; an equal item goes before the one already there.
    const auto at = std::lower_bound(items_.begin(), items_.end(), text);
    const int position = static_cast<int>(at - items_.begin());
    items_.insert(at, std::move(text));
    if (index_ >= position) ++index_;
    markChanged();
}

const std::string& ListBoxControl::item(int index) const {
    if (index < 0 || index >= listCount()) throw RunError(err::IllegalFunctionCall);
    return items_[index];
}

Rect ListBoxControl::content() const {
    Rect area = inner();
    if (scrolls() && !bordered()) --area.width;
    area.width = std::max(0, area.width);
    area.height = std::max(0, area.height);
    return area;
}

void ListBoxControl::highlight(int index) {
    if (items_.empty()) return;
    index_ = std::clamp(index, 0, listCount() - 1);
    const int rows = std::max(1, content().height);
    if (index_ < top_) top_ = index_;
    if (index_ >= top_ + rows) top_ = index_ - rows + 1;
    markChanged();
}

void ListBoxControl::handleKey(const KeyEvent& key) {
    if (key.ch != 0 || !definition().enabled) return;
    const int page = std::max(1, content().height - 1);
    switch (key.scan) {
        case scan::Up: highlight(index_ < 0 ? 0 : index_ - 1); break;
        case scan::Down: highlight(index_ + 1); break;
        case scan::PageUp: highlight(index_ - page); break;
        case scan::PageDown: highlight(index_ < 0 ? page : index_ + page); break;
        case scan::Home: highlight(0); break;
        case scan::End: highlight(listCount() - 1); break;
        default: break;
    }
}

void ListBoxControl::handleMouse(const MouseEvent& mouse, CellPosition at) {
    const Rect area = content();
    const int maxTop = std::max(0, listCount() - area.height);
    switch (mouse.action) {
        case MouseEvent::Action::WheelUp:
            top_ = std::max(0, top_ - 3);
            markChanged();
            break;
        case MouseEvent::Action::WheelDown:
            top_ = std::min(maxTop, top_ + 3);
            markChanged();
            break;
        case MouseEvent::Action::Press:
        case MouseEvent::Action::Drag:
            if (mouse.button == 0 && area.contains(at.column, at.row) && top_ + at.row - area.top < listCount()) {
                highlight(top_ + at.row - area.top);
            }
            break;
        default: break;
    }
}

void ListBoxControl::draw(Painter& painter, CellPosition origin, bool focused) const {
    if (!isVisible()) return;
    const Rect box = screenBox(origin);
    Painter inside = paintBackground(painter, origin);
    const Colors colors = this->colors();
    const Rect area = content();
    for (int line = 0; line < area.height && top_ + line < listCount(); ++line) {
        const int index = top_ + line;
        const Colors look = index == index_ ? (focused ? colors.reversed() : Colors{colors.bg, 8}) : colors;
        const int row = box.top + area.top + line;
        inside.fill(Rect{box.left + area.left, row, area.width, 1}, ' ', look);
        inside.text(box.left + area.left, row, std::string_view(items_[index]).substr(0, area.width), look);
    }
    if (scrolls()) {
        const int column = bordered() ? box.width - 1 : area.right();
        drawScrollBar(inside, box.left + column, box.top + area.top, area.height, ScrollAxis::Vertical,
                      ScrollSpan{top_, area.height, listCount()}, colors);
    }
}

}  // namespace bm
