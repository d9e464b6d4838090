// import writes its days in batches: with any operation of it failing, even with the file's
// putting back failing too, the file is as it was; with the machine going down after any of
// them, it holds whole days of the batches synced by then (the whole import or nothing when
// it is one batch); never a message cut short, never a failed import's part without the rest.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/errors/run_error.h"
#include "commands/ical/import_events.h"
#include "store/message_files.h"
#include "store/open_store.h"
#include "store/survival.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// Long enough that a record cut short shows it.
const std::string kLong = std::string(380, 'x') + "end";

// Two events on 2 March, one on each other day; 1 and 3 March have a message already.
const std::string kEvents =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
    "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270301\r\nSUMMARY:new one\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20270302\r\nSUMMARY:two\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20270302\r\nSUMMARY:" + kLong + "\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20270303\r\nSUMMARY:new three\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;VALUE=DATE:20270304\r\nSUMMARY:four\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

const std::string kBefore =
    recordBytes("March 1, 2027", "one") + deletedRecordBytes() + recordBytes("March 3, 2027", "three");
// The first 300 bytes of a record: counted as a record, read blank-filled.
const std::string kPartlyPresent = recordBytes("March 9, 2027", "nine").substr(0, 300);
const std::string kAppended = recordBytes("March 2, 2027", "two\r\n" + kLong) + recordBytes("March 4, 2027", "four");

struct ImportFile {
    const char* name;
    std::string before;  // the file's bytes before the import
    bool replace;
    std::string after;  // after an undisturbed import
    ImportRecord earlier = {};  // what earlier imports wrote
};

// An earlier import wrote "old a" on 1 March and "old e" on 3 and 5 March; now a is on
// 1 March again, e on 4 March alone.
const std::string kEarlierBefore = recordBytes("March 1, 2027", "one\r\nold a") + deletedRecordBytes() +
                                   recordBytes("March 3, 2027", "three\r\nold e") +
                                   recordBytes("March 5, 2027", "old e");
const ImportRecord kEarlier{{{uidKey("a"), {2027, 3, 1}}, lineBlockOf("old a")},
                            {{uidKey("e"), {2027, 3, 3}}, lineBlockOf("old e")},
                            {{uidKey("e"), {2027, 3, 5}}, lineBlockOf("old e")}};

std::ostream& operator<<(std::ostream& os, const ImportFile& c) { return os << c.name; }

// Each file imported in one batch, and in batches of a day each.
using ImportCase = std::tuple<ImportFile, std::size_t>;

class ImportFaultTest : public testing::TestWithParam<ImportCase> {
protected:
    static const ImportFile& file() { return std::get<0>(GetParam()); }
    static std::size_t daysPerBatch() { return std::get<1>(GetParam()); }

    // Imports with the plan armed after start-up: the error number it ended with, 0 for none,
    // -1 when it was stopped dead (the machine down with it).
    int importUnder(FaultPlan plan, bool crashAfterwards = false) {
        dir.write(kMessageFileName, file().before);
        FaultyFileSystem fs{dir.path()};
        MessageStore store;
        openMessageFile(store, fs);
        const std::int16_t records = store.recordCount;
        const std::int16_t messages = store.messageCount;
        fs.arm(plan);
        std::ostringstream err;
        try {
            const int number = runErrorOf(
                [&] { importEvents(store, readIcsEvents(kEvents, {}).events, file().replace, err, daysPerBatch(),
                                   file().earlier); });
            operations = fs.operations();
            last = fs.log().empty() ? "" : fs.log().back();
            if (number != 0) {
                // The counters still tell the file as it is.
                EXPECT_EQ(store.recordCount, records);
                EXPECT_EQ(store.messageCount, messages);
            }
            if (crashAfterwards) fs.crash();
            return number;
        } catch (const Killed&) {
            last = fs.log().empty() ? "" : fs.log().back();
            return -1;
        }
    }

    // Runs `check` for each operation of an undisturbed import, until one fails.
    template <class Check>
    void forEachOperation(Check check) {
        ASSERT_EQ(importUnder({}), 0);
        const int total = operations;
        ASSERT_GT(total, 3);
        for (int operation = 1; operation <= total && !HasFailure(); ++operation) {
            SCOPED_TRACE("operation " + std::to_string(operation) + " of " + std::to_string(total));
            check(operation, total);
        }
    }

    TempDirectory dir;
    int operations = 0;
    std::string last;  // the last operation's log line
};

