#pragma once
// A list box in a window: items kept in order (sorted boxes in ascending byte order),
// a highlighted item moved by the arrow and page keys, and a scroll indicator when the
// list is longer than the box.

#include <string>
#include <vector>

#include "platform/toolkit/control.h"
#include "platform/toolkit/toolkit.h"

namespace bm {

class ListBoxControl final : public ListBox, public Control {
public:
    ListBoxControl(const ControlDefinition& definition, ControlEvents& events);

    void addItem(std::string text) override;
    int listCount() const override { return static_cast<int>(items_.size()); }
    const std::string& item(int index) const override;
    int listIndex() const override { return index_; }

    void draw(Painter& painter, CellPosition origin, bool focused) const override;
    std::optional<CellPosition> caretCell(CellPosition) const override { return std::nullopt; }
    void handleKey(const KeyEvent& key) override;
    void handleMouse(const MouseEvent& mouse, CellPosition at) override;
    void handlePaste(std::string_view) override {}

private:
    Rect content() const;
    bool scrolls() const { return listCount() > inner().height; }
    void highlight(int index);

    std::vector<std::string> items_;
    int index_ = -1;
    int top_ = 0;
};

}  // namespace bm
