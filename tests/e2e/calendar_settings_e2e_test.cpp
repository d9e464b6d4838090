// The calendar's settings through the real program in tmux, as a user's settings file turns
// them on: no title at start, / and F3 find a day by its message, ENTER in the dates window
// goes to a date, the clock panel's time runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "support/pty_session.h"
#include "e2e/tmux_pane.h"
#include "store/message_store.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

bool rowHas(const PaneCapture& shown, int row, std::string_view text) {
    return shown.rowText(row).find(text) != std::string::npos;
}

bool monthViewShown(const PaneCapture& shown) { return shown.rowText(25).starts_with(" [ARROW "); }

// A home whose settings file holds `settings`, and a calendar on CAL.MSG of its folder.
struct SettingsHome {
    explicit SettingsHome(const std::string& settings) {
        std::filesystem::create_directories(dir.file("config/brindlemark"));
        dir.write("config/brindlemark/config", settings);
        dir.write(kMessageFileName, messageRecordBytes("June 15, 2030", "Dentist at nine") +
                                        messageRecordBytes("March 10, 1995", "The old dentist"));
        dir.write("start.sh", "#!/bin/sh\nXDG_CONFIG_HOME='" + dir.file("config") + "' exec '" +
                                  std::string(brindlemarkBinary()) + "'\n");
        ::chmod(dir.file("start.sh").c_str(), 0700);
    }
    TempDirectory dir;
};

class CalendarSettingsInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it as root)";
    }
};

TEST_F(CalendarSettingsInTmux, FindAndDatesJumpLeadToTheDayWithoutTheTitle) {
    const SettingsHome home("intro = off\nfind = on\ndates-jump = on\n");
    TmuxPane pane("xterm-256color", home.dir.path(), home.dir.file("start.sh"));
    // The month view is the first screen: no key was needed to get past a title.
    ASSERT_TRUE(pane.waitFor(monthViewShown)) << pane.capture().text();

    pane.type("/");
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return s.rowText(25).starts_with(" Find (ESC cancels): "); }))
        << pane.capture().text();
    pane.type("DENTIST");
    pane.keys({"Enter"});
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 3, "June, 2030") && monthViewShown(s); }))
        << pane.capture().text();
    pane.keys({"S-F3"});
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 3, "March, 1995"); })) << pane.capture().text();
    pane.keys({"F3"});
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 3, "June, 2030"); })) << pane.capture().text();
    pane.keys({"F3"});
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 11, "No day after this one matches DENTIST"); }))
        << pane.capture().text();
    pane.keys({"Enter"});
    // The box gone, the month is as it was under it.
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) {
        return monthViewShown(s) && !rowHas(s, 11, "matches") && rowHas(s, 9, "Total: 2 messages in file") &&
               rowHas(s, 11, "23   24   25   26   27   28   29");
    })) << pane.capture().text();

    // N, the listing, Down twice to "March 10, 1995" (the second of the sorted keys), ENTER.
    pane.type("n");
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 20, "Check ALL dates? (y/N):"); }));
    pane.type("y");
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 25, "[ENTER] to show the month"); }))
        << pane.capture().text();
    pane.keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& s) { return rowHas(s, 3, "March, 1995") && monthViewShown(s); }))
        << pane.capture().text();
    pane.keys({"Escape"});
}

// The clock panel's row (the date and the time) changes while the view waits.
TEST_F(CalendarSettingsInTmux, TheLiveClockRunsAndTheStillOneStands) {
    for (const bool live : {true, false}) {
        const SettingsHome home(live ? "intro = off\nclock = live\n" : "intro = off\n");
        TmuxPane pane("xterm-256color", home.dir.path(), home.dir.file("start.sh"));
        const auto first = pane.waitFor(monthViewShown);
        ASSERT_TRUE(first) << pane.capture().text();
        const std::string started = first->rowText(7);
        const auto moved = pane.waitFor([&](const PaneCapture& s) { return s.rowText(7) != started; },
                                        std::chrono::milliseconds(2500));
        EXPECT_EQ(moved.has_value(), live) << started;
        pane.keys({"Escape"});
    }
}

// The live clock costs the terminal a few bytes a second: the seconds' digits that changed
// and where they go.
TEST(LiveClockOnATerminal, SendsOnlyTheChangedDigitsEachSecond) {
    const SettingsHome home("intro = off\nclock = live\n");
    PtySession::Options options;
    options.workingDirectory = home.dir.path();
    options.environment = {"XDG_CONFIG_HOME=" + home.dir.file("config")};
    PtySession calendar({brindlemarkBinary()}, options);
    ASSERT_TRUE(calendar.waitForText(25, 1, " [ARROW ")) << calendar.screen().text();
    const auto nextSecond = [&calendar] {
        const std::string before = calendar.rowText(7);
        return calendar.waitFor([&](const TerminalScreen& s) { return s.rowText(7) != before; });
    };
    ASSERT_TRUE(nextSecond());
    for (int tick = 0; tick < 2; ++tick) {
        const std::size_t before = calendar.output().size();
        ASSERT_TRUE(nextSecond());
        calendar.settle(std::chrono::milliseconds(50));
        const std::size_t sent = calendar.output().size() - before;
        EXPECT_GT(sent, 0u);
        EXPECT_LE(sent, 32u) << "bytes for one second of the clock";  // 4 when only the seconds change
    }
    calendar.send("\x1b");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 0));
}

}  // namespace
}  // namespace bm::test
