#pragma once
// The menu bar of a window: titles with pull-down entries, their enabled and visible
// states, opening by F10 or Alt+letter, moving inside an open menu, shortcut keys, and
// the drawing of the bar row and the open pull-down.

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/console/input_event.h"
#include "platform/toolkit/caption_text.h"
#include "platform/toolkit/screen_painter.h"
#include "platform/toolkit/toolkit.h"

namespace bm {

class MenuEntry final : public MenuItem {
public:
    // revision counts the changes of enabled and visible states anywhere in the bar.
    MenuEntry(const MenuItemDefinition& definition, int& revision);

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    const CaptionText& caption() const { return caption_; }
    char shortcut() const { return shortcut_; }
    bool isSeparator() const { return separator_; }
    // Shown, enabled and not a separator: the user may choose it.
    bool selectable() const { return visible_ && enabled_ && !separator_; }

    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    bool visible() const override { return visible_; }
    void setVisible(bool visible) override;

    std::vector<std::unique_ptr<MenuEntry>> items;

private:
    int& revision_;
    std::string name_;
    int index_;
    CaptionText caption_;
    char shortcut_;
    bool separator_;
    bool enabled_;
    bool visible_;
};

class MenuBar {
public:
    using ClickHandler = std::function<void(MenuEntry&)>;
    MenuBar(const std::vector<MenuItemDefinition>& definitions, ClickHandler click);
    MenuBar(const MenuBar&) = delete;  // the entries count their changes in this bar
    MenuBar& operator=(const MenuBar&) = delete;

    // What the bar shows; a different look means its cells are to be drawn again.
    struct Look {
        int revision = 0, open = -1, highlighted = -1;
        bool operator==(const Look&) const = default;
    };
    Look look() const { return Look{revision_, open_, highlighted_}; }
    // The cells the bar and its open pull-down cover.
    std::array<Rect, 2> covered(const Rect& bar) const;

    bool empty() const { return titles_.empty(); }
    MenuEntry* find(std::string_view name, int index);
    bool isOpen() const { return open_ >= 0; }
    void close();

    // A key while no menu is open: F10 and Alt+letter open a menu, Ctrl+letter chooses the
    // item with that shortcut. True when the key belonged to the menu bar.
    bool handleClosedKey(const KeyEvent& key);
    // A key while a menu is open; every key is taken.
    void handleOpenKey(const KeyEvent& key);
    // A mouse event; true when it was on the bar or the open pull-down.
    bool handleMouse(const MouseEvent& mouse, const Rect& bar);

    void draw(Painter& painter, const Rect& bar, Colors colors) const;

private:
    std::vector<Rect> titleRects(const Rect& bar) const;  // empty rects for hidden titles
    Rect pullDownRect(const Rect& bar) const;
    std::vector<MenuEntry*> shownItems() const;          // of the open title
    void drawPullDown(Painter& painter, const Rect& bar, Colors colors) const;

    void open(int title);
    void choose(MenuEntry& entry);
    void moveTitle(int step);
    void moveHighlight(int step);

    int revision_ = 0;
    std::vector<std::unique_ptr<MenuEntry>> titles_;
    ClickHandler click_;
    int open_ = -1;         // the open title, -1 when none
    int highlighted_ = -1;  // index in shownItems(), -1 when none
};

}  // namespace bm
