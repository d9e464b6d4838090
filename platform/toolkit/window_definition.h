#pragma once
// A window as data: its properties, controls, menu tree and the table that binds
// (source, event) pairs to handlers. The toolkit builds a fresh window from this at every load.

#include <functional>
#include <string>
#include <vector>

namespace bm {

class Window;

struct MenuItemDefinition {
    std::string name;             // e.g. "mnuFileSave"
    int index = 0;                // element index for menu-item arrays
    std::string caption;          // "&" marks the access letter, "\t" the shortcut hint, "-" a separator
    char shortcut = 0;            // 'S' binds Ctrl+S; 0 for none
    bool visible = true;
    bool enabled = true;
    std::vector<MenuItemDefinition> items;  // the pull-down entries of a menu bar title
};

struct ControlDefinition {
    enum class Kind { TextBox, ListBox };
    Kind kind = Kind::TextBox;
    std::string name;             // e.g. "txtEdit", "List1"
    int index = 0;                // element index for control arrays
    int left = 0, top = 0, width = 0, height = 0;  // cells, from the client area's top left
    int foreground = 0, background = 15;
    int borderStyle = 1;          // 0 none, 1 single line
    bool multiLine = false;
    bool horizontalScrollBar = false;
    bool verticalScrollBar = false;
    bool wordWrap = false;        // text boxes: words wrap at the right edge
    bool sorted = false;          // list boxes: items kept in ascending order
    int tabIndex = 0;
    bool tabStop = true;
    bool visible = true;
    bool enabled = true;
};

enum class EventKind { Load, Resize, Unload, Click, Change, KeyPress };

struct EventArgs {
    int index = 0;      // element index of the control that raised the event
    int keyCode = 0;    // KeyPress: the character code (27 for ESC); a handler may set it to 0 to swallow the key
    bool cancel = false;  // Unload: set to refuse the unload
};

using EventHandler = std::function<void(Window&, EventArgs&)>;

struct EventBinding {
    std::string source;   // "" for the window itself, else a control or menu item name
    EventKind event;
    EventHandler handler;
};

struct WindowDefinition {
    std::string name;     // e.g. "frmSDINotePad"
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;  // cells from the screen's top left, frame included
    int foreground = 0, background = 7;
    int borderStyle = 2;  // 2: single line, sizable
    std::vector<MenuItemDefinition> menuBar;
    std::vector<ControlDefinition> controls;  // in order
    std::vector<EventBinding> bindings;
};

}  // namespace bm
