// A message file at any path: its backup's name, a link followed once, and the two ways
// of opening it (for the calendar and writing commands, and for reading only).
#include <unistd.h>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"

namespace bm {
namespace {

using test::recordBytes;
using test::runErrorOf;

TEST(OldFileNameTest, ExtensionReplacedOrAdded) {
    const std::pair<const char*, const char*> cases[] = {
        {"CAL.MSG", "CAL.OLD"},     {"notes.msg", "notes.OLD"}, {"notes", "notes.OLD"},
        {".calendar", ".calendar.OLD"}, {"a.b.c", "a.b.OLD"},  {"X.OLD", "X.OLD.OLD"},
    };
    for (const auto& [name, old] : cases) EXPECT_EQ(oldFileNameFor(name), old) << name;
}

class PlaceTest : public testing::Test {
protected:
    test::TempDirectory dir;
};

TEST_F(PlaceTest, PlainPathsSplitIntoDirectoryAndNames) {
    const MessageFilePlace here = placeOfMessageFile();
    EXPECT_EQ(here.directory, ".");
    EXPECT_EQ(here.names.message, "CAL.MSG");
    EXPECT_EQ(here.names.old, "CAL.OLD");
    const MessageFilePlace there = placeOfMessageFile(dir.file("diary.dat"));
    EXPECT_EQ(there.directory, dir.path());
    EXPECT_EQ(there.names.message, "diary.dat");
    EXPECT_EQ(there.names.old, "diary.OLD");
    EXPECT_EQ(placeOfMessageFile("/top").directory, "/");
}

// The link is followed once: the work happens on its target, in the target's directory,
// and a chain of links, relative ones included, ends at the last target.
TEST_F(PlaceTest, ALinkIsFollowedToItsTarget) {
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
    dir.write("real/messages.cal", "");
    ASSERT_EQ(::symlink("real/messages.cal", dir.file("middle").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("middle").c_str(), dir.file("CAL.MSG").c_str()), 0);
    const MessageFilePlace place = placeOfMessageFile(dir.file("CAL.MSG"));
    EXPECT_EQ(place.directory, dir.path() + "/real");
    EXPECT_EQ(place.names.message, "messages.cal");
    EXPECT_EQ(place.names.old, "messages.OLD");
}

// Start-up, the saves and the compression at exit on a linked message file: the link
// stays a link and its target holds the compressed messages; nothing appears beside the link.
TEST_F(PlaceTest, ALinkedMessageFileIsWorkedOnThroughItsTarget) {
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
    const std::string bytes = test::sampleFile(6, 2);
    dir.write("real/CAL.MSG", bytes);
    ASSERT_EQ(::symlink("real/CAL.MSG", dir.file("CAL.MSG").c_str()), 0);
    const MessageFilePlace place = placeOfMessageFile(dir.file("CAL.MSG"));
    PosixFileSystem fs{place.directory};
    MessageStore store;
    store.names = place.names;
    openMessageFile(store, fs);
    store.currentDateKey = "May 5, 2000";
    saveMessage(store, "through the link");
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::Done);
    char target[64] = {};
    ASSERT_GT(::readlink(dir.file("CAL.MSG").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "real/CAL.MSG");
    EXPECT_EQ(dir.read("real/CAL.MSG"), test::liveRecordsOf(bytes) + recordBytes("May 5, 2000", "through the link"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAL.MSG", "real"}));
}

class ReadingTest : public test::OpenStoreTest {};

TEST_F(ReadingTest, ReadingNeverCreatesAMissingFile) {
    MessageStore reader;
    EXPECT_EQ(runErrorOf([&] { openMessageFileForReading(reader, fs); }), err::FileNotFound);
    EXPECT_TRUE(dir.names().empty());
}

// While a calendar holds the file, a reader opens it at once and counts it as the
// calendar does; it repairs nothing, so a backup beside it stays.
TEST_F(ReadingTest, ReadingNeitherWaitsForTheLockNorRepairs) {
    const std::string bytes = test::sampleFile(5, 2);
    start(bytes);
    dir.write(kOldMessageFileName, bytes);
    MessageStore reader;
    EXPECT_EQ(runErrorOf([&] { openMessageFileForReading(reader, fs); }), 0);
    EXPECT_EQ(reader.recordCount, 5);
    reader.currentDateKey = trimBlanks(std::string_view(bytes).substr(0, 20));
    const std::optional<FoundMessage> found = findMessage(reader);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, test::liveMessagesIn(bytes).front().second);
    EXPECT_EQ(dir.read(kOldMessageFileName), bytes);
    MessageStore writer;
    EXPECT_EQ(runErrorOf([&] { openMessageFile(writer, fs); }), err::FileAlreadyOpen);
}

// A file opened for reading refuses every write.
TEST_F(ReadingTest, AReaderCannotWrite) {
    const std::string bytes = test::sampleFile(3, 0);
    dir.write(kMessageFileName, bytes);
    MessageStore reader;
    openMessageFileForReading(reader, fs);
    reader.currentDateKey = "May 5, 2000";
    EXPECT_NE(runErrorOf([&] { saveMessage(reader, "no"); }), 0);
    EXPECT_EQ(fileBytes(), bytes);
}

}  // namespace
}  // namespace bm
