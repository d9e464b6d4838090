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
    void expectOnlyMessageFile() {
        EXPECT_FALSE(dir.exists(kOldMessageFileName));
        EXPECT_FALSE(dir.exists(kNewMessageFileName));
    }
};

TEST_F(CompactMessageFileTest, LiveRecordsAreCopiedInOrderWithoutTheDeletedOnes) {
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
    start(recordBytes("May 1, 1995", "first") + second.substr(0, 300));
    compactMessageFile(store, fs);
    EXPECT_EQ(fileBytes(), recordBytes("May 1, 1995", "first") + second.substr(0, 300) + std::string(120, ' '));
}

TEST_F(CompactMessageFileTest, NewFileKeepsThePermissionBits) {
    start(test::sampleFile(3, 2));
    ASSERT_EQ(::chmod(dir.file(kMessageFileName).c_str(), 0604), 0);
    compactMessageFile(store, fs);
    EXPECT_EQ(fs.permissions(kMessageFileName), 0604u);
}

TEST_F(CompactMessageFileTest, AnExistingOldFileIsLeftAndTheStepEndsQuietly) {
    const std::string bytes = test::sampleFile(6, 2);
    start(bytes);
    const std::string foreign = recordBytes("May 9, 1990", "only here");
    dir.write(kOldMessageFileName, foreign);
    const int number = runErrorOf([&] { compactMessageFile(store, fs); });
    EXPECT_EQ(number, err::FileAlreadyExists);
    EXPECT_EQ(fileBytes(), bytes);
    EXPECT_EQ(dir.read(kOldMessageFileName), foreign);
    EXPECT_FALSE(dir.exists(kNewMessageFileName));
}

}  // namespace
}  // namespace bm
