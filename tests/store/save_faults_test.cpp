// Saving and deleting, by the message window and by the day-level calls the commands,
// import and sync use, with every operation failing in turn, or the program stopped dead
// after it: every other message is untouched at the next start and the day touched keeps
// its message (or, for a delete, loses only that day's).
#include <gtest/gtest.h>

#include "message_files.h"
#include "store/day_over_changes.h"
#include "store/message_days.h"
#include "open_store.h"
#include "support/faulty_file_system.h"
#include "survival.h"

namespace bm {
namespace {

using test::FaultPlan;

// WindowSaveOverAnotherWrite: the window's save of a day that another program wrote since
// the window read it (for a day in the file, its text kept in a file of its own first).
enum class Action { WindowSave, WindowSaveOverAnotherWrite, WindowDelete, PutDay, RemoveDay };

struct WritePath {
    const char* name;
    CalendarDate day;  // the day the action works on
    Action action;
    bool partlyPresentLast = false;  // the file ends in 300 bytes of a record
    bool twin = false;               // the file ends in a second record of the day

    std::string key() const { return dateKeyOf(day); }
    bool deletes() const { return action == Action::WindowDelete || action == Action::RemoveDay; }
};

void PrintTo(const WritePath& path, std::ostream* os) { *os << path.name; }

void actOn(MessageStore& store, const WritePath& path, std::string_view text) {
    switch (path.action) {
        case Action::WindowSave: saveMessage(store, text); break;
        case Action::WindowSaveOverAnotherWrite: saveOverChanges(store, text, std::string("as the window read it")); break;
        case Action::WindowDelete: markDeleted(store, findMessage(store).value()); break;
        case Action::PutDay: putDay(store, path.day, text); break;
        case Action::RemoveDay: ASSERT_TRUE(removeDay(store, path.day)); break;
    }
}

class SaveFaultTest : public testing::TestWithParam<WritePath> {
protected:
    const std::string original = test::sampleFile(200, 5) +
                                 (GetParam().twin ? test::recordBytes(GetParam().key(), "the day's twin") : "") +
                                 (GetParam().partlyPresentLast ? test::sampleFile(1, 0).substr(0, 300) : "");

    // Runs the action with the plan armed after start-up: the error number it ended with,
    // 0 for none, -1 when it was stopped dead.
    int act(FaultPlan plan) {
        dir.write(kMessageFileName, original);
        test::FaultyFileSystem fs{dir.path()};
        MessageStore store;
        openMessageFile(store, fs);
        fs.arm(plan);
        buildDateKey(store, GetParam().day);
        try {
            const int number = test::runErrorOf([&] { actOn(store, GetParam(), newText); });
            operations = fs.operations();
            return number;
        } catch (const test::Killed&) {
            return -1;
        }
    }

    void expectOnlyTheDayTouched() {
        const std::vector<std::string> before = test::recordsOf(original);
        const std::vector<std::string> after = test::recordsAtNextStart(dir.path());
        ASSERT_GE(after.size(), before.size());
        ASSERT_LE(after.size(), before.size() + 1);
        for (std::size_t i = 0; i < after.size(); ++i) {
            const std::string_view key = std::string_view(after[i]).substr(0, kKeyLength);
            if (i < before.size() && after[i] == before[i]) continue;
            SCOPED_TRACE("record " + std::to_string(i + 1));
            const bool deleted = static_cast<unsigned char>(after[i][0]) == kDeletedMark;
            // A deleted record: the one a delete marks, or what a failed append left.
            const bool deletedHere = deleted && (GetParam().deletes() || i >= before.size());
            EXPECT_TRUE(trimBlanks(key) == GetParam().key() || deletedHere) << key;
        }
    }

    test::TempDirectory dir;
    int operations = 0;
    // Long enough that a record cut short shows it.
    const std::string newText = "A new text for the day, " + std::string(370, 'x') + "end";

