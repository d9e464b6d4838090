#pragma once
// Everything one run of the calendar works on: the console and toolkit it draws with, the
// file system it stores in, and the program-wide state of the shell, the store and the editor.

#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "platform/console/console.h"
#include "platform/toolkit/toolkit.h"
#include "store/file_system.h"
#include "store/message_store.h"

namespace bm {

struct ShellState {
    bool askForMonth = false;  // false only for the first month view, which shows today's month
    std::int16_t shownYear = 0;
    std::int16_t shownMonth = 0;
    std::int16_t selectedDay = 0;
    char instructionsAnswer = 0;
    std::string monthTitle;
};

struct Program {
    Console& console;
    Toolkit& toolkit;
    FileSystem& fs;
    MessageStore store{};
    EditorState editor{};
    ShellState shell{};
};

}  // namespace bm
