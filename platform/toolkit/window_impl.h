#pragma once
// A loaded window: built from its definition, it owns its controls and menu bar, raises
// the events bound in the definition, routes keys, paste and mouse, and draws itself.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/toolkit/control.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/toolkit.h"

namespace bm {

class TextBoxControl;
class ListBoxControl;

class WindowImpl final : public Window, private ControlEvents {
public:
    // handlerDepth counts the event handlers running, so that an unloaded window is
    // destroyed only when none of its handlers can still be on the stack. Every change of
    // what the window shows is added to `damage`, in screen cells.
    WindowImpl(const WindowDefinition& definition, int& handlerDepth, Damage& damage);
    ~WindowImpl() override;

    const std::string& name() const override { return definition_.name; }
    TextBox& textBox(std::string_view name, int index = 0) override;
    ListBox& listBox(std::string_view name) override;
    MenuItem& menuItem(std::string_view name, int index = 0) override;
    int clientWidth() const override { return clientArea().width; }
    int clientHeight() const override { return clientArea().height; }
    void resize(int width, int height) override;

    // The event of the window itself (source "") or of a named control or menu item.
    void raise(std::string_view source, EventKind kind, EventArgs& args) override;
    void damage(const Rect& area) override;
    // All the cells the window covers, its open pull-down included.
    void damageWindow();

    void markUnloaded() { loaded_ = false; }
    bool unloading() const { return unloading_; }
    void setUnloading(bool unloading) { unloading_ = unloading; }
    bool shown() const { return shown_; }
    void setShown() { shown_ = true; }

    Rect clientArea() const;  // on the screen

    void handleEvent(const InputEvent& event);
    // Controls bring their images up to date and mark what changed; before every draw.
    void settle();
    void draw(Painter& screen) const;
    // Where the terminal cursor goes: the caret of a focused text box, else nowhere.
    std::optional<CellPosition> cursorCell() const;

private:
    bool hasMenuBar() const { return !menuBar_.empty(); }
    Rect menuBarRect() const;
    Control* focused() const;
    void moveFocus(int step);
    Control* findControl(std::string_view name, int index) const;
    void routeEvent(const InputEvent& event);
    void handleKey(const KeyEvent& key);
    void handleSizingKey(const KeyEvent& key);
    void handleMouse(const MouseEvent& mouse);
    void setFocus(int index);
    void setSizing(bool sizing);

    WindowDefinition definition_;
    int& handlerDepth_;
    Damage& damage_;
    Rect frame_;
    std::vector<std::unique_ptr<Control>> controls_;
    MenuBar menuBar_;
    int focus_ = -1;
    bool loaded_ = true;
    bool unloading_ = false;
    bool shown_ = false;
    bool sizing_ = false;
    bool dragging_ = false;  // the lower right corner is being dragged
};

}  // namespace bm
