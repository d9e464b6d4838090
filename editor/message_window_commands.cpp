/*
 * Handles the message window's events over two shared states: the store, with the message text and
 * its found flag, and the editor, with the box in use and the day's text as last known in the
 * file. Loading fills the box and records that text, saving compares against it and renews it, and
 * deleting clears it. ESC and Exit both empty the store's text and unload the window without
 * saving.
 */
#include "editor/message_window_commands.h"

#include <optional>

#include "editor/windows.h"
#include "store/day_over_changes.h"
#include "store/message_record.h"

namespace bm {

namespace {

const std::string kChangedMeanwhile = "Another program changed this day while it was open.";

}  // namespace

TextBox& editBox(Window& window, const EditorState& editor) {
    return window.textBox(kEditBoxName, editor.editBoxIndex);
}

// With the index set to 1, `other` is element 1 - 1 = 0. Its text is copied before its selection,
// whose positions refer to that text, and it is emptied only after both have been read.
void switchEditBox(EditorState& editor, Window& window) {
    editor.editBoxIndex = 1;
    TextBox& box = editBox(window, editor);
    TextBox& other = window.textBox(kEditBoxName, 1 - editor.editBoxIndex);
    box.setText(other.text());
    box.setSelStart(other.selStart());
    box.setSelLength(other.selLength());
    box.setVisible(true);
    other.setVisible(false);
    other.setText("");
}

void warnIfTooLarge(Toolkit& toolkit, const TextBox& box) {
    // A text of exactly kTextLength still fits and brings no warning.
    if (box.text().size() > kTextLength) toolkit.messageBox(kMessageTooLarge, 0);
}

void loadMessageWindow(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window) {
    switchEditBox(editor, window);
    // Read before the flag is cleared below. No value means the day had no message, which is not
    // the same as a message with empty text.
    editor.dayAsRead = store.messageFound ? std::optional(store.messageText) : std::nullopt;
    if (store.messageFound) {
        editBox(window, editor).setText(store.messageText);
        store.messageFound = false;
    }
    toolkit.takeBackdrop();
}

void resizeMessageWindow(Window& window) {
    const int width = window.clientWidth();
    const int height = window.clientHeight();
    // Without a client area there is nothing to fill, so the boxes keep their last size.
    if (width <= 0 || height <= 0) return;
    for (int element = 0; element < 2; ++element) window.textBox(kEditBoxName, element).move(0, 0, width, height);
}

void unloadMessageWindow(MessageStore& store) { store.messageFound = false; }

void editBoxChanged(EditorState& editor, Toolkit& toolkit, Window& window) {
    warnIfTooLarge(toolkit, editBox(window, editor));
}

void editBoxKeyPress(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window, EventArgs& args) {
    if (args.keyCode != 27) return;
    args.keyCode = 0;
    store.messageText.clear();
    editBox(window, editor).setText("");
    // Last: once unloaded, the window is closed and the modal show returns.
    toolkit.unload(kMessageWindow);
}

// Another program may have written the day since the window read it: its text is joined
// below the box's, or kept in a file of its own, and the user is told either way.
void saveCommand(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window) {
    TextBox& box = editBox(window, editor);
    const SavedOverChanges saved = saveOverChanges(store, box.text(), editor.dayAsRead);
    // What this save wrote is what the next one compares with; otherwise the program's own write
    // would look like another program's change.
    editor.dayAsRead = saved.written;
    switch (saved.outcome) {
        case SavedOverChanges::Outcome::Saved: return;
        case SavedOverChanges::Outcome::Joined:
            // The box must show the joined text too, or the next save would write the day without
            // the other program's part.
            box.setText(saved.written);
            toolkit.messageBox(kChangedMeanwhile + " Its text was added below yours.", 0, "Brindlemark");
            return;
        case SavedOverChanges::Outcome::OtherKept:
            toolkit.messageBox(kChangedMeanwhile + " Its text was kept in " + saved.keptIn + ".", 0, "Brindlemark");
            return;
    }
}

void deleteCommand(MessageStore& store, EditorState& editor, Toolkit& toolkit, Window& window) {
    const std::optional<FoundMessage> found = findScannedMessage(store);
    keepFoundMessage(store, found);
    if (toolkit.messageBox("  Remove Current Message?", 1, "Delete?") != 1) return;
    // With no message found, the box and `dayAsRead` stay as they were, even after a yes.
    if (!found) return;
    markDeleted(store, *found);
    // The day now counts as having no message, so a later save starts from that state.
    editor.dayAsRead.reset();
    editBox(window, editor).setText("");
}

void exitCommand(MessageStore& store, Toolkit& toolkit) {
    toolkit.unload(kMessageWindow);
    store.messageText.clear();
}

}  // namespace bm
