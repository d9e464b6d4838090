#pragma once
// Text-mode windows over the console: a backdrop taken from the screen, modal windows
// built from definitions, menus with access letters and shortcut keys, multi-line text
// boxes with selection, sorted list boxes, a text clipboard and message boxes.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/toolkit/window_definition.h"

namespace bm {

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual const std::string& text() const = 0;
    virtual void setText(std::string text) = 0;           // runs Change when the text differs
    virtual int selStart() const = 0;                      // 0-based caret or selection start
    virtual void setSelStart(int start) = 0;               // clamps to the text; nothing selected after
    virtual int selLength() const = 0;
    virtual void setSelLength(int length) = 0;             // clamps to the text
    virtual std::string selText() const = 0;
    virtual void setSelText(std::string text) = 0;         // replaces the selection; caret at its start, nothing selected
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void move(int left, int top, int width, int height) = 0;
};

class ListBox {
public:
    virtual ~ListBox() = default;
    virtual void addItem(std::string text) = 0;   // sorted boxes place it in ascending byte order, before an equal item
    virtual int listCount() const = 0;
    virtual const std::string& item(int index) const = 0;
    virtual int listIndex() const = 0;            // the highlighted item, -1 when none
};

class MenuItem {
public:
    virtual ~MenuItem() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual const std::string& name() const = 0;
    virtual TextBox& textBox(std::string_view name, int index = 0) = 0;
    virtual ListBox& listBox(std::string_view name) = 0;  // the name matches regardless of case
    virtual MenuItem& menuItem(std::string_view name, int index = 0) = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    // A new outer size, as the user's sizing would give; runs Resize.
    virtual void resize(int width, int height) = 0;
};

class Toolkit {
public:
    explicit Toolkit(Console& console);
    ~Toolkit();

    // Registers a definition; the window is built from it at each load. A binding that
    // names no source of the definition, or an event its source never raises, is refused
    // here (DefinitionError) rather than left dead.
    void define(WindowDefinition definition);

    // The current text screen becomes the image behind and around windows.
    void takeBackdrop();
    // Type 0: "OK" (result 1); type 1: "OK", "Cancel" (1, 2). ENTER chooses the first
    // button; ESC chooses OK in type 0 and Cancel in type 1.
    int messageBox(std::string_view message, int type = 0, std::optional<std::string_view> title = {});

    // Loads the window when it is not loaded (Load runs; Resize runs while it is set up).
    Window& window(std::string_view name);
    bool isLoaded(std::string_view name) const;
    // Loads if needed, draws over the backdrop and runs the window's events until it is unloaded.
    void showModal(std::string_view name);
    // Runs Unload and removes the window; a window that is not loaded is left alone.
    void unload(std::string_view name);
    // Adds an item to a list box named by text, regardless of case ("LIST1" finds List1).
    void addListItem(std::string_view windowName, std::string_view listName, std::string text);

    void setClipboardText(std::string text);
    std::string clipboardText() const;  // a copy, "" when empty

    Console& console() { return console_; }

private:
    void refresh();
    void showScreen();

    struct State;
    Console& console_;
    std::unique_ptr<State> state_;
};

}  // namespace bm
