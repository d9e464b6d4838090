#pragma once
// The program's two windows as definitions for the toolkit, with their handlers bound.

#include "editor/editor_state.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/window_definition.h"
#include "store/message_store.h"

namespace bm {

inline constexpr const char* kMessageWindow = "frmSDINotePad";
inline constexpr const char* kDatesWindow = "Msgdate";
inline constexpr const char* kDatesList = "List1";
// The columns of text the message window's wrapping text box shows at the size it opens with.
inline constexpr int kMessageTextWidth = 71;

// The message window "Message Editor" with the handlers of its commands.
WindowDefinition messageWindowDefinition(MessageStore& store, EditorState& editor, Toolkit& toolkit);
// The dates window "Dates" with its sorted list box List1; ESC in the list unloads it, and
// so does ENTER on a date when `choice` says it chooses one, which it then holds.
WindowDefinition datesWindowDefinition(Toolkit& toolkit, DatesChoice& choice);

}  // namespace bm
