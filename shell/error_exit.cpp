#include "shell/error_exit.h"

#include <string>

#include "editor/windows.h"

namespace bm {

void errorExit(Program& program, const RunError& error) {
    program.toolkit.takeBackdrop();
    program.toolkit.messageBox("Error: " + std::string(errorText(error.number())), 0);
    for (const char* window : {kDatesWindow, kMessageWindow}) {
        if (program.toolkit.isLoaded(window)) program.toolkit.unload(window);
    }
}

}  // namespace bm
