#include "platform/toolkit/menu_bar.h"

#include <algorithm>

namespace bm {

namespace {

constexpr Colors kHighlight{15, 0};
constexpr std::uint8_t kAccessOnBar = 4;        // red on the window's grey
constexpr std::uint8_t kAccessHighlighted = 14;  // yellow on black
constexpr std::uint8_t kDimmed = 8;

// Ctrl+letter keys that are not also ENTER, Tab or Backspace.
char shortcutLetter(const KeyEvent& key) {
    if (key.ch < 1 || key.ch > 26 || key.ch == 8 || key.ch == 9 || key.ch == 13) return 0;
    return static_cast<char>('A' + key.ch - 1);
}

// The label with its access letter highlighted, from `column` on.
void drawLabel(Painter& painter, int column, int row, const CaptionText& caption, Colors colors, bool enabled,
               std::uint8_t accessColor) {
    const Colors text = enabled ? colors : Colors{kDimmed, colors.bg};
    painter.text(column, row, caption.label, text);
    if (enabled && caption.accessIndex >= 0) {
        painter.put(column + caption.accessIndex, row, static_cast<std::uint8_t>(caption.label[caption.accessIndex]),
                    Colors{accessColor, colors.bg});
    }
}

}  // namespace

MenuEntry::MenuEntry(const MenuItemDefinition& definition, int& revision)
    : revision_(revision),
      name_(definition.name),
      index_(definition.index),
      caption_(parseCaption(definition.caption)),
      shortcut_(upperLetter(definition.shortcut)),
      separator_(definition.caption == "-"),
      enabled_(definition.enabled),
      visible_(definition.visible) {
    for (const MenuItemDefinition& item : definition.items) items.push_back(std::make_unique<MenuEntry>(item, revision));
}

void MenuEntry::setEnabled(bool enabled) {
    if (enabled != enabled_) ++revision_;
    enabled_ = enabled;
}

void MenuEntry::setVisible(bool visible) {
    if (visible != visible_) ++revision_;
    visible_ = visible;
}

MenuBar::MenuBar(const std::vector<MenuItemDefinition>& definitions, ClickHandler click) : click_(std::move(click)) {
    for (const MenuItemDefinition& title : definitions) titles_.push_back(std::make_unique<MenuEntry>(title, revision_));
}

std::array<Rect, 2> MenuBar::covered(const Rect& bar) const { return {bar, isOpen() ? pullDownRect(bar) : Rect{}}; }

namespace {

MenuEntry* findIn(const std::vector<std::unique_ptr<MenuEntry>>& entries, std::string_view name, int index) {
    for (const auto& entry : entries) {
        if (entry->index() == index && sameName(entry->name(), name)) return entry.get();
        if (MenuEntry* found = findIn(entry->items, name, index)) return found;
    }
    return nullptr;
}

}  // namespace

MenuEntry* MenuBar::find(std::string_view name, int index) { return findIn(titles_, name, index); }

void MenuBar::close() {
    open_ = -1;
    highlighted_ = -1;
}

std::vector<MenuEntry*> MenuBar::shownItems() const {
    std::vector<MenuEntry*> shown;
    if (open_ < 0) return shown;
    for (const auto& item : titles_[open_]->items) {
        if (item->visible()) shown.push_back(item.get());
    }
    return shown;
}

void MenuBar::open(int title) {
    open_ = title;
    highlighted_ = -1;
    // The title's Click comes first: it may change the entries about to be drawn.
    click_(*titles_[title]);
    if (open_ != title) return;
    if (shownItems().empty()) {
        close();
        return;
    }
    moveHighlight(1);
}

void MenuBar::choose(MenuEntry& entry) {
    close();
    click_(entry);
}

void MenuBar::moveTitle(int step) {
    const int count = static_cast<int>(titles_.size());
    for (int tries = 1; tries <= count; ++tries) {
        const int candidate = ((open_ + step * tries) % count + count) % count;
        if (titles_[candidate]->selectable()) {
            open(candidate);
            return;
        }
    }
}

void MenuBar::moveHighlight(int step) {
    const std::vector<MenuEntry*> items = shownItems();
    const int count = static_cast<int>(items.size());
    const int from = highlighted_ < 0 ? (step > 0 ? -1 : 0) : highlighted_;
    for (int tries = 1; tries <= count; ++tries) {
        const int candidate = ((from + step * tries) % count + count) % count;
        if (items[candidate]->selectable()) {
            highlighted_ = candidate;
            return;
        }
    }
    highlighted_ = -1;
}

bool MenuBar::handleClosedKey(const KeyEvent& key) {
    if (titles_.empty()) return false;
    if (key.ch == 0 && key.scan == scan::F10) {
        const auto first = std::find_if(titles_.begin(), titles_.end(), [](const auto& t) { return t->selectable(); });
        if (first != titles_.end()) open(static_cast<int>(first - titles_.begin()));
        return true;
    }
    if (key.ch == 0) {
        const char letter = scan::letterOfAltScan(key.scan);
        if (letter == 0) return false;
        for (int t = 0; t < static_cast<int>(titles_.size()); ++t) {
            if (titles_[t]->selectable() && titles_[t]->caption().accessLetter() == letter) {
                open(t);
                return true;
            }
        }
        return false;
    }
    const char letter = shortcutLetter(key);
    if (letter == 0) return false;
    bool bound = false;
    for (const auto& title : titles_) {
        for (const auto& item : title->items) {
            if (item->shortcut() != letter) continue;
            bound = true;
            if (item->selectable() && title->selectable()) {
                click_(*item);
                return true;
            }
        }
    }
    return bound;
}

void MenuBar::handleOpenKey(const KeyEvent& key) {
    if (key.ch == 27 || (key.ch == 0 && key.scan == scan::F10)) {
        close();
        return;
    }
    const std::vector<MenuEntry*> items = shownItems();
    if (key.ch == 13) {
        if (highlighted_ >= 0) choose(*items[highlighted_]);
        return;
    }
    if (key.ch != 0) {
        const char letter = upperLetter(static_cast<char>(key.ch));
        for (MenuEntry* item : items) {
            if (item->selectable() && item->caption().accessLetter() == letter) {
                choose(*item);
                return;
            }
        }
        return;
    }
    switch (key.scan) {
        case scan::Left: moveTitle(-1); return;
        case scan::Right: moveTitle(1); return;
        case scan::Up: moveHighlight(-1); return;
        case scan::Down: moveHighlight(1); return;
        default: break;
    }
    const char letter = scan::letterOfAltScan(key.scan);
    for (int t = 0; letter != 0 && t < static_cast<int>(titles_.size()); ++t) {
        if (titles_[t]->selectable() && titles_[t]->caption().accessLetter() == letter) {
            open(t);
            return;
        }
    }
}

std::vector<Rect> MenuBar::titleRects(const Rect& bar) const {
    std::vector<Rect> rects;
    int column = bar.left;
    for (const auto& title : titles_) {
        if (!title->visible()) {
            rects.push_back(Rect{column, bar.top, 0, 0});
            continue;
        }
        const int width = static_cast<int>(title->caption().label.size()) + 2;
        rects.push_back(Rect{column, bar.top, width, 1});
        column += width;
    }
    return rects;
}

Rect MenuBar::pullDownRect(const Rect& bar) const {
    const std::vector<MenuEntry*> items = shownItems();
    int labels = 0, hints = 0;
    for (const MenuEntry* item : items) {
        labels = std::max(labels, static_cast<int>(item->caption().label.size()));
        hints = std::max(hints, static_cast<int>(item->caption().hint.size()));
    }
    const int inner = labels + (hints > 0 ? hints + 2 : 0) + 2;
    const int width = inner + 2;
    const int left = std::clamp(titleRects(bar)[open_].left, 0, std::max(0, kColumns - width));
    return Rect{left, bar.top + 1, width, static_cast<int>(items.size()) + 2};
}

bool MenuBar::handleMouse(const MouseEvent& mouse, const Rect& bar) {
    const int column = mouse.column - 1, row = mouse.row - 1;
    const bool press = mouse.action == MouseEvent::Action::Press && mouse.button == 0;
    const bool release = mouse.action == MouseEvent::Action::Release && mouse.button == 0;
    if (bar.contains(column, row)) {
        if (!press) return true;
        const std::vector<Rect> rects = titleRects(bar);
        for (int t = 0; t < static_cast<int>(rects.size()); ++t) {
            if (!rects[t].contains(column, row)) continue;
            if (open_ == t) {
                close();
            } else if (titles_[t]->selectable()) {
                open(t);
            }
            return true;
        }
        close();
        return true;
    }
    if (!isOpen()) return false;
    const Rect pull = pullDownRect(bar);
    if (!pull.contains(column, row)) {
        if (press) close();
        return press;
    }
    const int item = row - pull.top - 1;
    const std::vector<MenuEntry*> items = shownItems();
    if (item >= 0 && item < static_cast<int>(items.size()) && items[item]->selectable()) {
        highlighted_ = item;
        if (release) choose(*items[item]);
    }
    return true;
}

void MenuBar::draw(Painter& painter, const Rect& bar, Colors colors) const {
    Painter row = painter.clipped(bar);
    row.fill(bar, ' ', colors);
    const std::vector<Rect> rects = titleRects(bar);
    for (int t = 0; t < static_cast<int>(titles_.size()); ++t) {
        const MenuEntry& title = *titles_[t];
        if (!title.visible()) continue;
        const bool isOpenTitle = t == open_;
        const Colors look = isOpenTitle ? kHighlight : colors;
        row.fill(rects[t], ' ', look);
        drawLabel(row, rects[t].left + 1, bar.top, title.caption(), look, title.enabled(),
                  isOpenTitle ? kAccessHighlighted : kAccessOnBar);
    }
    if (isOpen()) drawPullDown(painter, bar, colors);
}

void MenuBar::drawPullDown(Painter& painter, const Rect& bar, Colors colors) const {
    const Rect box = pullDownRect(bar);
    painter.fill(box, ' ', colors);
    painter.frame(box, colors);
    const std::vector<MenuEntry*> items = shownItems();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuEntry& item = *items[i];
        const int row = box.top + 1 + i;
        if (item.isSeparator()) {
            painter.fill(Rect{box.left + 1, row, box.width - 2, 1}, glyph::Horizontal, colors);
            painter.put(box.left, row, glyph::TeeRight, colors);
            painter.put(box.right() - 1, row, glyph::TeeLeft, colors);
            continue;
        }
        const bool highlighted = i == highlighted_;
        const Colors look = highlighted ? kHighlight : colors;
        painter.fill(Rect{box.left + 1, row, box.width - 2, 1}, ' ', look);
        drawLabel(painter, box.left + 2, row, item.caption(), look, item.enabled(),
                  highlighted ? kAccessHighlighted : kAccessOnBar);
        const std::string& hint = item.caption().hint;
        const Colors hintLook = item.enabled() ? look : Colors{kDimmed, look.bg};
        painter.text(box.right() - 2 - static_cast<int>(hint.size()), row, hint, hintLook);
    }
}

}  // namespace bm
