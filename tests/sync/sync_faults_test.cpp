// A sync stopped dead after any of its operations, in the vdir or in the message file, by a
// kill that is also a crash of the machine (what no sync made durable is gone), or failing
// at any of them: the next sync ends where an undisturbed one ends, with nothing lost and
// nothing twice.
#include <algorithm>
#include <filesystem>

#include "faulty_vdir.h"
#include "platform/errors/run_error.h"
#include "exchange/sync/vdir_writes.h"
#include "store/message_store.h"
#include "support/faulty_file_system.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

const std::string kMine(300, 'm');
const std::string kTheirs(150, 't');

struct Sides {
    Days messages, events;
    std::map<std::string, std::string> keptAside;  // conflicts folder: name -> text
    bool operator==(const Sides&) const = default;
};

class SyncFaultTest : public SyncRig {
protected:
    // Every kind of day at once: changed, deleted, new on either side, changed on both.
    void prepare() {
        std::filesystem::remove_all(vdirPath());
        writeMessages({{"2027-01-01", "one"}, {"2027-01-02", "two"}, {"2027-01-03", "three"},
                       {"2027-01-04", "four"}, {"2027-01-05", "five"}, {"2027-01-08", "eight"}});
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        writeMessages({{"2027-01-01", "one, changed"}, {"2027-01-03", "three"}, {"2027-01-04", "four"},
                       {"2027-01-05", kMine}, {"2027-01-08", "eight: mine"}, {"2027-01-06", "six, new"}});
        writeEventFile("20270103@brindlemark.ics", otherEvent("20270103@brindlemark", "2027-01-03", "three\\, changed"));
        removeEventFile("20270104@brindlemark.ics");
        writeEventFile("20270105@brindlemark.ics", otherEvent("20270105@brindlemark", "2027-01-05", kTheirs));
        writeEventFile("20270108@brindlemark.ics", otherEvent("20270108@brindlemark", "2027-01-08", "eight: theirs"));
        writeEventFile("seven.ics", otherEvent("seven", "2027-01-07", "seven\\, new"));
    }

    Sides sides() const {
        Sides s{messages(), events(), {}};
        for (const std::string& name : vdirFiles(sync::kConflictsFolder)) {
            s.keptAside[name] = vdirFile(std::string(sync::kConflictsFolder) + "/" + name);
        }
        return s;
    }

    // Runs the sync with the plan armed from its first operation; -1 when it was stopped
    // dead, else the number of the error it ended with (0 for none).
    int syncUnder(FaultPlan plan) {
        FaultyFileSystem fs{dir.path()};
        FaultyVdir vdir{vdirPath(), fs};
        fs.arm(plan);
        try {
            syncWith(fs, vdir);
        } catch (const Killed&) {
            vdir.crash();
            log = fs.log();
            return -1;
        } catch (const RunError& error) {
            log = fs.log();
            return error.number();
        }
        log = fs.log();
        operations = fs.operations();
        if (crashAfterwards) {
            fs.crash();
            vdir.crash();
        }
        return 0;
    }

    void expectTheNextSyncEndsAt(const Sides& expected) {
        syncOnce();
        EXPECT_EQ(sides(), expected);
        for (const std::string folder : {"", sync::kSyncFolder, sync::kConflictsFolder}) {
            for (const std::string& name : vdirFiles(folder)) EXPECT_FALSE(name.starts_with('.')) << name;
        }
        // Settled: one more sync changes nothing on either side.
        const std::string bytes = messageFileBytes();
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(messageFileBytes(), bytes);
        EXPECT_EQ(sides(), expected);
    }

    std::string trace(int operation) const {
        return "after operation " + std::to_string(operation) + " (" + (log.empty() ? "" : log.back()) + ")";
    }

    std::vector<std::string> log;
    int operations = 0;
    bool crashAfterwards = false;  // the machine goes down just after an undisturbed sync
};

