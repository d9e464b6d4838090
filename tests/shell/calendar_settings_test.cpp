// The calendar's settings intro, find, dates-jump and clock in the running calendar: what
// each does when on, and that each leaves the calendar as it was while off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_rig.h"
#include "shell/run.h"
#include "support/headless_console.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kEnter = 13, kEsc = 27;
const InputEvent kF3 = extendedKey(scan::F1 + 2), kShiftF3 = extendedKey(scan::ShiftF1 + 2);

// What the month view shows at a checkpoint: its year, month and selected day, and whether
// a box stands over it.
struct Seen {
    int year = 0, month = 0, day = 0;
    std::string row25;
    std::string boxRow;  // row 11, where a one-line box has its text
    bool operator==(const Seen&) const = default;
};

void seeInto(CalendarRig& rig, Seen& seen) {
    rig.backend.pushCheckpoint([&rig, &seen] {
        const ShellState& shell = rig.program.shell;
        seen = {shell.shownYear, shell.shownMonth, shell.selectedDay, rowText(rig.shown(), 25), rowText(rig.shown(), 11)};
    });
}

// Messages around March 1995: two that match "dentist", one of them in May; on April 1 the
// day's first record says nothing of it and a later twin does, so April is passed over.
std::string findFixture() {
    return messageFile({{"March 10, 1995", "Dentist at nine"},
                        {"April 1, 1995", "Nothing"},
                        {"\xFE", "dentist, deleted"},
                        {"May 2, 1995", "Choir\r\nthen the DENTIST again"},
                        {"April 1, 1995", "A later dentist twin"},
                        {"June 7, 1995", "Caf\x82 with Ann"}});
}

struct FindCase {
    const char* name;
    bool findOn;
    std::vector<InputEvent> keys;  // after the title screen
    Seen seen;                     // the day then, the bottom row's start and row 11's box text
};

