#pragma once
// The message window's handlers: what it does at load, resize and unload, on a change of
// its text and on ESC, and the File menu's Save, Delete and Exit.

#include "editor/editor_state.h"
#include "platform/toolkit/toolkit.h"
#include "store/message_store.h"

namespace bm {

inline constexpr const char* kEditBoxName = "txtEdit";
// The menu items that the definition binds and the handlers touch, spelt once for both.
namespace item {
inline constexpr const char* File = "mnuFile";
inline constexpr const char* FileSave = "mnuFileSave";
inline constexpr const char* FileDelete = "delmsg";
inline constexpr const char* FileExit = "mnuFileExit";
inline constexpr const char* Edit = "mnuEdit";
inline constexpr const char* EditCut = "mnuEditCut";
inline constexpr const char* EditCopy = "mnuEditCopy";
inline constexpr const char* EditPaste = "mnuEditPaste";
inline constexpr const char* EditDelete = "mnuEditDelete";
inline constexpr const char* EditSelectAll = "mnuEditSelectAll";
}  // namespace item
inline constexpr const char* kMessageTooLarge = "Message too large, save or abort now!";

// The txtEdit element in use.
TextBox& editBox(Window& window, const EditorState& editor);
// Makes element 1 the visible text box, carrying over element 0's text and selection.
void switchEditBox(EditorState& editor, Window& window);
// Shows the warning when the text box holds more than a record's text can keep.
void warnIfTooLarge(Toolkit& toolkit, const TextBox& box);

void loadMessageWindow(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window);
void resizeMessageWindow(Window& window);
void unloadMessageWindow(MessageStore& store);
void editBoxChanged(EditorState& editor, Toolkit& toolkit, Window& window);
// ESC (key code 27) drops the text and closes the window; other keys stay with the box.
void editBoxKeyPress(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window, EventArgs& args);

void saveCommand(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window);
void deleteCommand(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window);
void exitCommand(MessageStore& store, Toolkit& toolkit);

}  // namespace bm