TEST_F(SyncFaultTest, AnUndisturbedSyncOfEveryKindOfDay) {
    prepare();
    EXPECT_EQ(syncUnder({}), 0);
    const Sides after = sides();
    EXPECT_EQ(after.messages, (Days{{"2027-01-01", "one, changed"}, {"2027-01-03", "three, changed"},
                                    {"2027-01-05", kMine}, {"2027-01-06", "six, new"}, {"2027-01-07", "seven, new"},
                                    {"2027-01-08", "eight: mine\r\neight: theirs"}}));
    EXPECT_EQ(after.events, (Days{{"2027-01-01", "one, changed"}, {"2027-01-03", "three, changed"},
                                  {"2027-01-05", kMine}, {"2027-01-06", "six, new"}, {"2027-01-07", "seven, new"},
                                  {"2027-01-08", "eight: mine\neight: theirs"}}));
    ASSERT_EQ(after.keptAside.size(), 1u);
    EXPECT_EQ(after.keptAside.begin()->second, kTheirs + "\n");
}

TEST_F(SyncFaultTest, StoppedDeadAfterAnyOperationTheNextSyncConverges) {
    prepare();
    ASSERT_EQ(syncUnder({}), 0);
    const Sides expected = sides();
    const int total = operations;
    ASSERT_GT(total, 20);
    for (int operation = 1; operation < total; ++operation) {
        prepare();
        const int ended = syncUnder({0, false, 0, operation});
        SCOPED_TRACE(trace(operation));
        ASSERT_EQ(ended, -1);
        expectTheNextSyncEndsAt(expected);
        if (HasFailure()) return;
    }
    // Down just after the sync ended: what it wrote was on the disk before it said so.
    prepare();
    crashAfterwards = true;
    ASSERT_EQ(syncUnder({}), 0);
    EXPECT_EQ(sides(), expected);
    expectTheNextSyncEndsAt(expected);
}

// Many new event files are synced with one call for them all: stopped just before it, at it
// and after it, the next sync still converges.
TEST_F(SyncFaultTest, ManyNewDaysStoppedAroundTheirOneSync) {
    std::vector<std::pair<std::string, std::string>> records;
    for (int day = 1; day <= 31; ++day) {
        for (const char* month : {"2027-01-", "2027-03-", "2027-05-"}) {
            records.emplace_back(month + std::string(day < 10 ? "0" : "") + std::to_string(day), "day " + std::to_string(day));
        }
    }
    const auto start = [&] {
        std::filesystem::remove_all(vdirPath());
        writeMessages(records);
    };
    start();
    ASSERT_EQ(syncUnder({}), 0);
    const Sides expected = sides();
    ASSERT_EQ(expected.events.size(), records.size());
    const auto syncAt = std::ranges::find(log, "vdir syncAllFiles ");
    ASSERT_NE(syncAt, log.end());
    const int at = static_cast<int>(syncAt - log.begin()) + 1 - (static_cast<int>(log.size()) - operations);
    for (const int operation : {at - 1, at, at + 1, at + 2, at + 50}) {
        start();
        SCOPED_TRACE(trace(operation));
        ASSERT_EQ(syncUnder({0, false, 0, operation}), -1);
        expectTheNextSyncEndsAt(expected);
        if (HasFailure()) return;
    }
}

TEST_F(SyncFaultTest, FailingAtAnyOperationTheNextSyncConverges) {
    prepare();
    ASSERT_EQ(syncUnder({}), 0);
    const Sides expected = sides();
    const int total = operations;
    for (int operation = 1; operation <= total; ++operation) {
        for (const int number : {err::DiskFull, err::DeviceIoError}) {
            prepare();
            const int ended = syncUnder({operation, false, number, 0});
            SCOPED_TRACE(trace(operation) + " error " + std::to_string(number));
            EXPECT_EQ(ended, number);
            expectTheNextSyncEndsAt(expected);
            if (HasFailure()) return;
        }
    }
}

TEST_F(SyncFaultTest, AnEventChangedWhileTheSyncRunsWaitsForTheNextOne) {
    prepare();
    FaultyFileSystem fs{dir.path()};
    FaultyVdir vdir{vdirPath(), fs};
    // Just before the sync replaces the day's file, another program writes it anew.
    fs.meanwhile("vdir identity 20270101@brindlemark.ics", [&] {
        writeEventFile("20270101@brindlemark.ics", otherEvent("20270101@brindlemark", "2027-01-01", "one, theirs"));
    });
    syncWith(fs, vdir);
    EXPECT_EQ(events().at("2027-01-01"), "one, theirs");
    syncOnce();
    EXPECT_EQ(messages().at("2027-01-01"), "one, changed\r\none, theirs");
    EXPECT_EQ(events().at("2027-01-01"), "one, changed\none, theirs");
}

}  // namespace
}  // namespace bm::test
