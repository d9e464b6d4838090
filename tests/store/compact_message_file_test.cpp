/*
 * Runs the message file's compression on real files in a temporary directory. Each test writes a
 * file, opens it into a store and compacts it, then compares the bytes, names or permission bits
 * left on disk. Tests that loop over cases use a new store each time, because a compaction leaves
 * the store without an open file.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"

namespace bm {
namespace {

using test::recordBytes;
using test::runErrorOf;

class CompactMessageFileTest : public test::OpenStoreTest {
protected:
    void expectOnlyMessageFile() { EXPECT_EQ(dir.names(), std::vector<std::string>{kMessageFileName}); }
};

TEST_F(CompactMessageFileTest, LiveRecordsAreCopiedInOrderWithoutTheDeletedOnes) {
    // The second argument picks the deleted records: 0 deletes none, 1 all of them, 3 one in
    // three.
    const std::pair<std::string, std::string> cases[] = {
        {"noneDeleted", test::sampleFile(12, 0)},
        {"someDeleted", test::sampleFile(400, 3)},
        {"allDeleted", test::sampleFile(5, 1)},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        MessageStore run;
        dir.write(kMessageFileName, bytes);
        openMessageFile(run, fs);
        compactMessageFile(run, fs);
        EXPECT_EQ(fileBytes(), test::liveRecordsOf(bytes));
        EXPECT_EQ(run.file, nullptr);
        expectOnlyMessageFile();
    }
}

TEST_F(CompactMessageFileTest, PartlyPresentLiveLastRecordIsCopiedBlankFilled) {
    const std::string second = recordBytes("May 2, 1995", "second");
    // A record takes 420 bytes, so the cut leaves 300 of the second one and the copy must add 120
    // blanks, ending at 840.
    start(recordBytes("May 1, 1995", "first") + second.substr(0, 300));
    compactMessageFile(store, fs);
    EXPECT_EQ(fileBytes(), recordBytes("May 1, 1995", "first") + second.substr(0, 300) + std::string(120, ' '));
}

// The permission bits carry over, except setuid, setgid and sticky, which would make the
// new file of whoever runs the program a setuid file.
TEST_F(CompactMessageFileTest, NewFileKeepsThePermissionBitsButNoSpecialOnes) {
    // 06755 loses setuid and setgid (06000), 01660 loses sticky (01000), and 0604 passes
    // unchanged.
    for (const auto& [old, expected] : {std::pair{0604u, 0604u}, {06755u, 0755u}, {01660u, 0660u}}) {
        MessageStore run;
        dir.write(kMessageFileName, test::sampleFile(3, 2));
        ASSERT_EQ(::chmod(dir.file(kMessageFileName).c_str(), old), 0);
        openMessageFile(run, fs);
        EXPECT_EQ(compactMessageFile(run, fs), Compaction::Done);
        EXPECT_EQ(fs.statusOf(kMessageFileName)->permissions, expected) << std::oct << old;
    }
}

TEST_F(CompactMessageFileTest, AnExistingOldFileIsLeftAndNothingIsCompressed) {
    const std::string bytes = test::sampleFile(6, 2);
    start(bytes);
    const std::string foreign = recordBytes("May 9, 1990", "only here");
    // Written only after the store is open, so the compaction itself has to notice the file.
    dir.write(kOldMessageFileName, foreign);
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::OldFileKept);
    EXPECT_EQ(store.file, nullptr);
    EXPECT_EQ(fileBytes(), bytes);
    EXPECT_EQ(dir.read(kOldMessageFileName), foreign);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{kMessageFileName, kOldMessageFileName}));
}

}  // namespace
}  // namespace bm