InputEvent typed(char c) { return charKey(static_cast<std::uint8_t>(c)); }
std::vector<InputEvent> text(std::string_view s) {
    std::vector<InputEvent> keys;
    for (const char c : s) keys.push_back(typed(c));
    return keys;
}
std::vector<InputEvent> operator+(std::vector<InputEvent> a, const std::vector<InputEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const std::vector<InputEvent> kEnterKey{charKey(kEnter)}, kEscKey{charKey(kEsc)};

const std::string kHelp = " [ARROW \x1B\x1A\x18\x19]=Select";

const FindCase kFindCases[] = {
    {"SlashFindsTheNextDayInAnyCase", true, text("/DENTIST") + kEnterKey, {1995, 3, 10, kHelp, ""}},
    {"F3PassesOverALaterTwinOfADay", true, text("/dentist") + kEnterKey + std::vector{kF3}, {1995, 5, 2, kHelp, ""}},
    {"ShiftF3FindsTheOneBefore", true, text("/dentist") + kEnterKey + std::vector{kF3, kShiftF3}, {1995, 3, 10, kHelp, ""}},
    {"NoneAfterTheLastSaysSo", true, text("/dentist") + kEnterKey + std::vector{kF3, kF3},
     {1995, 5, 2, "", "No day after this one matches dentist"}},
    {"APatternBeyondAsciiMatchesInAnyCase", true, text("/CAF\x90") + kEnterKey, {1995, 6, 7, kHelp, ""}},
    {"ExtendedSyntax", true, text("/^then .*again$") + kEnterKey, {1995, 5, 2, kHelp, ""}},
    {"ABadPatternIsTold", true, text("/(dentist") + kEnterKey, {1995, 3, 1, "", "Bad pattern: "}},
    {"EscAtThePromptLeavesTheMonth", true, text("/dentist") + kEscKey, {1995, 3, 1, kHelp, ""}},
    {"BackspaceEditsThePattern", true, text("/choirx\b") + kEnterKey, {1995, 5, 2, kHelp, ""}},
    {"ThePromptOnTheBottomRow", true, text("/den"), {1995, 3, 1, " Find (ESC cancels): den\xDB", ""}},
    {"SlashAndF3DoNothingWhileOff", false, text("/") + std::vector{kF3, kShiftF3}, {1995, 3, 1, kHelp, ""}},
};

class FindInTheMonthView : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindInTheMonthView, SelectsTheDayFoundOrSaysWhy) {
    const FindCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, findFixture());
    rig.program.view.find = c.findOn;
    rig.backend.pushText("n");
    for (const InputEvent& event : c.keys) rig.backend.push(event);
    Seen seen;
    seeInto(rig, seen);
    runCalendar(rig.program);
    EXPECT_EQ(seen.year, c.seen.year);
    EXPECT_EQ(seen.month, c.seen.month);
    EXPECT_EQ(seen.day, c.seen.day);
    EXPECT_TRUE(seen.row25.starts_with(c.seen.row25)) << seen.row25;
    EXPECT_NE(seen.boxRow.find(c.seen.boxRow), std::string::npos) << seen.boxRow;
    if (c.seen.boxRow.empty()) {
        EXPECT_EQ(seen.boxRow.find("matches"), std::string::npos) << seen.boxRow;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, FindInTheMonthView, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(IntroSetting, OffStartsAtTheMonthViewWithoutTheTitleOrTheQuestion) {
    for (const bool intro : {true, false}) {
        CalendarRig rig;
        rig.program.view.intro = intro;
        Seen seen;
        seeInto(rig, seen);
        runCalendar(rig.program);
        EXPECT_EQ(seen.row25.find(" Instructions (y/N?) ") != std::string::npos, intro) << seen.row25;
        EXPECT_EQ(seen.row25.starts_with(kHelp), !intro) << seen.row25;
    }
}

// ENTER in the dates window: with dates-jump the chosen date's month and day; without it
// the window stays open and ESC goes on to the year and month prompts.
TEST(DatesJumpSetting, EnterOnADateShowsItsMonthOnlyWhenOn) {
    for (const bool jump : {true, false}) {
        CalendarRig rig;
        rig.directory.write(kMessageFileName,
                            messageFile({{"March 1, 1995", "a"}, {"July 4, 2001", "b"}, {"April 2, 1995", "c"}}));
        rig.program.view.datesJump = jump;
        rig.backend.pushText("nny");
        rig.backend.pushExtended(scan::Down);
        rig.backend.pushExtended(scan::Down);  // "July 4, 2001" among the sorted keys
        rig.backend.pushKey(kEnter);
        bool windowOpen = true;
        Seen seen;
        rig.backend.pushCheckpoint([&] { windowOpen = rig.toolkit.isLoaded(kDatesWindow); });
        seeInto(rig, seen);
        runCalendar(rig.program);
        EXPECT_EQ(windowOpen, !jump);
        if (jump) {
            EXPECT_EQ(seen, (Seen{2001, 7, 4, seen.row25, seen.boxRow}));
            EXPECT_NE(findText(rig.shown(), "July, 2001"), std::nullopt);
        }
    }
}

// A clock whose time the test moves on.
class MovingClock final : public Clock {
public:
    std::string dateText() const override { return date; }
    std::string timeText() const override { return time; }
    std::string date = "03-15-1995";
    std::string time = "10:20:30";
};

// clock = live: each tick of the wait draws the panel's date and time again; still, the
// ticks never come and the panel keeps the time the view started at.
TEST(ClockSetting, LiveDrawsTheTimeAtEveryTickAndStillKeepsTheStart) {
    for (const bool live : {true, false}) {
        TempDirectory directory;
        HeadlessBackend backend;
        MovingClock clock;
        FaultyFileSystem fs{directory.path()};
        WiredProgram wired{backend, clock, fs};
        wired.program.view.liveClock = live;
        wired.program.view.intro = false;
        backend.pushCheckpoint([&] { clock.time = "10:20:31"; });
        backend.pushOtherWake();
        std::string afterTick;
        backend.pushCheckpoint([&] {
            afterTick = textAt(backend.presentedPage(), 7, 44, 31);
            clock.date = "03-16-1995";
            clock.time = "00:00:00";
        });
        backend.pushOtherWake();
        std::string afterMidnight;
        backend.pushCheckpoint([&] { afterMidnight = textAt(backend.presentedPage(), 7, 44, 31); });
        runCalendar(wired.program);
        EXPECT_EQ(afterTick, live ? "03-15-1995             10:20:31" : "03-15-1995             10:20:30");
        EXPECT_EQ(afterMidnight, live ? "03-16-1995             00:00:00" : "03-15-1995             10:20:30");
        EXPECT_EQ(backend.unmarkedRowChanges(), 0);
    }
}

}  // namespace
}  // namespace bm::test
