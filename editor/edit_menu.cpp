/*
 * Runs the Edit menu on whichever text box editBox returns at the time of the call, with the
 * toolkit's clipboard as the only place text is kept between commands.
 */
#include "editor/edit_menu.h"

#include "editor/message_window_commands.h"

namespace bm {

void openEditMenu(EditorState& editor, Toolkit& toolkit, Window& window) {
    window.menuItem(item::EditPaste).setEnabled(!toolkit.clipboardText().empty());
    const bool selection = !editBox(window, editor).selText().empty();
    for (const char* name : {item::EditCopy, item::EditCut, item::EditDelete}) window.menuItem(name).setEnabled(selection);
}

void cutCommand(EditorState& editor, Toolkit& toolkit, Window& window) {
    TextBox& box = editBox(window, editor);
    toolkit.setClipboardText(box.selText());
    // Comes after the copy, since it replaces the selection with nothing.
    box.setSelText("");
}

void copyCommand(EditorState& editor, Toolkit& toolkit, Window& window) {
    toolkit.setClipboardText(editBox(window, editor).selText());
}

void pasteCommand(EditorState& editor, Toolkit& toolkit, Window& window) {
    const std::string pasted = toolkit.clipboardText();
    TextBox& box = editBox(window, editor);
    box.setSelText(pasted);
    // Counts on from selStart as it stands after the insertion: 4 with 3 pasted bytes gives 7.
    box.setSelStart(box.selStart() + static_cast<int>(pasted.size()));
    warnIfTooLarge(toolkit, box);
}

void deleteSelectionCommand(EditorState& editor, Window& window) { editBox(window, editor).setSelText(""); }

void selectAllCommand(EditorState& editor, Window& window) {
    TextBox& box = editBox(window, editor);
    // The length is that of the whole text, so the selection has to start at 0.
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
}

}  // namespace bm
