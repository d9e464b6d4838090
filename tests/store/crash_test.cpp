// The machine going down right after a step reported success: what the step did is on the
// disk. The fault-injecting file system drops everything that was not synced.
#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"
#include "survival.h"

namespace bm {
namespace {

using test::recordBytes;

class CrashTest : public testing::Test {
protected:
    // The crash has to come before the read, since reading first would also show writes that were
    // never synced.
    std::string fileAfterCrash() {
        fs.crash();
        return dir.read(kMessageFileName);
    }

    const std::string original = test::sampleFile(30, 4);
    test::TempDirectory dir;
    test::FaultyFileSystem fs{dir.path()};
    MessageStore store;
};

struct RecordAction {
    const char* name;
    const char* key;
    bool deletes;
    std::size_t record;  // the record it writes, from 0
};

TEST_F(CrashTest, SavesAndDeletesThatReturnedSurviveACrash) {
    // The original holds records 0 to 29, so the new key is appended as record 30, while January
    // 1, 1899 is found in record 0 and changed in place.
    const RecordAction actions[] = {{"append", "May 5, 2000", false, 30},
                                    {"rewrite", "January 1, 1899", false, 0},
                                    {"delete", "January 1, 1899", true, 0}};
    for (const RecordAction& action : actions) {
        SCOPED_TRACE(action.name);
        // Each action starts from the original bytes, so the delete does not build on the rewrite
        // before it.
        dir.write(kMessageFileName, original);
        MessageStore run;
        openMessageFile(run, fs);
        fs.arm({});
        run.currentDateKey = action.key;
        if (action.deletes) {
            markDeleted(run, findMessage(run).value());
        } else {
            saveMessage(run, "saved");
        }
        std::string expected = original;
        // The append grows the expected file from 12600 to 31 * 420 = 13020 bytes; for record 0
        // the maximum keeps the size as it was.
        expected.resize(std::max(expected.size(), (action.record + 1) * 420));
        expected.replace(action.record * 420, 420,
                         action.deletes ? test::deletedRecordBytes() : recordBytes(action.key, "saved"));
        EXPECT_EQ(fileAfterCrash(), expected);
    }
}

TEST_F(CrashTest, ACompressionThatReturnedSurvivesACrash) {
    dir.write(kMessageFileName, original);
    openMessageFile(store, fs);
    ASSERT_EQ(compactMessageFile(store, fs), Compaction::Done);
    // If the rename had not reached the disk, the uncompressed file with its deleted records would
    // be back under the name.
    EXPECT_EQ(fileAfterCrash(), test::liveRecordsOf(original));
    EXPECT_EQ(dir.names(), std::vector<std::string>{kMessageFileName});
}

// The simulated crash itself: unsynced data and unsynced names are gone, synced ones stay.
TEST_F(CrashTest, ACrashDropsWhatWasNotSynced) {
    dir.write("kept", "durable");
    fs.arm({});
    // Written but never synced, so the old content "durable" comes back.
    auto written = fs.open("kept", OpenMode::ReadWrite);
    written->writeAt(0, std::string("lost"));
    // The directory sync makes this name last, but the data written afterwards is not synced, so
    // the file survives empty.
    auto named = fs.createExclusive("named");
    fs.syncDirectory();
    named->writeAt(0, std::string("never synced"));
    // The opposite case: the data is synced but the name is not, so the whole file is gone.
    auto created = fs.createExclusive("created");
    created->writeAt(0, std::string("synced data"));
    created->sync();
    // No directory sync follows, so the rename is undone and "kept" is listed again.
    fs.rename("kept", "renamed");
    fs.crash();
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"kept", "named"}));
    EXPECT_EQ(dir.read("kept"), "durable");
    EXPECT_EQ(dir.read("named"), "");
}

}  // namespace
}  // namespace bm
