/*
 * Runs the store's find, save and delete on small files and compares the raw bytes, the two
 * counters and the state kept from the last lookup. Most tests write a file through the fixture,
 * set currentDateKey by way of findKey or saveKey, and then check what the operation left behind.
 * A save rewrites the first live record with the key or appends one, and a delete only marks its
 * record, so record numbers stay as they were. The later tests cover the order of write and sync,
 * the record number limit and a file that disappears under an open store.
 */
#include <unistd.h>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"

namespace bm {
namespace {

using test::deletedRecordBytes;
using test::recordBytes;
using test::runErrorOf;

TEST(BuildDateKeyTest, MonthDayCommaYear) {
    const struct {
        CalendarDate day;
        const char* key;
    } cases[] = {
        {{1995, 1, 5}, "January 5, 1995"},
        {{1995, 1, 12}, "January 12, 1995"},
        {{2099, 9, 30}, "September 30, 2099"},
        {{1899, 5, 1}, "May 1, 1899"},
    };
    for (const auto& c : cases) {
        MessageStore store;
        buildDateKey(store, c.day);
        EXPECT_EQ(store.currentDateKey, c.key);
    }
}

class MessageOperationsTest : public test::OpenStoreTest {
protected:
    // Looks the key up and keeps the result as the month view does before the window opens.
    std::optional<FoundMessage> findKey(std::string key) {
        store.currentDateKey = std::move(key);
        std::optional<FoundMessage> found = findMessage(store);
        // The result is handed over even when nothing was found, since a miss has to clear
        // messageFound as well.
        keepFoundMessage(store, found);
        return found;
    }
    // No lookup comes first, so a save that lands on an existing day has found the record by its
    // key alone.
    void saveKey(std::string key, std::string_view text) {
        store.currentDateKey = std::move(key);
        saveMessage(store, text);
    }
};

TEST_F(MessageOperationsTest, EmptyFileFindsNothingAndFirstSaveIsRecordOne) {
    start("");
    EXPECT_EQ(findKey("May 1, 1995"), std::nullopt);
    EXPECT_FALSE(store.messageFound);
    saveKey("May 1, 1995", "hello");
    EXPECT_EQ(store.recordCount, 1);
    EXPECT_EQ(store.messageCount, 1);
    EXPECT_EQ(store.currentRecord, 1);
    EXPECT_EQ(fileBytes(), recordBytes("May 1, 1995", "hello"));
}

TEST_F(MessageOperationsTest, FindTakesTheLowestRecordAndLeavesStateWhenMissing) {
    // The wanted day starts at record 2, which shows that numbers count from 1 and that the lower
    // of two equal keys wins.
    start(recordBytes("May 2, 1995", "other") + recordBytes("May 1, 1995", "first  ") +
          recordBytes("May 1, 1995", "second"));
    const std::optional<FoundMessage> found = findKey("May 1, 1995");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->record, 2);
    EXPECT_EQ(found->text, "first");
    EXPECT_TRUE(store.messageFound);
    EXPECT_EQ(store.currentRecord, 2);
    EXPECT_EQ(store.messageText, "first");
    // A miss clears the flag but keeps the number and text of the last hit, so these two may be
    // used only while messageFound is true.
    EXPECT_EQ(findKey("May 1, 1996"), std::nullopt);
    EXPECT_FALSE(store.messageFound);
    EXPECT_EQ(store.currentRecord, 2);
    EXPECT_EQ(store.messageText, "first");
}

TEST_F(MessageOperationsTest, KeysCompareExactly) {
    // One key differs in case and the other by a leading blank; only trailing blanks are dropped
    // before keys are compared.
    start(recordBytes("may 1, 1995", "lower") + recordBytes(" May 1, 1995", "lead"));
    EXPECT_EQ(findKey("May 1, 1995"), std::nullopt);
}

TEST_F(MessageOperationsTest, SaveOnAFoundDayRewritesInPlace) {
    start(recordBytes("May 1, 1995", "a") + recordBytes("May 1, 1995", "b") + recordBytes("May 2, 1995", "c"));
    saveKey("May 1, 1995", "new");
    EXPECT_EQ(store.recordCount, 3);
    EXPECT_EQ(store.messageCount, 3);
    EXPECT_EQ(fileBytes(), recordBytes("May 1, 1995", "new") + recordBytes("May 1, 1995", "b") +
                               recordBytes("May 2, 1995", "c"));
}

TEST_F(MessageOperationsTest, CountersFollowSaveDeleteSave) {
    start(recordBytes("May 1, 1995", "a") + recordBytes("May 2, 1995", "b"));
    markDeleted(store, findKey("May 1, 1995").value());
    EXPECT_EQ(store.recordCount, 2);
    EXPECT_EQ(store.messageCount, 1);
    // The deleted slot is not filled again: the same day comes back as record 3, so recordCount
    // grows to 3 while messageCount returns to 2.
    saveKey("May 1, 1995", "again");
    EXPECT_EQ(store.recordCount, 3);
    EXPECT_EQ(store.messageCount, 2);
    EXPECT_EQ(store.currentRecord, 3);
    EXPECT_EQ(fileBytes(), deletedRecordBytes() + recordBytes("May 2, 1995", "b") + recordBytes("May 1, 1995", "again"));
}

// Only a found record can be marked; of two with one key the first goes, and the second
// is found from then on.
TEST_F(MessageOperationsTest, DeleteMarksTheFoundRecordOnly) {
    start(recordBytes("May 1, 1995", "a") + recordBytes("May 1, 1995", "b"));
    markDeleted(store, findKey("May 1, 1995").value());
    EXPECT_EQ(store.messageCount, 1);
    EXPECT_EQ(fileBytes(), deletedRecordBytes() + recordBytes("May 1, 1995", "b"));
    EXPECT_EQ(findKey("May 1, 1995"), (FoundMessage{2, "b"}));
}

TEST_F(MessageOperationsTest, EmptyTextIsSavedAsBlanksAndStillFound) {
    start("");
    saveKey("May 1, 1995", "");
    EXPECT_EQ(fileBytes(), recordBytes("May 1, 1995", ""));
    // A day with an empty text is still a message: the lookup gives a result holding "", not
    // nullopt.
    const std::optional<FoundMessage> found = findKey("May 1, 1995");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, "");
}

