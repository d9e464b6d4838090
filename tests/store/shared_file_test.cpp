// A calendar's store and other writers on one message file: record numbers the calendar
// found are never trusted across another's write, the count follows the file, and the
// write hold is waited for a bounded time.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <atomic>

#include "message_files.h"
#include "open_store.h"
#include "store/day_over_changes.h"
#include "support/faulty_file_system.h"
#include "store/message_days.h"

namespace bm {
namespace {

using test::deletedRecordBytes;
using test::recordBytes;

constexpr CalendarDate kFirst{1995, 1, 5};
constexpr CalendarDate kSecond{1995, 1, 6};
const std::string kFirstKey = "January 5, 1995";
const std::string kSecondKey = "January 6, 1995";

class SharedFile : public test::OpenStoreTest {
protected:
    // Another program's writer on the same file, as `add` and `delete` open it.
    void otherWriter(const std::function<void(MessageStore&)>& write) {
        PosixFileSystem otherFs(dir.path());
        MessageStore other;
        openMessageFile(other, otherFs, Holder::Writer);
        write(other);
    }
};

TEST_F(SharedFile, ASecondCalendarIsRefusedAndWritersAreNot) {
    start(recordBytes(kFirstKey, "mine"));
    PosixFileSystem secondFs(dir.path());
    MessageStore second;
    EXPECT_EQ(test::runErrorOf([&] { openMessageFile(second, secondFs, Holder::Calendar); }), err::FileAlreadyOpen);
    EXPECT_EQ(test::runErrorOf([&] { otherWriter([](MessageStore& other) { putDay(other, kSecond, "theirs"); }); }), 0);
    EXPECT_EQ(fileBytes(), recordBytes(kFirstKey, "mine") + recordBytes(kSecondKey, "theirs"));
}

// The calendar opened on one record; another program appended one since. The calendar's new
// day goes after it, not over it.
TEST_F(SharedFile, ASaveAppendsAfterWhatAnotherProgramAppended) {
    start(recordBytes(kFirstKey, "mine"));
    otherWriter([](MessageStore& other) { putDay(other, kSecond, "theirs"); });
    buildDateKey(store, {1995, 1, 7});
    saveMessage(store, "new");
    EXPECT_EQ(fileBytes(), recordBytes(kFirstKey, "mine") + recordBytes(kSecondKey, "theirs") +
                               recordBytes("January 7, 1995", "new"));
    EXPECT_EQ(store.recordCount, 3);
}

// The day found by the calendar was deleted and written anew by another program, so its
// record now holds nothing or another day's message.
struct MovedDayCase {
    const char* name;
    std::function<void(MessageStore&)> otherWrite;
    bool deleted;        // what markDeleted says
    std::string after;   // the file afterwards
};

std::ostream& operator<<(std::ostream& os, const MovedDayCase& c) { return os << c.name; }

class MovedDay : public SharedFile, public testing::WithParamInterface<MovedDayCase> {};

TEST_P(MovedDay, ADeleteMarksOnlyARecordOfItsOwnDay) {
    const MovedDayCase& c = GetParam();
    start(recordBytes(kFirstKey, "mine") + recordBytes(kSecondKey, "second"));
    buildDateKey(store, kFirst);
    const std::optional<FoundMessage> found = findMessage(store);
    ASSERT_TRUE(found);
    otherWriter(c.otherWrite);
    EXPECT_EQ(markDeleted(store, *found), c.deleted);
    EXPECT_EQ(fileBytes(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, MovedDay,
    testing::Values(
        MovedDayCase{"dayRemovedMeanwhile", [](MessageStore& other) { removeDay(other, kFirst); }, false,
                     deletedRecordBytes() + recordBytes(kSecondKey, "second")},
        MovedDayCase{"dayRemovedAndAddedAgain",
                     [](MessageStore& other) {
                         removeDay(other, kFirst);
                         putDay(other, kFirst, "again");
                     },
                     true, deletedRecordBytes() + recordBytes(kSecondKey, "second") + deletedRecordBytes()},
        MovedDayCase{"dayRewrittenInPlace", [](MessageStore& other) { putDay(other, kFirst, "theirs"); }, true,
                     deletedRecordBytes() + recordBytes(kSecondKey, "second")}),
    [](const auto& info) { return std::string(info.param.name); });

// The window read `seen` from the day; the file holds `now` for it when the window saves `mine`.
struct OverChangesCase {
    const char* name;
    std::optional<std::string> seen, now;
    std::string mine;
    SavedOverChanges::Outcome outcome;
    std::string written;  // the day's text afterwards
};

std::ostream& operator<<(std::ostream& os, const OverChangesCase& c) { return os << c.name; }

class SaveOverChanges : public SharedFile, public testing::WithParamInterface<OverChangesCase> {};

TEST_P(SaveOverChanges, KeepsBothTextsByTheSyncsRule) {
    const OverChangesCase& c = GetParam();
    start(recordBytes(kSecondKey, "other day") + (c.now ? recordBytes(kFirstKey, *c.now) : ""));
    buildDateKey(store, kFirst);
    const SavedOverChanges saved = saveOverChanges(store, c.mine, c.seen);
    EXPECT_EQ(saved.outcome, c.outcome);
    EXPECT_EQ(saved.written, c.written);
    buildDateKey(store, kFirst);
    EXPECT_EQ(findMessage(store).value().text, c.written);
    const std::string kept = "CAL.MSG-1995-01-05.txt";
    if (c.outcome == SavedOverChanges::Outcome::OtherKept) {
        EXPECT_EQ(saved.keptIn, kept);
        EXPECT_EQ(dir.read(kept), *c.now + "\n");
    } else {
        EXPECT_FALSE(dir.exists(kept));
    }
}

const std::string kLong(300, 'o'), kMineLong(300, 'm');

INSTANTIATE_TEST_SUITE_P(
    Writes, SaveOverChanges,
    testing::Values(
        OverChangesCase{"unchanged", "read", "read", "mine", SavedOverChanges::Outcome::Saved, "mine"},
        OverChangesCase{"stillNoMessage", std::nullopt, std::nullopt, "mine", SavedOverChanges::Outcome::Saved, "mine"},
        OverChangesCase{"deletedMeanwhile", "read", std::nullopt, "mine", SavedOverChanges::Outcome::Saved, "mine"},
        OverChangesCase{"theSameTextWrittenMeanwhile", "read", "mine", "mine", SavedOverChanges::Outcome::Saved, "mine"},
        OverChangesCase{"rewrittenMeanwhile", "read", "theirs", "mine", SavedOverChanges::Outcome::Joined,
                        "mine\r\ntheirs"},
        OverChangesCase{"addedMeanwhile", std::nullopt, "theirs", "mine", SavedOverChanges::Outcome::Joined,
                        "mine\r\ntheirs"},
        OverChangesCase{"tooLongToJoin", "read", kLong, kMineLong, SavedOverChanges::Outcome::OtherKept, kMineLong},
        OverChangesCase{"trailingBlanksAreNotAChange", "mine", "mine", "mine   ", SavedOverChanges::Outcome::Saved,
                        "mine"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count at the start is of live messages; a file without deleted records keeps the
// count of its length.
TEST_F(SharedFile, TheCountIsOfLiveMessages) {
    start(recordBytes(kFirstKey, "a") + deletedRecordBytes() + deletedRecordBytes() + recordBytes(kSecondKey, "b"));
    EXPECT_EQ(store.recordCount, 4);
    EXPECT_EQ(store.messageCount, 2);
    otherWriter([](MessageStore& other) { removeDay(other, kFirst); });
    followFile(store);
    EXPECT_EQ(store.messageCount, 1);
}

// A writer that comes while the compression at exit runs waits for it, then writes into the
// compressed file: its day is not lost with the old one.
TEST_F(SharedFile, AWriteDuringTheCompressionLandsInTheCompressedFile) {
    dir.write(kMessageFileName, recordBytes(kFirstKey, "mine") + deletedRecordBytes());
    test::FaultyFileSystem calendarFs(dir.path());
    openMessageFile(store, calendarFs);
    std::thread writer;
    std::atomic<bool> waiting = false;
    // After the live records are copied, before the copy takes the file's name.
    calendarFs.meanwhile("sync ", [&] {
        writer = std::thread([&] {
            waiting = true;
            otherWriter([](MessageStore& other) { putDay(other, kSecond, "theirs"); });
        });
        while (!waiting) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the writer is at the hold by now
    });
    EXPECT_EQ(compactMessageFile(store, calendarFs), Compaction::Done);
    writer.join();
    EXPECT_EQ(fileBytes(), recordBytes(kFirstKey, "mine") + recordBytes(kSecondKey, "theirs"));
}

TEST_F(SharedFile, AWriterGivesUpWhenAnotherProgramKeepsTheWriteHold) {
    start(recordBytes(kFirstKey, "mine"));
    PosixFileSystem stuck(dir.path());
    stuck.lockDirectory();
    PosixFileSystem impatient(dir.path(), std::chrono::milliseconds(50));
    store.fs = &impatient;
    buildDateKey(store, kSecond);
    EXPECT_EQ(test::runErrorOf([&] { saveMessage(store, "waits"); }), err::HeldByAnotherProgram);
    EXPECT_EQ(fileBytes(), recordBytes(kFirstKey, "mine"));
    // A hold that ends within the wait is had.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stuck.unlockDirectory();
    });
    PosixFileSystem patient(dir.path(), std::chrono::milliseconds(5000));
    store.fs = &patient;
    EXPECT_EQ(test::runErrorOf([&] { saveMessage(store, "had"); }), 0);
    letGo.join();
    EXPECT_EQ(fileBytes(), recordBytes(kFirstKey, "mine") + recordBytes(kSecondKey, "had"));
}

}  // namespace
}  // namespace bm
