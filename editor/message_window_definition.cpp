/*
 * Describes the message window as data: its frame, menu tree, two text boxes, and a table that
 * ties a name and an event kind to a handler. A name in the table has to match the one in the menu
 * tree or on the control, which is why both take it from the same constants. The handlers keep
 * references to the store, the editor state and the toolkit, so these must outlive the definition
 * and the window made from it.
 */
#include "editor/edit_menu.h"
#include "editor/message_window_commands.h"
#include "editor/window_frame.h"
#include "editor/windows.h"

namespace bm {

namespace {

// The key named after the tab in a caption is only text; the shortcut itself comes from
// `shortcut`. The two have to be changed together, as in "&Save\tCtrl+S" with 'S'. Left at 0, the
// entry has no shortcut.
MenuItemDefinition entry(const char* name, const char* caption, char shortcut = 0) {
    MenuItemDefinition item;
    item.name = name;
    item.caption = caption;
    item.shortcut = shortcut;
    return item;
}

// Entries kept in the tree but never shown.
MenuItemDefinition hiddenEntry(const char* name, int index, const char* caption) {
    MenuItemDefinition item = entry(name, caption);
    item.index = index;
    item.visible = false;
    return item;
}

std::vector<MenuItemDefinition> messageWindowMenuBar() {
    MenuItemDefinition file = entry(item::File, "&File");
    // Delete here removes the day's message, while the Edit menu's Delete removes only the
    // selected text, so the two have separate names and handlers.
    file.items = {
        entry(item::FileSave, "&Save\tCtrl+S", 'S'),
        entry(item::FileDelete, "&Delete\tCtrl+D", 'D'),
        entry("mnuFileSep2", "-"),
        entry(item::FileExit, "E&xit"),
        // Kept because the window's fixed menu tree holds them; never shown, so the File menu shows four lines.
        hiddenEntry("mnuFileSep4", 0, "-"),
        hiddenEntry("mnuFileOpenList", 1, ""),
    };
    // A click on this heading is bound to openEditMenu, which enables or disables Cut, Copy, Paste
    // and Delete by the clipboard and the selection; Select All is left as it is.
    MenuItemDefinition edit = entry(item::Edit, "&Edit");
    edit.items = {
        entry(item::EditCut, "Cu&t\tCtrl+X", 'X'),
        entry(item::EditCopy, "&Copy\tCtrl+C", 'C'),
        entry(item::EditPaste, "&Paste\tCtrl+V", 'V'),
        entry(item::EditDelete, "D&elete"),
        entry("mnuEditSep1", "-"),
        entry(item::EditSelectAll, "Select &All"),
    };
    return {file, edit};
}

// An element of the txtEdit array: 0 scrolls sideways and is shown in the definition,
// 1 wraps words. Element 0 is kept because the window's fixed definition holds both; the
// load hides it, so the user only ever sees element 1.
ControlDefinition editElement(int index, int left, int width, bool wraps) {
    ControlDefinition element;
    element.kind = ControlDefinition::Kind::TextBox;
    element.name = kEditBoxName;
    element.index = index;
    element.left = left, element.top = 0, element.width = width, element.height = 20;
    element.foreground = 0, element.background = 15;
    element.borderStyle = 1;
    element.multiLine = true;
    // A wrapping box breaks its lines at the edge, so it needs no sideways scroll bar. `wraps`
    // decides the visibility below as well: element 1 wraps and starts hidden until switchEditBox
    // shows it.
    element.horizontalScrollBar = !wraps;
    element.verticalScrollBar = true;
    element.wordWrap = wraps;
    element.tabIndex = index;
    element.visible = !wraps;
    return element;
}

}  // namespace

WindowDefinition messageWindowDefinition(MessageStore& store, EditorState& editor, Toolkit& toolkit) {
    WindowDefinition window = sizableWindow(kMessageWindow, "Message Editor", 2, 12, 75, 12);
    window.menuBar = messageWindowMenuBar();
    // Side by side the elements take 36 + 37 = 73 columns, the window's 75 less two for the frame.
    // These are only starting places: resizeMessageWindow moves both to 0, 0 at the full client
    // size, so they then lie on top of each other and only the visible one is seen.
    window.controls = {editElement(0, 0, 36, false), editElement(1, 36, 37, true)};
    // Each handler forwards to a procedure over the state it is given.
    window.bindings = {
        {"", EventKind::Load, [&store, &editor, &toolkit](Window& w, EventArgs&) { loadMessageWindow(store, editor, toolkit, w); }},
        {"", EventKind::Resize, [](Window& w, EventArgs&) { resizeMessageWindow(w); }},
        {"", EventKind::Unload, [&store](Window&, EventArgs&) { unloadMessageWindow(store); }},
        {kEditBoxName, EventKind::Change, [&editor, &toolkit](Window& w, EventArgs&) { editBoxChanged(editor, toolkit, w); }},
        {kEditBoxName, EventKind::KeyPress,
         [&store, &editor, &toolkit](Window& w, EventArgs& args) { editBoxKeyPress(store, editor, toolkit, w, args); }},
        {item::FileSave, EventKind::Click, [&store, &editor, &toolkit](Window& w, EventArgs&) { saveCommand(store, editor, toolkit, w); }},
        {item::FileDelete, EventKind::Click, [&store, &editor, &toolkit](Window& w, EventArgs&) { deleteCommand(store, editor, toolkit, w); }},
        {item::FileExit, EventKind::Click, [&store, &toolkit](Window&, EventArgs&) { exitCommand(store, toolkit); }},
        {item::Edit, EventKind::Click, [&editor, &toolkit](Window& w, EventArgs&) { openEditMenu(editor, toolkit, w); }},
        {item::EditCut, EventKind::Click, [&editor, &toolkit](Window& w, EventArgs&) { cutCommand(editor, toolkit, w); }},
        {item::EditCopy, EventKind::Click, [&editor, &toolkit](Window& w, EventArgs&) { copyCommand(editor, toolkit, w); }},
        {item::EditPaste, EventKind::Click, [&editor, &toolkit](Window& w, EventArgs&) { pasteCommand(editor, toolkit, w); }},
        {item::EditDelete, EventKind::Click, [&editor](Window& w, EventArgs&) { deleteSelectionCommand(editor, w); }},
        {item::EditSelectAll, EventKind::Click, [&editor](Window& w, EventArgs&) { selectAllCommand(editor, w); }},
    };
    return window;
}

}  // namespace bm
