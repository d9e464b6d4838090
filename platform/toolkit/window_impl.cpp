/*
 * Runs one loaded window: its frame, menu bar, controls, focus and event handlers. Input enters
 * through handleEvent and goes to the sizing mode, the menu bar or a control, which may in turn
 * run the definition's handlers through raise. Changes draw nothing at once: they mark cells in
 * the damage record shared with the toolkit, which later calls settle and then draw to bring those
 * cells up to date. The handler depth is shared with the toolkit too, and holds back the
 * destruction of unloaded windows while handlers run.
 */
#include "platform/toolkit/window_impl.h"

#include <algorithm>

#include "platform/errors/run_error.h"
#include "platform/toolkit/caption_text.h"
#include "platform/toolkit/list_box_control.h"
#include "platform/toolkit/text_box_control.h"

namespace bm {

namespace {

constexpr std::uint8_t kSizingFrame = 14;
// Ctrl+F8 enters the keyboard sizing mode of a sizable window.
constexpr std::uint8_t kSizeKey = scan::CtrlF1 + 7;
// Only windows with this border style show the size grip and take Ctrl+F8 or a corner drag; resize
// itself does not ask for it.
constexpr int kSizableBorder = 2;

// Counts a running handler for as long as it runs, exceptions included.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    // A copy would count down a second time for one count up, and the toolkit could then drop
    // retired windows under a running handler.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// A control of the wrong kind fails with the same error as an unknown name, so callers always get
// a usable reference.
template <typename T>
T& controlAs(Control* control) {
    auto* typed = dynamic_cast<T*>(control);
    if (typed == nullptr) throw RunError(err::IllegalFunctionCall);
    return *typed;
}

}  // namespace

// The menu callback holds this window's address, so the object must not move; the toolkit keeps it
// behind a unique_ptr. The order of controls_ matters later: focus_ is an index into it, drawing
// goes first to last and mouse hits last to first.
WindowImpl::WindowImpl(const WindowDefinition& definition, int& handlerDepth, Damage& damage)
    : definition_(definition),
      handlerDepth_(handlerDepth),
      damage_(damage),
      frame_{definition.left, definition.top, definition.width, definition.height},
      menuBar_(definition.menuBar, [this](MenuEntry& entry) {
          EventArgs args{entry.index(), 0, false};
          raise(entry.name(), EventKind::Click, args);
      }) {
    ControlEvents& events = *this;
    for (const ControlDefinition& control : definition.controls) {
        if (control.kind == ControlDefinition::Kind::TextBox) {
            controls_.push_back(std::make_unique<TextBoxControl>(control, events));
        } else {
            controls_.push_back(std::make_unique<ListBoxControl>(control, events));
        }
    }
}

WindowImpl::~WindowImpl() = default;

// Runs the matching handlers in binding order with the same args, so a later one sees what an
// earlier one set. Bindings match by name alone: elements of a control array share their handlers
// and are told apart by args.index.
void WindowImpl::raise(std::string_view source, EventKind kind, EventArgs& args) {
    if (!loaded_) return;
    DepthGuard guard(handlerDepth_);
    for (const EventBinding& binding : definition_.bindings) {
        if (binding.event == kind && binding.handler && sameName(binding.source, source)) binding.handler(*this, args);
    }
}

// The area counts from the client area's top left. In a frame at column 5, row 2 with a menu bar
// the client area starts at 6, 4, so an area at 3, 1 marks cells from 9, 5.
void WindowImpl::damage(const Rect& area) {
    const Rect client = clientArea();
    damage_.add(intersect(client, Rect{client.left + area.left, client.top + area.top, area.width, area.height}));
}

void WindowImpl::damageWindow() {
    damage_.add(frame_);
    // An open pull-down can reach beyond the frame, so its cells are marked as well.
    for (const Rect& area : menuBar_.covered(menuBarRect())) damage_.add(area);
}

void WindowImpl::setFocus(int index) {
    if (index == focus_) return;
    focus_ = index;
    // Controls are drawn differently with and without focus, so both the old and the new holder
    // need drawing; the whole client area covers them.
    damage(Rect{0, 0, clientArea().width, clientArea().height});
}

void WindowImpl::setSizing(bool sizing) {
    if (sizing == sizing_) return;
    sizing_ = sizing;
    damage_.add(frame_);
}

Control* WindowImpl::findControl(std::string_view name, int index) const {
    for (const auto& control : controls_) {
        if (control->controlIndex() == index && sameName(control->controlName(), name)) return control.get();
    }
    throw RunError(err::IllegalFunctionCall);
}

TextBox& WindowImpl::textBox(std::string_view name, int index) {
    return controlAs<TextBoxControl>(findControl(name, index));
}

ListBox& WindowImpl::listBox(std::string_view name) { return controlAs<ListBoxControl>(findControl(name, 0)); }

MenuItem& WindowImpl::menuItem(std::string_view name, int index) {
    MenuEntry* entry = menuBar_.find(name, index);
    if (entry == nullptr) throw RunError(err::IllegalFunctionCall);
    return *entry;
}

// The frame takes one cell on each side and the menu bar one row. A 40 by 12 window with a menu
// bar leaves 38 by 9. Sizes stop at 0 because a definition's own size is not checked against the
// minimum in resize.
Rect WindowImpl::clientArea() const {
    const int menu = hasMenuBar() ? 1 : 0;
    return Rect{frame_.left + 1, frame_.top + 1 + menu, std::max(0, frame_.width - 2),
                std::max(0, frame_.height - 2 - menu)};
}

Rect WindowImpl::menuBarRect() const { return Rect{frame_.left + 1, frame_.top + 1, std::max(0, frame_.width - 2), 1}; }

void WindowImpl::resize(int width, int height) {
    // The frame (and the menu bar) is the smallest a window can be; the screen the largest.
    const int minWidth = 2, minHeight = 2 + (hasMenuBar() ? 1 : 0);
    // Too small a size is ignored outright, while too large a one is cut to the screen's edge.
    if (width < minWidth || height < minHeight) return;
    width = std::min(width, kColumns - frame_.left);
    height = std::min(height, kRows - frame_.top);
    // Ends the recursion when a Resize handler asks for the size already reached, and spares a
    // Resize for drag events within one cell.
    if (width == frame_.width && height == frame_.height) return;
    // Marked before and after the change: when shrinking, only the old frame covers the cells
    // given up, and when growing, only the new one covers those gained.
    damageWindow();
    frame_.width = width;
    frame_.height = height;
    damageWindow();
    EventArgs args;
    raise("", EventKind::Resize, args);
}

// focus_ is only a preference. While that control cannot take the focus, the one with the lowest
// tabIndex stands in, the earlier defined on a tie, and focus_ stays as it is, so the focus
// returns once the control can take it again.
Control* WindowImpl::focused() const {
    if (focus_ >= 0 && controls_[focus_]->canFocus()) return controls_[focus_].get();
    Control* first = nullptr;
    for (const auto& control : controls_) {
        if (control->canFocus() && (first == nullptr || control->definition().tabIndex < first->definition().tabIndex)) {
            first = control.get();
        }
    }
    return first;
}

void WindowImpl::moveFocus(int step) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
        if (controls_[i]->canFocus()) order.push_back(i);
    }
    if (order.empty()) return;
    // Stable, so equal tab indexes keep the definition order, as in focused().
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return controls_[a]->definition().tabIndex < controls_[b]->definition().tabIndex;
    });
    const Control* current = focused();
    const auto at = std::find_if(order.begin(), order.end(), [&](int i) { return controls_[i].get() == current; });
    const int position = at == order.end() ? 0 : static_cast<int>(at - order.begin());
    const int count = static_cast<int>(order.size());
    // Adding count keeps the index from going negative: with 3 controls, a step of -1 from
    // position 0 gives -1, then 2, the last one.
    setFocus(order[((position + step) % count + count) % count]);
}

