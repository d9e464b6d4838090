#include <unistd.h>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"

namespace bm {
namespace {

using test::recordBytes;
using test::runErrorOf;

class OpenMessageFileTest : public test::OpenStoreTest {};

TEST_F(OpenMessageFileTest, MissingFileIsCreatedEmpty) {
    openMessageFile(store, fs);
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(store.recordCount, 0);
    EXPECT_EQ(store.messageCount, 0);
}

TEST_F(OpenMessageFileTest, BothCountersComeFromTheRoundedLength) {
    for (const auto& [bytes, records] : {std::pair{630, 2}, {1050, 2}, {2100, 5}, {210, 0}, {4200, 10}}) {
        MessageStore fresh;
        dir.write(kMessageFileName, std::string(static_cast<std::size_t>(bytes), 'x'));
        openMessageFile(fresh, fs);
        EXPECT_EQ(fresh.recordCount, records) << bytes;
        EXPECT_EQ(fresh.messageCount, records) << bytes;
    }
}

TEST_F(OpenMessageFileTest, MoreThan32767RecordsIsOverflow) {
    dir.write(kMessageFileName, "");
    ASSERT_EQ(::truncate(dir.file(kMessageFileName).c_str(), 420 * 32767 + 211), 0);
    EXPECT_EQ(runErrorOf([&] { openMessageFile(store, fs); }), err::Overflow);
}

TEST_F(OpenMessageFileTest, SecondStartOnALockedFileIsFileAlreadyOpenAndChangesNothing) {
    const std::string bytes = test::sampleFile(3, 2);
    start(bytes);
    dir.write(kOldMessageFileName, bytes);
    MessageStore second;
    EXPECT_EQ(runErrorOf([&] { openMessageFile(second, fs); }), err::FileAlreadyOpen);
    EXPECT_EQ(fileBytes(), bytes);
    EXPECT_EQ(dir.read(kOldMessageFileName), bytes);
}

struct LeftoverCase {
    const char* name;
    const char* message;  // CAL.MSG: "complete" (the live records of CAL.OLD), "short", or "" for none
    bool newCopy;         // a CAL.NEW beside them
    const char* opened;   // what CAL.MSG holds afterwards: "old", "complete" or "short"
    bool oldStays;
};

class LeftoverTest : public test::OpenStoreTest, public testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, StartUpSettlesWhatACompressionLeft) {
    const LeftoverCase& c = GetParam();
    const std::string old = test::sampleFile(9, 3);
    const std::string complete = test::liveRecordsOf(old);
    const std::string shortOne = complete.substr(0, complete.size() - 420);
    const auto content = [&](std::string_view which) {
        return which == "old" ? old : which == "complete" ? complete : shortOne;
    };
    dir.write(kOldMessageFileName, old);
    if (*c.message) dir.write(kMessageFileName, content(c.message));
    if (c.newCopy) dir.write(kNewMessageFileName, complete.substr(0, 420));
    openMessageFile(store, fs);
    EXPECT_EQ(fileBytes(), content(c.opened));
    EXPECT_EQ(store.recordCount, static_cast<std::int16_t>(content(c.opened).size() / 420));
    EXPECT_EQ(dir.exists(kOldMessageFileName), c.oldStays);
    if (c.oldStays) {
        EXPECT_EQ(dir.read(kOldMessageFileName), old);
    }
    EXPECT_FALSE(dir.exists(kNewMessageFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LeftoverTest,
    testing::Values(LeftoverCase{"stoppedBetweenRenames", "", true, "old", false},
                    LeftoverCase{"finishedButOldLeft", "complete", false, "complete", false},
                    LeftoverCase{"messageFileLacksARecord", "short", false, "short", true},
                    LeftoverCase{"oldBesideAnUncompressedCopy", "old", true, "old", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenMessageFileTest, OldFileLockedByARunningCompressionIsFileAlreadyOpen) {
    const std::string old = test::sampleFile(4, 2);
    dir.write(kOldMessageFileName, old);
    auto held = fs.open(kOldMessageFileName);
    held->lock();
    EXPECT_EQ(runErrorOf([&] { openMessageFile(store, fs); }), err::FileAlreadyOpen);
    EXPECT_FALSE(dir.exists(kMessageFileName));
    EXPECT_EQ(dir.read(kOldMessageFileName), old);
}

}  // namespace
}  // namespace bm
