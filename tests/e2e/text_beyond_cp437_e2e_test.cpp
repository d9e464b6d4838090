// Text that code page 437 lacks, typed and pasted into the real program's message window:
// composed and mapped to its nearest CP437 form on the screen and in CAL.MSG, and a bell
// for each keystroke or paste that lost a character.

#include <gtest/gtest.h>

#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

constexpr int kTextRow = 16, kTextColumn = 5;  // the message window's first text cell

TEST(TextBeyondCp437, ReachesTheScreenAndTheFileInItsNearestForm) {
    TempDirectory directory;
    PtySession session = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(session));
    const CalendarMonth month = monthOnScreen(session.screen());
    ASSERT_TRUE(openMessageWindow(session));

    session.send("\x1b[200~“Cafe\u0301” – 5 €\x1b[201~");  // a paste: NFD accent, curly quotes, a dash
    session.send("…");                                     // typed
    session.send("ł");                                     // typed, without a form
    session.send("!");
    ASSERT_TRUE(session.waitForText(kTextRow, kTextColumn, "\"Café\" - 5 ...!")) << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), kTextRow, kTextColumn, "\"Caf", ansi::Black, ansi::BrightWhite));
    EXPECT_EQ(session.screen().bells(), 2) << "one for the paste, one for the keystroke";

    ASSERT_TRUE(saveAndQuit(session));
    EXPECT_EQ(directory.read(kMessageFileName), messageRecordBytes(month.dateKey(1), "\"Caf\x82\" - 5 ...!"));
}

}  // namespace
}  // namespace bm::test
