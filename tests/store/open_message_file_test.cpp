#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"

namespace bm {
namespace {

using test::recordBytes;
using test::runErrorOf;

// A file of the user's own beside the message file, under the name earlier versions used
// for their compressed copy: it is never removed or emptied.
constexpr const char* kUsersFile = "CAL.NEW";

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
    bool usersFile;       // a file of the user's beside them
    const char* opened;   // what CAL.MSG holds afterwards: "old", "complete" or "short"
    bool oldStays;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class LeftoverTest : public test::OpenStoreTest, public testing::WithParamInterface<LeftoverCase> {
protected:
    std::string content(std::string_view which) const {
        return which == "old" ? old : which == "complete" ? complete : complete.substr(0, complete.size() - 420);
    }
    // The files of the case, and nothing else under the three names.
    void layOut() {
        const LeftoverCase& c = GetParam();
        for (const char* name : {kMessageFileName, kOldMessageFileName, kUsersFile}) {
            ::unlink(dir.file(name).c_str());
        }
        dir.write(kOldMessageFileName, old);
        if (*c.message) dir.write(kMessageFileName, content(c.message));
        if (c.usersFile) dir.write(kUsersFile, usersBytes);
    }
    void expectSettled(const MessageStore& opened) {
        const LeftoverCase& c = GetParam();
        EXPECT_EQ(fileBytes(), content(c.opened));
        EXPECT_EQ(opened.recordCount, static_cast<std::int16_t>(content(c.opened).size() / 420));
        EXPECT_EQ(dir.exists(kOldMessageFileName), c.oldStays);
        if (c.oldStays) {
            EXPECT_EQ(dir.read(kOldMessageFileName), old);
        }
        EXPECT_EQ(dir.exists(kUsersFile), c.usersFile);
        if (c.usersFile) {
            EXPECT_EQ(dir.read(kUsersFile), usersBytes);
        }
    }

    const std::string usersBytes = recordBytes("May 1, 2001", "the user's own file");
    const std::string old = test::sampleFile(9, 3);
    const std::string complete = test::liveRecordsOf(old);
};

TEST_P(LeftoverTest, StartUpSettlesWhatACompressionLeft) {
    layOut();
    const StartUpFindings found = openMessageFile(store, fs);
    EXPECT_FALSE(found.backupNameTaken) << "a backup of this program's taken for another file";
    EXPECT_EQ(found.messageFileCreated, false);
    expectSettled(store);
    // The file the run keeps open is the one named CAL.MSG, whichever name it was found under.
    store.currentDateKey = "December 31, 2099";
    saveMessage(store, "saved after the start");
    EXPECT_EQ(fileBytes(), content(GetParam().opened) + recordBytes("December 31, 2099", "saved after the start"));
}

// Each operation of the start failing (alone, or with all after it), or the run stopped
// dead after it: the start after that settles the files as an undisturbed one does.
TEST_P(LeftoverTest, FaultsWhileSettlingLoseNothing) {
    const auto operationsOf = [&](test::FaultPlan plan) {
        layOut();
        test::FaultyFileSystem faulty{dir.path()};
        faulty.arm(plan);
        MessageStore run;
        try {
            const int number = runErrorOf([&] { openMessageFile(run, faulty); });
            EXPECT_EQ(number, plan.errorNumber);
        } catch (const test::Killed&) {
            EXPECT_GT(plan.stopAfter, 0);
        }
        return faulty.operations();
    };
    const int total = operationsOf({});
    for (int operation = 1; operation <= total; ++operation) {
        const test::FaultPlan plans[] = {{operation, false, err::DeviceIoError, 0},
                                         {operation, true, err::DiskNotReady, 0},
                                         {0, false, 0, operation}};
        for (const test::FaultPlan& plan : plans) {
            SCOPED_TRACE("operation " + std::to_string(operation) + (plan.stopAfter ? " stopped" : " failing") +
                         (plan.failAfter ? " and after" : ""));
            operationsOf(plan);
            MessageStore next;
            openMessageFile(next, fs);
            expectSettled(next);
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LeftoverTest,
    testing::Values(LeftoverCase{"stoppedBetweenRenames", "", true, "old", false},
                    LeftoverCase{"finishedButOldLeft", "complete", false, "complete", false},
                    LeftoverCase{"messageFileLacksARecord", "short", false, "short", true},
                    LeftoverCase{"oldBesideAnUncompressedCopy", "old", true, "old", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A start that finds CAL.MSG missing while another run is between its two renames, and
// that run finishes before the start gets to CAL.OLD: the finished CAL.MSG stays.
TEST_F(OpenMessageFileTest, CompressionFinishingWhileStartingIsLeftInPlace) {
    const std::string old = test::sampleFile(6, 2);
    const std::string compressed = test::liveRecordsOf(old);
    dir.write(kOldMessageFileName, old);
    dir.write(kUsersFile, compressed);
    auto othersOld = fs.open(kOldMessageFileName, OpenMode::ReadWrite);
    othersOld->lock();
    auto othersNew = fs.open(kUsersFile, OpenMode::ReadWrite);
    othersNew->lock();
    test::FaultyFileSystem starting{dir.path()};
    starting.meanwhile("open CAL.OLD", [&] {
        fs.rename(kUsersFile, kMessageFileName);
        fs.remove(kOldMessageFileName);
        othersOld->close();
    });
    EXPECT_EQ(runErrorOf([&] { openMessageFile(store, starting); }), err::FileAlreadyOpen);
    EXPECT_EQ(fileBytes(), compressed);
    othersNew->close();
    MessageStore next;
    openMessageFile(next, fs);
    EXPECT_EQ(fileBytes(), compressed);
    EXPECT_FALSE(dir.exists(kOldMessageFileName));
}

TEST_F(OpenMessageFileTest, OldFileLockedByARunningCompressionIsFileAlreadyOpen) {
    const std::string old = test::sampleFile(4, 2);
    dir.write(kOldMessageFileName, old);
    auto held = fs.open(kOldMessageFileName, OpenMode::ReadWrite);
    held->lock();
    EXPECT_EQ(runErrorOf([&] { openMessageFile(store, fs); }), err::FileAlreadyOpen);
    EXPECT_FALSE(dir.exists(kMessageFileName));
    EXPECT_EQ(dir.read(kOldMessageFileName), old);
}

}  // namespace
}  // namespace bm
