// Saving and deleting with every operation failing in turn, or the program stopped dead
// after it: every other message is untouched at the next start and the day touched keeps
// its message (or, for a delete, loses only that one).
#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"
#include "survival.h"

namespace bm {
namespace {

using test::FaultPlan;

struct WritePath {
    const char* name;
    const char* key;   // the day the action works on
    bool deletes;
    bool partlyPresentLast = false;  // the file ends in 300 bytes of a record
};

class SaveFaultTest : public testing::TestWithParam<WritePath> {
protected:
    const std::string original =
        test::sampleFile(200, 5) + (GetParam().partlyPresentLast ? test::sampleFile(1, 0).substr(0, 300) : "");

    // Runs the action with the plan armed after start-up: the error number it ended with,
    // 0 for none, -1 when it was stopped dead.
    int act(FaultPlan plan) {
        dir.write(kMessageFileName, original);
        test::FaultyFileSystem fs{dir.path()};
        MessageStore store;
        openMessageFile(store, fs);
        fs.arm(plan);
        store.currentDateKey = GetParam().key;
        try {
            const int number = test::runErrorOf([&] {
                if (GetParam().deletes) {
                    findMessage(store);
                    markDeleted(store);
                } else {
                    saveMessage(store, newText);
                }
            });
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
            EXPECT_TRUE(trimBlanks(key) == GetParam().key || (GetParam().deletes && deleted)) << key;
        }
    }

    test::TempDirectory dir;
    int operations = 0;
    // Long enough that a record cut short shows it.
    const std::string newText = "A new text for the day, " + std::string(370, 'x') + "end";
};

// A write that fails, however far it got, leaves the file as it was before the error is
// shown: no partial record at the end, no half-rewritten record.
TEST_P(SaveFaultTest, AFailedWriteLeavesTheFileAsItWas) {
    ASSERT_EQ(act({}), 0);
    const int total = operations;
    for (int operation = 1; operation <= total; ++operation) {
        for (const int number : {err::DiskFull, err::DeviceIoError}) {
            SCOPED_TRACE("operation " + std::to_string(operation) + " error " + std::to_string(number));
            EXPECT_EQ(act({operation, false, number, 0}), number);
            EXPECT_EQ(dir.read(kMessageFileName), original);
        }
        if (HasFailure()) return;
    }
}

// When even putting the file back fails (the drive went away), what the append left is
// not counted at the next start, and the next save takes its place.
TEST_P(SaveFaultTest, WhatAFailedAppendLeftIsNotCounted) {
    if (!std::string_view(GetParam().name).starts_with("append")) GTEST_SKIP() << "nothing is appended";
    ASSERT_EQ(act({}), 0);
    const int total = operations;
    for (int operation = 1; operation <= total; ++operation) {
        SCOPED_TRACE("operation " + std::to_string(operation));
        // Most of the record reaches the file, more than enough to be counted by its length.
        EXPECT_EQ(act({operation, true, err::DiskFull, 0, 400}), err::DiskFull);
        const std::vector<std::string> before = test::recordsOf(original);
        std::vector<std::string> after = test::recordsAtNextStart(dir.path());
        if (after.size() > before.size()) {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), test::recordBytes(GetParam().key, newText)) << "a cut message";
        }
        if (HasFailure()) return;
    }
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

INSTANTIATE_TEST_SUITE_P(Paths, SaveFaultTest,
                         testing::Values(WritePath{"append", "May 5, 2000", false},
                                         WritePath{"appendAfterAPartlyPresentRecord", "May 5, 2000", false, true},
                                         WritePath{"inPlace", "February 1, 1899", false},
                                         WritePath{"delete", "February 1, 1899", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