    // Runs `check` for each operation of an undisturbed run of the action, until one fails.
    template <class Check>
    void forEachOperation(Check check) {
        ASSERT_EQ(act({}), 0);
        const int total = operations;
        for (int operation = 1; operation <= total && !HasFailure(); ++operation) check(operation, total);
    }
};

// A write that fails, however far it got, leaves the file as it was before the error is
// shown: no partial record at the end, no half-rewritten record.
TEST_P(SaveFaultTest, AFailedWriteLeavesTheFileAsItWas) {
    forEachOperation([&](int operation, int) {
        for (const int number : {err::DiskFull, err::DeviceIoError}) {
            SCOPED_TRACE("operation " + std::to_string(operation) + " error " + std::to_string(number));
            EXPECT_EQ(act({operation, false, number, 0}), number);
            EXPECT_EQ(dir.read(kMessageFileName), original);
        }
    });
}

// When even putting the file back fails (the drive went away), what the append left never
// reads as a message at the next start, let alone as one cut short: it is a deleted record.
class AppendFaultTest : public SaveFaultTest {};

TEST_P(AppendFaultTest, WhatAFailedAppendLeftNeverShowsAsAMessage) {
    forEachOperation([&](int operation, int) {
        SCOPED_TRACE("operation " + std::to_string(operation));
        // Most of the record reaches the file, more than enough to be counted by its length.
        EXPECT_EQ(act({operation, true, err::DiskFull, 0, 400}), err::DiskFull);
        const std::vector<std::string> before = test::recordsOf(original);
        std::vector<std::string> after = test::recordsAtNextStart(dir.path());
        if (after.size() > before.size()) {
            ASSERT_EQ(after.size(), before.size() + 1);
            const bool whole = after.back() == test::recordBytes(GetParam().key(), newText);
            EXPECT_TRUE(whole || static_cast<unsigned char>(after.back()[0]) == kDeletedMark) << "a cut message";
        }
    });
}

TEST_P(SaveFaultTest, AnyOperationFailingOrStoppingTouchesOnlyThatDay) {
    ASSERT_EQ(act({}), 0);
    const int total = operations;
    for (int operation = 1; operation <= total; ++operation) {
        for (const int number : {err::DiskFull, err::DeviceIoError}) {
            SCOPED_TRACE("operation " + std::to_string(operation) + " error " + std::to_string(number));
            EXPECT_EQ(act({operation, true, number, 0}), number);
            expectOnlyTheDayTouched();
        }
        SCOPED_TRACE("stopped after operation " + std::to_string(operation));
        if (operation < total) {
            EXPECT_EQ(act({0, false, 0, operation}), -1);
            expectOnlyTheDayTouched();
        }
        if (HasFailure()) return;
    }
}

const CalendarDate kNewDay{2000, 5, 5};
const CalendarDate kFirstDay{1899, 2, 1};  // record 2 of the sample file
const WritePath kAppends[] = {
    {"windowSaveAppends", kNewDay, Action::WindowSave},
    {"windowSaveAppendsAfterAPartlyPresentRecord", kNewDay, Action::WindowSave, true},
    {"windowSaveOverAnotherWriteAppends", kNewDay, Action::WindowSaveOverAnotherWrite},
    {"putDayAppends", kNewDay, Action::PutDay},
    {"putDayAppendsAfterAPartlyPresentRecord", kNewDay, Action::PutDay, true},
};
const WritePath kInPlace[] = {
    {"windowSaveInPlace", kFirstDay, Action::WindowSave},
    {"windowSaveOverAnotherWriteInPlace", kFirstDay, Action::WindowSaveOverAnotherWrite},
    {"windowDelete", kFirstDay, Action::WindowDelete},
    {"windowDeleteOfADayStoredTwice", kFirstDay, Action::WindowDelete, false, true},
    {"putDayInPlace", kFirstDay, Action::PutDay, false, true},
    {"removeDay", kFirstDay, Action::RemoveDay},
    {"removeDayStoredTwice", kFirstDay, Action::RemoveDay, false, true},
};

std::string nameOf(const testing::TestParamInfo<WritePath>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Paths, AppendFaultTest, testing::ValuesIn(kAppends), nameOf);
INSTANTIATE_TEST_SUITE_P(Appends, SaveFaultTest, testing::ValuesIn(kAppends), nameOf);
INSTANTIATE_TEST_SUITE_P(InPlace, SaveFaultTest, testing::ValuesIn(kInPlace), nameOf);

}  // namespace
}  // namespace bm
