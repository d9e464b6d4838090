// The month scan's record of where the month's days lie, and the proof that lets the message
// window use it: what it finds is what findMessage finds, on any file and after the
// calendar's own saves and deletes; a change by another process between the scan and the
// look-up is never trusted; faults read and write as they do without it.
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "calendar/calendar.h"
#include "message_files.h"
#include "open_store.h"
#include "store/day_over_changes.h"
#include "store/message_days.h"
#include "support/faulty_file_system.h"

namespace bm {
namespace {

using test::deletedRecordBytes;
using test::recordBytes;
using test::runErrorOf;

// What `change` does to the directory, done by a process of its own that ends before this
// one goes on: another program's writer.
void inAnotherProcess(const std::function<void()>& change) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        change();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Another program's writer on the directory, as `add` and `delete` open the file.
void otherWriter(const std::string& directory, const std::function<void(MessageStore&)>& write) {
    inAnotherProcess([&] {
        PosixFileSystem fs(directory);
        MessageStore other;
        openMessageFile(other, fs, Holder::Writer);
        write(other);
    });
}

// The fallback tells a change by the file's size and times: each change gets a time of its own.
void stamp(const std::string& path, int seconds) {
    const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

struct ProofCase {
    const char* name;
    std::function<void(const test::TempDirectory&)> change;
    bool unchanged;
};

std::ostream& operator<<(std::ostream& os, const ProofCase& c) { return os << c.name; }

const ProofCase kProofCases[] = {
    {"nothing", [](const test::TempDirectory&) {}, true},
    {"anotherName", [](const test::TempDirectory& d) { d.write("CAL.TXT", "x"); }, true},
    {"aDayRewrittenInPlace",
     [](const test::TempDirectory& d) {
         otherWriter(d.path(), [](MessageStore& s) { putDay(s, {1995, 3, 1}, "Dentisx"); });
     },
     false},
    {"aDayAppended",
     [](const test::TempDirectory& d) {
         otherWriter(d.path(), [](MessageStore& s) { putDay(s, {1995, 3, 9}, "Plumber"); });
     },
     false},
    {"aDayMarkedDeleted",
     [](const test::TempDirectory& d) { otherWriter(d.path(), [](MessageStore& s) { removeDay(s, {1995, 3, 1}); }); },
     false},
    {"anotherFileRenamedOverIt",
     [](const test::TempDirectory& d) {
         inAnotherProcess([&] {
             d.write("CAL.NEW", recordBytes("March 1, 1995", "Dentist"));
             ::_exit(std::rename(d.file("CAL.NEW").c_str(), d.file(kMessageFileName).c_str()) == 0 ? 0 : 1);
         });
     },
     false},
};

class UnchangedSinceTest : public ::testing::TestWithParam<std::tuple<bool, ProofCase>> {};

TEST_P(UnchangedSinceTest, ProvesOnlyAFileNobodyWroteSince) {
    const auto& [inotify, c] = GetParam();
    test::TempDirectory dir;
    dir.write(kMessageFileName, recordBytes("March 1, 1995", "Dentist"));
    stamp(dir.file(kMessageFileName), 1000);
    FileWatch watch(dir.path(), kMessageFileName, inotify);
    const std::uint64_t seen = watch.changesSeen();
    EXPECT_TRUE(unchangedSince(&watch, seen));
    c.change(dir);
    if (!inotify && dir.exists(kMessageFileName) && !c.unchanged) stamp(dir.file(kMessageFileName), 2000);
    EXPECT_EQ(unchangedSince(&watch, seen), c.unchanged);
    EXPECT_EQ(unchangedSince(&watch, seen), c.unchanged) << "a change is a change for good";
}

INSTANTIATE_TEST_SUITE_P(Store, UnchangedSinceTest, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kProofCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "inotify_" : "fallback_") +
                                    std::get<1>(info.param).name;
                         });

TEST(UnchangedSince, NoWatchOrNoCountProvesNothing) {
    test::TempDirectory dir;
    dir.write(kMessageFileName, "");
    FileWatch watch(dir.path(), kMessageFileName);
    EXPECT_FALSE(unchangedSince(nullptr, std::uint64_t{0}));
    EXPECT_FALSE(unchangedSince(&watch, std::nullopt));
}

// Files whose days of March 1995 test the look-up's rule: the first record whose key is the
// day's date key, in file order; deleted records and keys of other forms never match.
const std::string kMarchFiles[] = {
    recordBytes("March 1, 1995", "Dentist") + recordBytes("March 24, 1995", "Mother's birthday"),
    recordBytes("March 5, 1995", "first") + recordBytes("April 5, 1995", "april") + recordBytes("March 5, 1995", "second"),
    deletedRecordBytes() + recordBytes("\xFE" "arch 7, 1995", "gone") + recordBytes("March 7, 1995", "kept"),
    recordBytes("March 05, 1995", "two digits") + recordBytes("March 5, 1994", "a year before") +
        recordBytes("March 31, 1995", "last"),
    std::string(),
};

class ScannedMonthTest : public test::OpenStoreTest {
protected:
    void startWatched(std::string_view bytes) {
        start(bytes);
        store.watch = fs.watch(kMessageFileName);
        scanMonth(store, 1995, 3);
    }
    // Every day of the month looked up both ways.
    void expectLookUpsAsFindMessage(const std::string& when) {
        for (int day = 1; day <= 31; ++day) {
            buildDateKey(store, {1995, 3, day});
            const std::optional<FoundMessage> expected = findMessage(store);
            EXPECT_EQ(findScannedMessage(store), expected) << when << ", day " << day;
        }
    }
    // The look-ups, and the marks against those of a fresh scan of the file.
    void expectAsFindMessage(const std::string& when) {
        expectLookUpsAsFindMessage(when);
        MessageStore fresh;
        PosixFileSystem freshFs{dir.path()};
        openMessageFileForReading(fresh, freshFs);
        scanMonth(fresh, 1995, 3);
        EXPECT_EQ(store.dayMarks, fresh.dayMarks) << when;
    }
};

TEST_F(ScannedMonthTest, FindsWhatFindMessageFindsOnEveryDay) {
    for (const std::string& file : kMarchFiles) {
        startWatched(file);
        EXPECT_TRUE(scannedMonthCurrent(store, 1995, 3));
        EXPECT_FALSE(scannedMonthCurrent(store, 1995, 4)) << "another month was not scanned";
        expectAsFindMessage("file of " + std::to_string(file.size() / kRecordLength) + " records");
        store.file.reset();
    }
}

// The calendar's own saves and deletes, each under the write hold, keep the scan current and
// right, and write the same bytes as the same steps without a watch.
TEST_F(ScannedMonthTest, FollowsTheCalendarsOwnSavesAndDeletes) {
    const struct {
        int day;
        std::optional<std::string> text;  // none: Delete
    } steps[] = {{5, "rewritten"}, {9, "new day"}, {5, std::nullopt}, {5, std::nullopt}, {5, "back"},
                 {9, std::nullopt}, {31, "x"}, {5, std::nullopt}};
    const std::string file = kMarchFiles[1] + recordBytes("March 31, 1995", "last");
    auto stepOn = [&](MessageStore& on, int day, const std::optional<std::string>& text) {
        buildDateKey(on, {1995, 3, day});
        if (text) {
            const std::optional<FoundMessage> seen = findScannedMessage(on);
            saveOverChanges(on, *text, seen ? std::optional(seen->text) : std::nullopt);
        } else if (const std::optional<FoundMessage> found = findScannedMessage(on)) {
            markDeleted(on, *found);
        }
    };
    test::TempDirectory plainDir;
    plainDir.write(kMessageFileName, file);
    PosixFileSystem plainFs{plainDir.path()};
    MessageStore plain;
    openMessageFile(plain, plainFs);
    startWatched(file);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        stepOn(store, steps[i].day, steps[i].text);
        stepOn(plain, steps[i].day, steps[i].text);
        EXPECT_TRUE(scannedMonthCurrent(store, 1995, 3)) << "step " << i;
        expectAsFindMessage("step " + std::to_string(i));
        EXPECT_EQ(fileBytes(), plainDir.read(kMessageFileName)) << "step " << i;
        EXPECT_EQ(store.messageCount, plain.messageCount) << "step " << i;
    }
}