void WindowImpl::handleEvent(const InputEvent& event) {
    // The menu bar is drawn again where it was and where it is when its look changed.
    const MenuBar::Look look = menuBar_.look();
    // Taken before routing, because the event may close the pull-down or resize the frame, and the
    // old place could not be found afterwards.
    const std::array<Rect, 2> covered = menuBar_.covered(menuBarRect());
    // A handler may unload the window here. The toolkit then only moves the object to its retired
    // list, so the members read below still exist.
    routeEvent(event);
    if (menuBar_.look() == look) return;
    for (const Rect& area : covered) damage_.add(area);
    for (const Rect& area : menuBar_.covered(menuBarRect())) damage_.add(area);
}

void WindowImpl::routeEvent(const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        handleKey(*key);
    } else if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
        handleMouse(*mouse);
    } else if (const auto* paste = std::get_if<PasteEvent>(&event)) {
        Control* control = focused();
        if (control != nullptr && !sizing_ && !menuBar_.isOpen()) control->handlePaste(paste->text);
    }
}

// ENTER and ESC both keep the size reached, since each arrow key has already resized the window
// and run Resize. The top left corner stays put.
void WindowImpl::handleSizingKey(const KeyEvent& key) {
    if (key.ch == 13 || key.ch == 27) {
        setSizing(false);
        return;
    }
    if (key.ch != 0) return;
    switch (key.scan) {
        case scan::Left: resize(frame_.width - 1, frame_.height); break;
        case scan::Right: resize(frame_.width + 1, frame_.height); break;
        case scan::Up: resize(frame_.width, frame_.height - 1); break;
        case scan::Down: resize(frame_.width, frame_.height + 1); break;
        default: break;
    }
}

