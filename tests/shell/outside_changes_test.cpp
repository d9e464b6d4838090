// The month view left open while another program writes the message file: at the watch's
// wake it shows the file as it is then, the same screen a calendar started on that file
// shows, and a wake that changed nothing draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "calendar_rig.h"
#include "shell/run.h"
#include "store/message_days.h"
#include "support/headless_console.h"

namespace bm::test {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// Another program's writer, as `add` and `delete` open the file.
void otherProgram(const TempDirectory& directory, const std::function<void(MessageStore&)>& write) {
    PosixFileSystem fs(directory.path());
    MessageStore other;
    openMessageFile(other, fs, Holder::Writer);
    write(other);
}

struct OutsideCase {
    const char* name;
    Records before;
    std::function<void(MessageStore&)> write;
    bool preview;
};

std::ostream& operator<<(std::ostream& os, const OutsideCase& c) { return os << c.name; }

// The month view of March 1995 on `file` once started, and after `afterStart` and a wake.
Page monthViewOn(const std::string& file, bool preview, const std::function<void(CalendarRig&)>& afterStart = {}) {
    CalendarRig rig;
    rig.program.view.preview = preview;
    rig.directory.write(kMessageFileName, file);
    Page shown{};
    rig.backend.pushText("n");
    if (afterStart) {
        rig.backend.pushCheckpoint([&] { afterStart(rig); });
        rig.backend.pushOtherWake();
    }
    rig.backend.pushCheckpoint([&] { shown = rig.shown(); });
    runCalendar(rig.program);
    return shown;
}

class OutsideChange : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideChange, ShowsAsACalendarStartedOnTheFileWould) {
    const OutsideCase& c = GetParam();
    std::string after;
    const Page changed = monthViewOn(messageFile(c.before), c.preview, [&](CalendarRig& rig) {
        otherProgram(rig.directory, c.write);
        after = rig.directory.read(kMessageFileName);
    });
    const Page started = monthViewOn(after, c.preview);
    EXPECT_EQ(pageText(changed), pageText(started));
    EXPECT_TRUE(changed == started) << "the same glyphs in other colours";
}

const Records kMarch = {{"March 1, 1995", "Dentist"}, {"March 24, 1995", "Mother's birthday"}};

