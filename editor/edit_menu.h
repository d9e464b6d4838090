#pragma once
// The Edit menu of the message window: the enabling rule run when the menu opens, and
// Cut, Copy, Paste, Delete of the selection and Select All on the text box in use.

#include "editor/editor_state.h"
#include "platform/toolkit/toolkit.h"

namespace bm {

// Paste only with something on the clipboard; Cut, Copy and Delete only with a selection.
void openEditMenu(EditorState& editor, Toolkit& toolkit, Window& window);
void cutCommand(EditorState& editor, Toolkit& toolkit, Window& window);
void copyCommand(EditorState& editor, Toolkit& toolkit, Window& window);
// Inserts the clipboard over the selection, leaves the caret after it, then checks the length.
void pasteCommand(EditorState& editor, Toolkit& toolkit, Window& window);
void deleteSelectionCommand(EditorState& editor, Window& window);
void selectAllCommand(EditorState& editor, Window& window);

}  // namespace bm