void WindowImpl::handleKey(const KeyEvent& key) {
    if (sizing_) {
        handleSizingKey(key);
        return;
    }
    if (menuBar_.isOpen()) {
        menuBar_.handleOpenKey(key);
        return;
    }
    // Comes before the focused control, so a key the menu bar takes raises no KeyPress and is not
    // typed.
    if (menuBar_.handleClosedKey(key)) return;
    if (key.ch == 0 && key.scan == kSizeKey && definition_.borderStyle == kSizableBorder) {
        setSizing(true);
        return;
    }
    if (key.ch == 9 || (key.ch == 0 && key.scan == scan::ShiftTab)) {
        moveFocus(key.ch == 9 ? 1 : -1);
        return;
    }
    Control* control = focused();
    if (control == nullptr) return;
    KeyEvent forControl = key;
    if (key.ch != 0) {
        // The KeyPress handler sees the key first and may swallow or change it.
        EventArgs args{control->controlIndex(), key.ch, false};
        raise(control->controlName(), EventKind::KeyPress, args);
        // The handler may have unloaded the window. Codes outside 1 to 255 are dropped because the
        // key's character is a single byte: 256 would turn into 0, which marks a key without a
        // character.
        if (!loaded_ || args.keyCode <= 0 || args.keyCode > 255) return;
        forControl.ch = static_cast<std::uint8_t>(args.keyCode);
    }
    control->handleKey(forControl);
}

