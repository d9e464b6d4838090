#include "shell/error_exit.h"

#include <string>

#include "editor/message_window_commands.h"
#include "editor/windows.h"

namespace bm {

namespace {

std::optional<UnsavedMessage> windowText(Program& program) {
    if (!program.toolkit.isLoaded(kMessageWindow)) return std::nullopt;
    const std::string& text = editBox(program.toolkit.window(kMessageWindow), program.editor).text();
    if (text.empty()) return std::nullopt;
    return UnsavedMessage{program.store.currentDateKey, text};
}

}  // namespace

std::optional<UnsavedMessage> errorExit(Program& program, const RunError& error) {
    std::optional<UnsavedMessage> unsaved = windowText(program);
    program.toolkit.takeBackdrop();
    program.toolkit.messageBox("Error: " + std::string(errorText(error.number())), 0);
    for (const char* window : {kDatesWindow, kMessageWindow}) {
        if (program.toolkit.isLoaded(window)) program.toolkit.unload(window);
    }
    return unsaved;
}

}  // namespace bm