TEST_F(MessageOperationsTest, LongTextIsCutAt400) {
    start("");
    saveKey("May 1, 1995", std::string(400, 'a') + "b");
    EXPECT_EQ(findKey("May 1, 1995").value().text, std::string(400, 'a'));
}

TEST_F(MessageOperationsTest, SaveIsSyncedRightAfterItsWrite) {
    start(recordBytes("May 1, 1995", "a"));
    test::FaultyFileSystem watched{dir.path()};
    MessageStore other;
    // The fixture's store holds the file open, and a second open for writing would fail with
    // FileAlreadyOpen, so it lets go first.
    store.file.reset();
    openMessageFile(other, watched);
    other.currentDateKey = "May 2, 1995";
    saveMessage(other, "b");
    const auto& log = watched.log();
    // The search runs backwards to reach the last write, past anything logged while the file was
    // opened.
    const auto write = std::find(log.rbegin(), log.rend(), "write CAL.MSG");
    ASSERT_NE(write, log.rend());
    ASSERT_NE(write, log.rbegin());
    // On a reverse iterator one step back is the entry logged next. The check against rbegin above
    // makes sure there is one.
    EXPECT_EQ(*(write - 1), "sync CAL.MSG");
}

TEST_F(MessageOperationsTest, AppendPastTheLastRecordNumberIsOverflowBeforeWriting) {
    dir.write(kMessageFileName, "");
    // Growing the file this way fills it with zero bytes. A first byte of 0 is not the deleted
    // mark, so all 32767 records count as messages.
    ASSERT_EQ(::truncate(dir.file(kMessageFileName).c_str(), 420 * 32767), 0);
    openMessageFile(store, fs);
    ASSERT_EQ(store.recordCount, 32767);
    store.currentDateKey = "May 1, 1995";
    // The next number, 32768, does not fit in 16 bits. The error has to come before the write, or
    // the file would hold a record the counters cannot reach.
    EXPECT_EQ(runErrorOf([&] { saveMessage(store, "x"); }), err::Overflow);
    EXPECT_EQ(fileBytes().size(), 420u * 32767);
    EXPECT_EQ(store.recordCount, 32767);
    EXPECT_EQ(store.messageCount, 32767);
}

TEST_F(MessageOperationsTest, LiveDateKeysAreWholeKeysOfLiveRecordsWithinTheLimit) {
    start(recordBytes("May 1, 1995", "a") + deletedRecordBytes() + recordBytes("May 3, 1995", "c") +
          recordBytes("May 4, 1995", "d"));
    // The limit counts the records read, deleted ones included, and not the keys returned: 3 stops
    // before May 4 and yields two keys. Each key keeps its blanks up to 20 characters.
    EXPECT_EQ(liveDateKeys(store, 3), (std::vector<std::string>{"May 1, 1995         ", "May 3, 1995         "}));
    EXPECT_EQ(liveDateKeys(store, 1000).size(), 3u);
}

// A message file removed, or replaced by another file, while the program runs: a save must
// not vanish into the orphaned file in silence.
TEST_F(MessageOperationsTest, SaveIntoARemovedOrReplacedFileIsFileNotFound) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        start(recordBytes("May 1, 1995", "first"));
        // An unlinked file can still be written through the open descriptor, so the write alone
        // would report success.
        ASSERT_EQ(::unlink(dir.file(kMessageFileName).c_str()), 0);
        // Now the name exists again but belongs to another file, so checking that the name exists
        // would not be enough.
        if (replace) dir.write(kMessageFileName, "");
        EXPECT_EQ(runErrorOf([&] { saveKey("May 2, 1995", "second"); }), err::FileNotFound);
        if (replace) {
            EXPECT_EQ(dir.read(kMessageFileName), "");
        }
        // The next round must not inherit the orphaned file, its counters or its key.
        store = MessageStore{};
    }
}

}  // namespace
}  // namespace bm