TEST_P(ImportFaultTest, AnUndisturbedImportWritesEachDayOnceByTheSaveRules) {
    ASSERT_EQ(importUnder({}), 0);
    EXPECT_EQ(dir.read(kMessageFileName), file().after);
    // What it wrote was on the disk before it returned.
    ASSERT_EQ(importUnder({}, true), 0);
    EXPECT_EQ(recordsAtNextStart(dir.path()), recordsOf(file().after));
}

TEST_P(ImportFaultTest, AFailedWriteLeavesTheFileAsItWas) {
    forEachOperation([&](int operation, int) {
        for (const int number : {err::DiskFull, err::DeviceIoError}) {
            SCOPED_TRACE("error " + std::to_string(number));
            EXPECT_EQ(importUnder({operation, false, number, 0}), number) << last;
            EXPECT_EQ(dir.read(kMessageFileName), file().before) << last;
        }
    });
}

// The drive went away: putting back fails too. A record of the file may then hold its day's
// new text (or, torn, a part of it; or be deleted where the import deletes its day), but an
// appended record reads whole or deleted.
TEST_P(ImportFaultTest, WhenPuttingBackFailsTooNoAppendedMessageIsCutShort) {
    const std::vector<std::string> before = recordsOf(file().before);
    const std::vector<std::string> after = recordsOf(file().after);
    forEachOperation([&](int operation, int) {
        EXPECT_EQ(importUnder({operation, true, err::DiskFull, 0, 400}), err::DiskFull) << last;
        const std::vector<std::string> found = recordsAtNextStart(dir.path());
        ASSERT_GE(found.size(), before.size());
        ASSERT_LE(found.size(), after.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i + 1) + " after " + last);
            const auto deleted = [](const std::string& record) {
                return static_cast<unsigned char>(record[0]) == kDeletedMark;
            };
            if (i < before.size() && !(deleted(after[i]) && deleted(found[i]))) {
                EXPECT_EQ(found[i].substr(0, kKeyLength), before[i].substr(0, kKeyLength));
            } else if (i >= before.size()) {
                EXPECT_TRUE(found[i] == after[i] || deleted(found[i]));
            }
        }
    });
}

// In one batch the file is as it was or holds the whole import; in batches, each record is
// as it was or as the import leaves it, whole.
TEST_P(ImportFaultTest, DownAfterAnyOperationTheFileHoldsWholeBatches) {
    const std::vector<std::string> before = recordsOf(file().before);
    const std::vector<std::string> after = recordsOf(file().after);
    forEachOperation([&](int operation, int total) {
        if (operation == total) return;  // nothing left to stop before
        EXPECT_EQ(importUnder({0, false, 0, operation}), -1);
        const std::vector<std::string> found = recordsAtNextStart(dir.path());
        if (daysPerBatch() >= kImportDaysPerBatch) {
            EXPECT_TRUE(found == before || found == after) << "stopped after " << last;
            return;
        }
        ASSERT_GE(found.size(), before.size()) << "stopped after " << last;
        ASSERT_LE(found.size(), after.size()) << "stopped after " << last;
        for (std::size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i + 1) + " after " + last);
            EXPECT_TRUE(found[i] == after[i] || (i < before.size() && found[i] == before[i]));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFaultTest,
    testing::Combine(testing::Values(
        ImportFile{"appendedToTheirMessages", kBefore, false,
                   recordBytes("March 1, 2027", "one\r\nnew one") + deletedRecordBytes() +
                       recordBytes("March 3, 2027", "three\r\nnew three") + kAppended},
        ImportFile{"replacingTheirMessages", kBefore, true,
                   recordBytes("March 1, 2027", "new one") + deletedRecordBytes() +
                       recordBytes("March 3, 2027", "new three") + kAppended},
        // The new records go after the partly present one, the gap filled with blanks.
        ImportFile{"afterAPartlyPresentRecord", kBefore + kPartlyPresent, true,
                   recordBytes("March 1, 2027", "new one") + deletedRecordBytes() +
                       recordBytes("March 3, 2027", "new three") + kPartlyPresent + std::string(120, ' ') +
                       kAppended},
        // Changed events in the place of the lines an earlier import wrote; a day left empty goes.
        ImportFile{"changedSinceAnEarlierImport", kEarlierBefore, false,
                   recordBytes("March 1, 2027", "one\r\nnew one") + deletedRecordBytes() +
                       recordBytes("March 3, 2027", "three\r\nnew three") + deletedRecordBytes() + kAppended,
                   kEarlier}),
                     testing::Values(kImportDaysPerBatch, std::size_t{1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == 1 ? "_aBatchADay" : "_inOneBatch");
    });

}  // namespace
}  // namespace bm::test
