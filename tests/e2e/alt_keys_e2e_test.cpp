// Alt combinations on the real program in a pseudo-terminal: the terminal sends them as ESC
// and the key's bytes at once, and none of them may act as ESC (closing the message window
// without saving, or ending the program from the month view).

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

constexpr int kTextRow = 16, kTextColumn = 5;  // the message window's first text cell

// Alt+Backspace, Ctrl+Alt+H, Alt+1, Alt+., Alt+Space, Alt+Tab, Alt+Enter, Alt+keypad ENTER, Alt+ESC.
const std::pair<const char*, std::string> kAltKeys[] = {
    {"Alt+Backspace", "\x1b\x7f"}, {"Ctrl+Alt+H", "\x1b\x08"}, {"Alt+1", "\x1b" "1"}, {"Alt+.", "\x1b."},
    {"Alt+Space", "\x1b "},        {"Alt+Tab", "\x1b\t"},      {"Alt+Enter", "\x1b\r"}, {"Alt+keypad ENTER", "\x1b\n"},
    {"Alt+ESC", "\x1b\x1b"},
};

// The selected day's cell is yellow on black, as a day moved to with Right shows it.
bool selected(const TerminalScreen& screen, const CalendarMonth& month, int day) {
    return screen.cell(month.dayRow(day), month.dayColumn(day) + 1).bg == ansi::Black;
}

// After each Alt key a marker key follows whose effect must be seen: Right in the month
// view (had the Alt key ended the program, the highlight would never move), a letter in the
// message window (had it closed the window, the letter would never stand in the text).
TEST(AltKeys, NeitherCloseTheMessageWindowNorEndTheProgram) {
    TempDirectory directory;
    PtySession session = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(session, "x"));
    const CalendarMonth month = monthOnScreen(session.screen());

    int day = 1;
    for (const auto& [name, bytes] : kAltKeys) {
        if (std::string(name) == "Alt+Enter") continue;  // would open the window; tried below
        session.send(bytes);
        session.send("\x1b[C");
        ++day;
        ASSERT_TRUE(session.waitFor([&](const TerminalScreen& screen) { return selected(screen, month, day); }))
            << name << " in the month view\n" << session.screen().text();
    }
    session.send("\x1b\r");
    session.send("\x1b[C");
    ++day;
    ASSERT_TRUE(session.waitFor([&](const TerminalScreen& screen) { return selected(screen, month, day); }))
        << "Alt+Enter\n" << session.screen().text();
    EXPECT_FALSE(messageWindowOpen(session.screen())) << "Alt+Enter opened the window";

    ASSERT_TRUE(openMessageWindow(session));
    std::string text = "Keep this";
    session.send(text);
    ASSERT_TRUE(session.waitForText(kTextRow, kTextColumn, text)) << session.screen().text();
    char marker = 'a';
    for (const auto& [name, bytes] : kAltKeys) {
        session.send(bytes);
        session.send(std::string(1, marker));
        text += marker++;
        ASSERT_TRUE(session.waitForText(kTextRow, kTextColumn, text)) << name << "\n" << session.screen().text();
        ASSERT_TRUE(messageWindowOpen(session.screen())) << name << " closed the window\n" << session.screen().text();
        ASSERT_TRUE(textIs(session.screen(), kTextRow, kTextColumn, text + " ", ansi::Black, ansi::BrightWhite))
            << name;
    }
    session.send("\x13");  // Ctrl+S: the text was never lost, so it is saved
    session.send("\x1b");
    ASSERT_TRUE(session.waitForText(9, 44, "Total: 1 messages in file")) << session.screen().text();
    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    EXPECT_EQ(directory.read(kMessageFileName), messageRecordBytes(month.dateKey(day), text));
}

}  // namespace
}  // namespace bm::test