void WindowImpl::handleMouse(const MouseEvent& mouse) {
    const int column = mouse.column - 1, row = mouse.row - 1;
    // A corner drag owns the mouse until its release, wherever the pointer goes.
    if (dragging_) {
        // Puts the corner under the pointer: with the frame at column 10 and the pointer at 29,
        // the width becomes 20 and the last column is 29.
        if (mouse.action == MouseEvent::Action::Drag) resize(column - frame_.left + 1, row - frame_.top + 1);
        if (mouse.action == MouseEvent::Action::Release) dragging_ = false;
        return;
    }
    if (hasMenuBar() && menuBar_.handleMouse(mouse, menuBarRect())) return;
    const bool leftPress = mouse.action == MouseEvent::Action::Press && mouse.button == 0;
    if (leftPress && definition_.borderStyle == kSizableBorder && column == frame_.right() - 1 &&
        row == frame_.bottom() - 1) {
        dragging_ = true;
        return;
    }
    const Rect client = clientArea();
    if (!client.contains(column, row)) return;
    const bool wheel = mouse.action == MouseEvent::Action::WheelUp || mouse.action == MouseEvent::Action::WheelDown;
    // Backwards, since later controls are drawn over earlier ones and the topmost should get the
    // mouse. The search stops there even if that control ignores the event.
    for (int i = static_cast<int>(controls_.size()) - 1; i >= 0; --i) {
        Control& control = *controls_[i];
        const Rect bounds{client.left + control.bounds().left, client.top + control.bounds().top,
                          control.bounds().width, control.bounds().height};
        if (!control.isVisible() || !bounds.contains(column, row)) continue;
        if (leftPress && control.canFocus()) setFocus(i);
        // Other actions, such as drags, reach only the focused control, so a drag begun in one box
        // does not act on another it crosses.
        if (leftPress || wheel || focused() == &control) {
            control.handleMouse(mouse, CellPosition{column - bounds.left, row - bounds.top});
        }
        return;
    }
}

// The toolkit calls this before it looks at the damage, so whatever a control marks here is drawn
// in the same refresh.
void WindowImpl::settle() {
    for (const auto& control : controls_) control->settle();
}

// The order layers the window: background, frame, caption and grip, then controls, and the menu
// last so that a pull-down covers the controls. Parts that touch no damaged cell are skipped.
void WindowImpl::draw(Painter& screen) const {
    const Colors colors{static_cast<std::uint8_t>(definition_.foreground),
                        static_cast<std::uint8_t>(definition_.background)};
    const Colors frameColors = sizing_ ? Colors{kSizingFrame, colors.bg} : colors;
    screen.fill(frame_, ' ', colors);
    screen.frame(frame_, frameColors);
    if (!definition_.caption.empty() && screen.touches(Rect{frame_.left, frame_.top, frame_.width, 1})) {
        const std::string caption = " " + definition_.caption + " ";
        // Clipped between the corners, as a caption wider than the frame gets a start left of it.
        // "Notes" with its blanks is 7 wide and starts 6 cells into a frame of 20.
        Painter topLine = screen.clipped(Rect{frame_.left + 1, frame_.top, std::max(0, frame_.width - 2), 1});
        topLine.text(frame_.left + (frame_.width - static_cast<int>(caption.size())) / 2, frame_.top, caption, colors);
    }
    if (definition_.borderStyle == kSizableBorder) {
        screen.put(frame_.right() - 1, frame_.bottom() - 1, glyph::SizeGrip, frameColors);
    }
    const Rect client = clientArea();
    Painter inside = screen.clipped(client);
    const Control* focus = focused();
    for (const auto& control : controls_) {
        const Rect& box = control->bounds();
        if (!inside.touches(Rect{client.left + box.left, client.top + box.top, box.width, box.height})) continue;
        control->draw(inside, CellPosition{client.left, client.top}, control.get() == focus);
    }
    if (!hasMenuBar()) return;
    const std::array<Rect, 2> menu = menuBar_.covered(menuBarRect());
    if (screen.touches(menu[0]) || screen.touches(menu[1])) menuBar_.draw(screen, menuBarRect(), colors);
}

std::optional<CellPosition> WindowImpl::cursorCell() const {
    if (sizing_ || menuBar_.isOpen()) return std::nullopt;
    const Control* control = focused();
    if (control == nullptr) return std::nullopt;
    const Rect client = clientArea();
    auto cell = control->caretCell(CellPosition{client.left, client.top});
    // A control may extend past the client area, for instance after the window shrank; the cursor
    // is then hidden rather than shown on the frame or outside it.
    if (!cell || !client.contains(cell->column, cell->row)) return std::nullopt;
    return cell;
}

}  // namespace bm
