#pragma once
// Bringing the real program in a pseudo-terminal to the screens most tests begin on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {

// What a command line run by the shell left: its exit status and what it printed.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};
// A command line run by the shell in `directory`, without a terminal and with no input.
Ran runIn(const TempDirectory& directory, const std::string& commandLine);
// The binary under test, quoted for the shell.
std::string quotedBinary();

// The program started in `directory`, at the terminal's usual 80 x 25.
PtySession startCalendarIn(const TempDirectory& directory);

// Waits for the title question, answers it with `answer` (no instructions for anything but
// y) and waits for the month view's help line.
::testing::AssertionResult reachMonthView(PtySession& session, std::string_view answer = "n");
// The message window's caption stands on its frame's row.
bool messageWindowOpen(const TerminalScreen& screen);
// ENTER on the selected day, then waits for the message window.
::testing::AssertionResult openMessageWindow(PtySession& session);
// In the message window: saves (Ctrl+S), closes it (ESC), then ends the program (ESC) and
// waits for it to exit with status 0.
::testing::AssertionResult saveAndQuit(PtySession& session);

}  // namespace bm::test
