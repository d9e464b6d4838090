/*
 * Ends a run that an error has stopped. The message window's text goes to the console first, to be
 * printed after the end, because it lives in an edit box of a window that is unloaded here; the
 * box with the error follows, and the windows go last.
 */
#include "shell/error_exit.h"

#include <string>
#include <string_view>

#include "editor/message_window_commands.h"
#include "editor/windows.h"

namespace bm {

namespace {

// The window's text line by line (its lines end in CR LF), below a line that names the day.
void keepWindowText(Program& program) {
    if (!program.toolkit.isLoaded(kMessageWindow)) return;
    const std::string& text = editBox(program.toolkit.window(kMessageWindow), program.editor).text();
    if (text.empty()) return;
    program.console.printAfterEnd("The message of " + program.store.currentDateKey +
                                  " was open when the error ended Brindlemark; it may not be saved:");
    for (std::size_t start = 0;;) {
        // On the last line `end` is npos, and npos - start is still large enough for substr to
        // take all the rest. A text that ends in CR LF yields one final empty line.
        const std::size_t end = text.find("\r\n", start);
        program.console.printAfterEnd(std::string_view(text).substr(start, end - start));
        if (end == std::string::npos) return;
        start = end + 2;
    }
}

}  // namespace

void errorExit(Program& program, const RunError& error) {
    keepWindowText(program);
    program.toolkit.takeBackdrop();
    program.toolkit.messageBox("Error: " + std::string(errorText(error.number())), 0);
    for (const char* window : {kDatesWindow, kMessageWindow}) {
        if (program.toolkit.isLoaded(window)) program.toolkit.unload(window);
    }
}

}  // namespace bm