INSTANTIATE_TEST_SUITE_P(
    Shell, OutsideChange,
    ::testing::Values(
        OutsideCase{"aDayAdded", kMarch, [](MessageStore& s) { putDay(s, {1995, 3, 10}, "Plumber"); }, false},
        OutsideCase{"aDayRemoved", kMarch, [](MessageStore& s) { removeDay(s, {1995, 3, 24}); }, false},
        OutsideCase{"theSelectedDayRewrittenUnderThePreview", kMarch,
                    [](MessageStore& s) { putDay(s, {1995, 3, 1}, "Dentist moved to ten"); }, true},
        OutsideCase{"aDeletedRecordLeftBehind", {{"March 1, 1995", "Dentist"}, {"\xFE", ""}},
                    [](MessageStore& s) { putDay(s, {1995, 4, 1}, "Fool's day"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The count line says what changed, besides.
TEST(OutsideChanges, TheCountFollowsTheFile) {
    const Page shown = monthViewOn(messageFile(kMarch), false, [](CalendarRig& rig) {
        otherProgram(rig.directory, [](MessageStore& s) { removeDay(s, {1995, 3, 1}); });
    });
    EXPECT_EQ(rowText(shown, 9).substr(43, 25), "Total: 1 messages in file");
}

// The rig's calendar run to the end of its keys: the screen and the file as they are then.
std::pair<Page, std::string> runToTheEnd(CalendarRig& rig) {
    std::pair<Page, std::string> end{};
    rig.backend.pushCheckpoint([&] { end = {rig.shown(), rig.directory.read(kMessageFileName)}; });
    runCalendar(rig.program);
    return end;
}

// ENTER before the watch's wake: the window reads the day as the other program left it, not
// as the month view's last scan found it.
struct OpenAfterCase {
    const char* name;
    Records before;
    std::function<void(MessageStore&)> write;
    const char* shown;   // in the window
    const char* absent;  // nowhere on the screen
};

std::ostream& operator<<(std::ostream& os, const OpenAfterCase& c) { return os << c.name; }

class WindowAfterOutsideChange : public ::testing::TestWithParam<OpenAfterCase> {};

TEST_P(WindowAfterOutsideChange, OpensOnTheDayAsTheFileIsNow) {
    const OpenAfterCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, messageFile(c.before));
    rig.backend.pushText("n");
    rig.backend.pushCheckpoint([&] { otherProgram(rig.directory, c.write); });
    rig.backend.pushKey('\r');
    rig.backend.pushCheckpoint([&] {
        ASSERT_TRUE(findText(rig.shown(), "Message Editor").has_value());
        EXPECT_TRUE(findText(rig.shown(), c.shown).has_value()) << pageText(rig.shown());
        EXPECT_FALSE(findText(rig.shown(), c.absent).has_value()) << pageText(rig.shown());
    });
    runCalendar(rig.program);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, WindowAfterOutsideChange,
    ::testing::Values(
        OpenAfterCase{"theDayAdded", {{"March 24, 1995", "Mother's birthday"}},
                      [](MessageStore& s) { putDay(s, {1995, 3, 1}, "Plumber"); }, "Plumber", "Mother"},
        OpenAfterCase{"theDayMovedToTheEnd", kMarch,
                      [](MessageStore& s) {
                          removeDay(s, {1995, 3, 1});
                          putDay(s, {1995, 3, 1}, "Dentist at ten");
                      },
                      "Dentist at ten", "Mother"},
        OpenAfterCase{"theDayRemoved", kMarch, [](MessageStore& s) { removeDay(s, {1995, 3, 1}); }, "Message Editor",
                      "Dentist"}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves and deletes in the window, with the preview on: afterwards the month shows what a
// calendar started on the file shows, though the file was not read again.
TEST(OutsideChanges, AfterTheWindowsOwnWritesTheMonthIsAsTheFile) {
    const struct {
        const char* name;
        bool onTheSecond;  // the 2nd, which has no message, else the 1st
        const char* keys;
    } cases[] = {
        {"savedOnADayWithout", true, "\rPlumber\x13\x1B"},
        {"rewritten", false, "\r at ten\x13\x1B"},
        {"deleted", false, "\r\x04\r\x1B"},
        {"deletedThenSavedAgain", false, "\r\x04\rback\x13\x1B"},
    };
    for (const auto& c : cases) {
        CalendarRig rig;
        rig.program.view.preview = true;
        rig.directory.write(kMessageFileName, messageFile(kMarch));
        rig.backend.pushText("n");
        if (c.onTheSecond) rig.backend.pushExtended(scan::Right);
        rig.backend.pushText(c.keys);
        const auto [shown, after] = runToTheEnd(rig);
        EXPECT_NE(after, messageFile(kMarch)) << c.name << ": nothing was written";
        CalendarRig fresh;
        fresh.program.view.preview = true;
        fresh.directory.write(kMessageFileName, after);
        fresh.backend.pushText("n");
        if (c.onTheSecond) fresh.backend.pushExtended(scan::Right);
        Page started{};
        fresh.backend.pushCheckpoint([&] { started = fresh.shown(); });
        runCalendar(fresh.program);
        EXPECT_EQ(pageText(shown), pageText(started)) << c.name;
        EXPECT_TRUE(shown == started) << c.name << ": the same glyphs in other colours";
    }
}

// Another program's write around a save in the window: the month view shows it afterwards,
// though the window's own write came after it. Made before ENTER, a wake of the watch comes
// for it; made while the window is open, the save reads it off the watch and no wake comes.
struct AroundWindowCase {
    const char* name;
    const char* keysBefore;
    std::vector<CalendarDate> added;
    const char* keysAfter;
    bool wake;
    const char* count;
};

std::ostream& operator<<(std::ostream& os, const AroundWindowCase& c) { return os << c.name; }

class WriteAroundTheWindow : public ::testing::TestWithParam<AroundWindowCase> {};

TEST_P(WriteAroundTheWindow, IsShownAfterIt) {
    const AroundWindowCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, messageFile(kMarch));
    rig.backend.pushText(c.keysBefore);
    rig.backend.pushCheckpoint([&] {
        otherProgram(rig.directory, [&](MessageStore& s) {
            for (const CalendarDate& day : c.added) putDay(s, day, "Plumber");
        });
    });
    rig.backend.pushText(c.keysAfter);
    if (c.wake) rig.backend.pushOtherWake();
    const auto [shown, after] = runToTheEnd(rig);
    EXPECT_EQ(rowText(shown, 9).substr(43, 25), c.count);
    EXPECT_EQ(pageText(shown), pageText(monthViewOn(after, false)));
}

INSTANTIATE_TEST_SUITE_P(
    Shell, WriteAroundTheWindow,
    ::testing::Values(AroundWindowCase{"beforeTheWindow", "n", {{1995, 3, 10}, {1995, 3, 11}}, "\r at ten\x13\x1B", true,
                                       "Total: 4 messages in file"},
                      AroundWindowCase{"whileTheWindowIsOpen", "n\r at ten", {{1995, 3, 10}}, "\x13\x1B", false,
                                       "Total: 3 messages in file"}),
    [](const auto& info) { return std::string(info.param.name); });

// The wake after another program's write reads the file once for the count and the marks
// both (the preview off, which reads the month's texts besides).
TEST(OutsideChanges, AWakeReadsTheFileOnce) {
    CalendarRig rig;
    rig.directory.write(kMessageFileName, messageFile(kMarch));
    rig.backend.pushText("n");
    std::size_t before = 0;
    rig.backend.pushCheckpoint([&] {
        otherProgram(rig.directory, [](MessageStore& s) { removeDay(s, {1995, 3, 1}); });
        before = rig.fs.log().size();
    });
    rig.backend.pushOtherWake();
    rig.backend.pushCheckpoint([&] {
        const auto& log = rig.fs.log();
        EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(before), log.end(), "read CAL.MSG"), 1);
        EXPECT_EQ(rowText(rig.shown(), 9).substr(43, 25), "Total: 1 messages in file");
    });
    runCalendar(rig.program);
}

// The window's own save wakes the watch; the month view, which drew the save itself when the
// window closed, reads nothing of the file for it, neither then nor at the wake.
TEST(OutsideChanges, TheWindowsOwnSaveIsNotReadAgain) {
    CalendarRig rig;
    rig.directory.write(kMessageFileName, messageFile(kMarch));
    rig.backend.pushText("n\r at ten\x13");
    std::size_t saved = 0;
    rig.backend.pushCheckpoint([&] { saved = rig.fs.log().size(); });
    rig.backend.pushKey(27);  // ESC
    Page closed{};
    rig.backend.pushCheckpoint([&] { closed = rig.shown(); });
    rig.backend.pushOtherWake();
    rig.backend.pushCheckpoint([&] {
        const auto& log = rig.fs.log();
        EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(saved), log.end(), "read CAL.MSG"), 0);
        EXPECT_TRUE(rig.shown() == closed);
    });
    runCalendar(rig.program);
}

TEST(OutsideChanges, AWakeWithoutAChangeDrawsNothing) {
    CalendarRig rig;
    rig.directory.write(kMessageFileName, messageFile(kMarch));
    rig.backend.pushText("n");
    Page before{};
    rig.backend.pushCheckpoint([&] { before = rig.shown(); });
    rig.backend.pushOtherWake();
    rig.backend.pushCheckpoint([&] {
        EXPECT_TRUE(rig.shown() == before);
        EXPECT_TRUE(rig.backend.presentedWritten().none()) << "rows were written again";
    });
    runCalendar(rig.program);
}

}  // namespace
}  // namespace bm::test
