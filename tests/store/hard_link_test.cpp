// A message file with a second name (a hard link) is compressed in place: every name keeps
// seeing the one file, and start-up undoes a rewrite that stopped part way.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "store/compact_in_place.h"

namespace bm {
namespace {

using test::recordBytes;

class HardLinkTest : public test::OpenStoreTest {
protected:
    ino_t inodeOf(const char* name) const {
        struct stat info {};
        EXPECT_EQ(::lstat(dir.file(name).c_str(), &info), 0) << name;
        return info.st_ino;
    }
    const std::string bytes = test::sampleFile(40, 3);
};

TEST_F(HardLinkTest, BothNamesSeeTheCompressedFile) {
    dir.write(kMessageFileName, bytes);
    ASSERT_EQ(::link(dir.file(kMessageFileName).c_str(), dir.file("other").c_str()), 0);
    const ino_t inode = inodeOf(kMessageFileName);
    openMessageFile(store, fs);
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::Done);
    EXPECT_EQ(inodeOf(kMessageFileName), inode);
    EXPECT_EQ(inodeOf("other"), inode);
    EXPECT_EQ(dir.read("other"), test::liveRecordsOf(bytes));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{kMessageFileName, "other"}));
}

// What a rewrite leaves at each record it may stop at, a record written in part included,
// is told apart from a file the user changed after a backup was left.
TEST_F(HardLinkTest, AnUnfinishedRewriteIsToldApartAndUndone) {
    const std::string live = test::liveRecordsOf(bytes);
    struct Case {
        std::string name;
        std::string file;
        bool unfinished;
    };
    std::vector<Case> cases;
    for (std::size_t done = 0; done <= live.size() / 420; ++done) {
        std::string file = bytes;
        file.replace(0, done * 420, live.substr(0, done * 420));
        cases.push_back({"rewritten " + std::to_string(done), file, true});
        if (done < live.size() / 420) {
            file.replace(done * 420, 100, live.substr(done * 420, 100));
            cases.push_back({"torn after " + std::to_string(done), file, true});
        }
    }
    std::string edited = bytes;
    edited.replace(420 + 30, 5, "EDIT!");
    cases.push_back({"edited by the user", edited, false});
    cases.push_back({"finished", live, false});
    cases.push_back({"grown by a save", bytes + recordBytes("May 5, 2000", "new"), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(kMessageFileName, c.file);
        dir.write(kOldMessageFileName, bytes);
        auto file = fs.open(kMessageFileName, OpenMode::ReadWrite);
        auto backup = fs.open(kOldMessageFileName, OpenMode::ReadWrite);
        EXPECT_EQ(rewriteUnfinished(*file, *backup), c.unfinished);
        if (!c.unfinished) continue;
        file.reset();
        backup.reset();
        MessageStore run;
        openMessageFile(run, fs);
        EXPECT_EQ(fileBytes(), bytes);
        EXPECT_FALSE(dir.exists(kOldMessageFileName));
    }
}

}  // namespace
}  // namespace bm