struct OutsideCase {
    const char* name;
    std::function<void(MessageStore&)> write;
};

std::ostream& operator<<(std::ostream& os, const OutsideCase& c) { return os << c.name; }

class ScannedMonthOutside : public ScannedMonthTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(ScannedMonthOutside, AChangeByAnotherProcessIsNeverTrusted) {
    startWatched(kMarchFiles[1] + recordBytes("March 1, 1995", "Dentist"));
    otherWriter(dir.path(), GetParam().write);
    EXPECT_FALSE(scannedMonthCurrent(store, 1995, 3));
    followFile(store);
    expectLookUpsAsFindMessage("after the other's write");
    // A save under the write hold finds the day as the other left it.
    buildDateKey(store, {1995, 3, 5});
    saveMessage(store, "mine");
    buildDateKey(store, {1995, 3, 5});
    EXPECT_EQ(findMessage(store).value().text, "mine");
    EXPECT_EQ(test::liveMessagesIn(fileBytes()).size(), static_cast<std::size_t>(store.messageCount));
}

INSTANTIATE_TEST_SUITE_P(
    Store, ScannedMonthOutside,
    ::testing::Values(OutsideCase{"aDayAdded", [](MessageStore& s) { putDay(s, {1995, 3, 12}, "Plumber"); }},
                      OutsideCase{"theDayRemoved", [](MessageStore& s) { removeDay(s, {1995, 3, 5}); }},
                      OutsideCase{"theDayRewritten", [](MessageStore& s) { putDay(s, {1995, 3, 5}, "theirs"); }},
                      OutsideCase{"anotherDayRemoved", [](MessageStore& s) { removeDay(s, {1995, 3, 1}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With the scan current, the window's look-up reads the one record of the day, and a day
// without one reads nothing: what an empty file costs.
TEST_F(ScannedMonthTest, ACurrentScanReadsOneRecordAtMost) {
    dir.write(kMessageFileName, test::sampleFile(2000, 7) + kMarchFiles[1]);
    test::FaultyFileSystem counted{dir.path()};
    openMessageFile(store, counted);
    store.watch = counted.watch(kMessageFileName);
    scanMonth(store, 1995, 3);
    for (const int day : {5, 6}) {
        buildDateKey(store, {1995, 3, day});
        const int before = counted.operations();
        const std::optional<FoundMessage> found = findScannedMessage(store);
        EXPECT_EQ(found.has_value(), day == 5);
        const auto reads = std::count(counted.log().begin() + before, counted.log().end(), "read CAL.MSG");
        EXPECT_EQ(reads, day == 5 ? 1 : 0) << "day " << day;
    }
    store.file.reset();
}

// A read that fails in the look-up fails as findMessage's does; a save that fails leaves the
// scan no proof it could follow wrongly, and the next look-up finds the file as it is.
TEST_F(ScannedMonthTest, FaultsReadAndWriteAsWithoutTheScan) {
    test::FaultyFileSystem faulty{dir.path()};
    for (int failAt = 1;; ++failAt) {
        dir.write(kMessageFileName, kMarchFiles[1]);
        openMessageFile(store, faulty);
        store.watch = faulty.watch(kMessageFileName);
        scanMonth(store, 1995, 3);
        buildDateKey(store, {1995, 3, 5});
        faulty.arm({.failAt = failAt, .errorNumber = err::DeviceIoError});
        const int error = runErrorOf([&] {
            const std::optional<FoundMessage> found = findScannedMessage(store);
            saveOverChanges(store, "mine", found ? std::optional(found->text) : std::nullopt);
        });
        faulty.arm({});
        if (error == 0) {
            store.file.reset();
            break;
        }
        EXPECT_EQ(error, err::DeviceIoError) << "fault at " << failAt;
        EXPECT_EQ(fileBytes(), kMarchFiles[1]) << "fault at " << failAt;
        expectAsFindMessage("after the fault at " + std::to_string(failAt));
        store.file.reset();
    }
}

}  // namespace
}  // namespace bm
