// Faults that strike a running calendar at the worst moments: a full disk in the middle of
// a Save, the drive or the file's permissions gone while a month is read, a message saved
// or deleted, or the dates are listed, and the file removed under the program. Each ends
// in a box over the screen the user was looking at; no earlier message is lost.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <cctype>

#include "editor/windows.h"
#include "platform/errors/run_error.h"
#include "platform/console/headless_backend.h"
#include "shell/program.h"
#include "shell/run.h"
#include "shell/wiring.h"
#include "store/message_record.h"
#include "store/message_store.h"
#include "support/faulty_file_system.h"
#include "support/headless_console.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27, kCtrlD = 4, kCtrlS = 19;

// March 1995 is the month shown first; day 2 carries a message, day 5 none.
const std::vector<std::pair<std::string, std::string>> kEarlier = {
    {"March 2, 1995", "dentist at ten"},
    {"April 1, 1995", "fool's day"},
    {"March 31, 1995", "end of the quarter"},
};

std::string earlierFile() {
    std::string bytes;
    for (const auto& [key, text] : kEarlier) {
        const MessageRecord record = MessageRecord::make(key, text);
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    return bytes;
}

// The whole calendar, headless, over a directory whose file system can be told to fail.
struct Calendar {
    explicit Calendar(const TempDirectory& directory) : fs(directory.path()) {
        backend.pushKey('n');  // no instructions
    }
    void arm(FaultPlan plan) {
        backend.pushCheckpoint([this, plan] { fs.arm(plan); });
    }
    // Records the screen at the next wait for input.
    void snapshot(std::optional<Page>& into) {
        backend.pushCheckpoint([this, &into] { into = backend.presentedPage(); });
    }

    HeadlessBackend backend;
    FixedClock clock{"03-15-1995", "10:20:30"};
    FaultyFileSystem fs;
    WiredProgram wired{backend, clock, fs};
    Program& program = wired.program;
};

// Where `text` stands on the page, if anywhere.
std::optional<std::pair<int, int>> find(const Page& page, std::string_view text) {
    for (int row = 1; row <= kRows; ++row) {
        const std::size_t at = rowText(page, row).find(text);
        if (at != std::string::npos) return std::pair{row, static_cast<int>(at) + 1};
    }
    return std::nullopt;
}

// The box's text stands black on white.
void expectBoxText(const Page& page, std::string_view text) {
    const auto at = find(page, text);
    ASSERT_TRUE(at.has_value()) << "no \"" << text << "\" on\n" << pageText(page);
    EXPECT_EQ(cellsAt(page, at->first, at->second, static_cast<int>(text.size())), cellsOf(text, 0, 7)) << pageText(page);
}

// A new start on a healthy file system finds every earlier message: its day is marked in
// March 1995, the count includes it, and ESC's compression keeps it.
void expectEarlierMessagesAtNextStart(const TempDirectory& directory) {
    Calendar next(directory);
    std::optional<Page> shown;
    next.snapshot(shown);
    next.backend.pushKey(kEscape);
    EXPECT_EQ(runCalendar(next.program).exitCode, 0);
    ASSERT_TRUE(shown.has_value());
    // March 1995 begins on a Wednesday: day 2 is the fifth cell of row 7, day 31 the sixth of row 11.
    EXPECT_EQ(cellsAt(*shown, 7, 21, 5), cellsOf(" 2   ", 1, 7)) << "day 2 lost its mark\n" << pageText(*shown);
    EXPECT_EQ(cellsAt(*shown, 11, 26, 5), cellsOf("31   ", 1, 7)) << "day 31 lost its mark\n" << pageText(*shown);
    const std::string file = directory.read(kMessageFileName);
    EXPECT_EQ(file.substr(0, earlierFile().size()), earlierFile());
}

// ---- a full disk in the middle of a Save ----

// Opens day 5 (no message), types, arms the plan and saves; the screen after the Save. A
// run whose Save failed ends in the error exit, and its exit code says so.
std::optional<Page> saveWithPlan(const TempDirectory& directory, FaultPlan plan, int* operations = nullptr) {
    Calendar calendar(directory);
    for (int i = 0; i < 4; ++i) calendar.backend.pushExtended(scan::Right);
    calendar.backend.pushKey(kEnter);
    calendar.backend.pushText("new note");
    calendar.arm(plan);
    calendar.backend.pushKey(kCtrlS);
    std::optional<Page> after;
    calendar.snapshot(after);
    if (operations) calendar.backend.pushCheckpoint([&] { *operations = calendar.fs.operations(); });
    calendar.backend.pushKey(kEnter);  // closes the error box, if there is one
    calendar.backend.pushKey(kEscape);
    calendar.backend.pushKey(kEscape);
    EXPECT_EQ(runCalendar(calendar.program).exitCode, plan.failAt > 0 ? kErrorExitCode : 0);
    return after;
}

TEST(FullDisk, AtEveryStepOfASaveShowsTheBoxOverTheWindowAndKeepsEarlierRecords) {
    int saveOperations = 0;
    {
        TempDirectory probe;
        probe.write(kMessageFileName, earlierFile());
        saveWithPlan(probe, FaultPlan{}, &saveOperations);
    }
    ASSERT_GT(saveOperations, 0);
    for (int failing = 1; failing <= saveOperations; ++failing) {
        SCOPED_TRACE("operation " + std::to_string(failing) + " of the Save fails");
        TempDirectory directory;
        directory.write(kMessageFileName, earlierFile());
        const std::optional<Page> shown = saveWithPlan(directory, FaultPlan{failing, false, err::DiskFull});
        ASSERT_TRUE(shown.has_value());
        expectBoxText(*shown, " Error: Disk full ");
        EXPECT_TRUE(find(*shown, "new note").has_value()) << "the window is gone behind the box\n" << pageText(*shown);
        // The error exit does not compress: the earlier records stand first in the file.
        EXPECT_EQ(directory.read(kMessageFileName).substr(0, earlierFile().size()), earlierFile());
        EXPECT_FALSE(directory.exists(kOldMessageFileName));
        expectEarlierMessagesAtNextStart(directory);
    }
}

// ---- the file unreadable or the drive gone under a running program ----

struct LostFileCase {
    const char* moment;
    void (*before)(HeadlessBackend&);  // keys before the file goes
    void (*after)(HeadlessBackend&);   // the key that touches it
    FaultPlan plan;
    const char* box;
    bool windowOpen;
};

void nothing(HeadlessBackend&) {}
void enter(HeadlessBackend& keys) { keys.pushKey(kEnter); }
void openEmptyDayAndType(HeadlessBackend& keys) {
    for (int i = 0; i < 4; ++i) keys.pushExtended(scan::Right);
    keys.pushKey(kEnter);
    keys.pushText("lost?");
}
// Day 2 opened and Delete asked; the file goes while the question is on the screen.
void askToDeleteMarkedDay(HeadlessBackend& keys) {
    keys.pushExtended(scan::Right);
    keys.pushKey(kEnter);
    keys.pushKey(kCtrlD);
}
void save(HeadlessBackend& keys) { keys.pushKey(kCtrlS); }
void confirm(HeadlessBackend& keys) { keys.pushKey(kEnter); }
void askForNewMonth(HeadlessBackend& keys) { keys.pushKey('n'); }
void listAllDates(HeadlessBackend& keys) { keys.pushKey('y'); }
void quit(HeadlessBackend& keys) { keys.pushKey(kEscape); }

void PrintTo(const LostFileCase& c, std::ostream* out) { *out << c.moment; }

class LostFile : public ::testing::TestWithParam<LostFileCase> {};

TEST_P(LostFile, EndsInABoxAndTheEarlierMessagesAreThereAtTheNextStart) {
    const LostFileCase& c = GetParam();
    TempDirectory directory;
    directory.write(kMessageFileName, earlierFile());
    {
        Calendar calendar(directory);
        c.before(calendar.backend);
        calendar.arm(c.plan);
        c.after(calendar.backend);
        std::optional<Page> shown;
        calendar.snapshot(shown);
        calendar.backend.pushKey(kEnter);
        // The error exit, or the compression's own handler: both end the run failing.
        EXPECT_EQ(runCalendar(calendar.program).exitCode, kErrorExitCode);
        ASSERT_TRUE(shown.has_value());
        expectBoxText(*shown, c.box);
        // The box stands over the screen as it was: with the window's menu bar when it was open.
        EXPECT_EQ(find(*shown, " File  Edit ").has_value(), c.windowOpen) << pageText(*shown);
        EXPECT_TRUE(calendar.backend.scriptEmpty()) << "the program ended before the box was closed";
    }
    EXPECT_EQ(directory.read(kMessageFileName), earlierFile());
    expectEarlierMessagesAtNextStart(directory);
}

constexpr FaultPlan permissionGone{1, true, err::PermissionDenied};
constexpr FaultPlan driveGone{1, true, err::DeviceIoError};

INSTANTIATE_TEST_SUITE_P(
    RunningCalendar, LostFile,
    ::testing::Values(LostFileCase{"the month scan on ENTER", nothing, enter, permissionGone, " Error: Permission denied ", false},
                      LostFileCase{"Save", openEmptyDayAndType, save, driveGone, " Error: Device I/O error ", true},
                      LostFileCase{"Delete confirmed", askToDeleteMarkedDay, confirm, permissionGone, " Error: Permission denied ", true},
                      LostFileCase{"the dates listing", askForNewMonth, listAllDates, driveGone, " Error: Device I/O error ", false},
                      LostFileCase{"the compression on ESC", nothing, quit, FaultPlan{1, false, err::DeviceIoError},
                                   " Error accessing Drive ", false}),
    [](const ::testing::TestParamInfo<LostFileCase>& info) {
        std::string name;
        for (const char* c = info.param.moment; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

// ---- the file removed under the program ----

TEST(RemovedFile, ASaveAfterTheFileWasRemovedIsReportedNotLostInSilence) {
    TempDirectory directory;
    directory.write(kMessageFileName, earlierFile());
    Calendar calendar(directory);
    calendar.backend.pushCheckpoint([&] { std::remove(directory.file(kMessageFileName).c_str()); });
    openEmptyDayAndType(calendar.backend);
    calendar.backend.pushKey(kCtrlS);
    std::optional<Page> shown;
    calendar.snapshot(shown);
    calendar.backend.pushKey(kEnter);
    calendar.backend.pushKey(kEscape);
    EXPECT_EQ(runCalendar(calendar.program).exitCode, kErrorExitCode);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(find(*shown, " Error: ").has_value()) << "the Save went nowhere without a word\n" << pageText(*shown);
}

}  // namespace
}  // namespace bm::test
