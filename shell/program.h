#pragma once
// Everything one run of the calendar works on: the console and toolkit it draws with, the
// file system it stores in, and the program-wide state of the shell, the store and the editor.

#include <array>
#include <cstdint>
#include <memory>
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
    std::array<std::string, 32> previewTexts{};  // the shown month's messages, read while the preview is on
    std::string findPattern;  // the last pattern / was given (CP437), for F3 and Shift+F3
};

// What the settings file turns on in the month view; all off is the calendar as it always was.
struct ViewSettings {
    bool preview = false;     // the selected day's message in the rows below the grid
    bool startToday = false;  // the first month view selects today, not day 1
    bool monthKeys = false;   // PgUp, PgDn, Home and the wheel over the grid move by month
    bool intro = true;        // the title screen and the instructions question at start
    bool datesJump = false;   // ENTER on a date in the dates window shows its month
    bool find = false;        // / asks for a pattern, F3 and Shift+F3 find the next and last day
    bool liveClock = false;   // the clock panel's time drawn again every second
};

struct Program {
    Console& console;
    Toolkit& toolkit;
    FileSystem& fs;
    MessageStore store{};
    EditorState editor{};
    ShellState shell{};
    ViewSettings view{};
};

}  // namespace bm
