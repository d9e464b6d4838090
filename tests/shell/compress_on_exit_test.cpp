/*
 * Runs the compression of CAL.MSG at exit against a real temporary directory and a headless
 * screen, and checks the file, the result, the row of the status and the tones. Each test opens
 * the store first and only then removes, replaces or breaks something, as if it happened while the
 * calendar ran. Where a box is expected, the checkpoint that inspects it and the key that closes
 * it are queued before the call, because the box waits for input inside compressMessageFile.
 */
#include "shell/compress_on_exit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calendar_rig.h"
#include "platform/errors/run_error.h"
#include "store/message_store.h"

namespace bm {
namespace {

using test::CalendarRig;
using test::cellAt;
using test::cellsAt;
using test::cellsOf;

// Thirty characters, shown from column 25 to 54 of row 20; the checks below depend on that place
// and length.
const std::string kStatus = "Checking/Compressing data file";

// The deleted record stands between two live ones, so dropping it has to bring a later record
// forward and keep the order. The failure tests also compare against these bytes to show that
// nothing was changed.
std::string threeRecordsOneDeleted() {
    return test::messageFile({{"June 1, 1995", "first"}, {"\xFE", ""}, {"June 2, 1995", "second"}});
}

TEST(CompressOnExit, DropsDeletedRecordsAndLeavesARowOfEmptyCellsForTheStatus) {
    CalendarRig rig;
    rig.directory.write(kMessageFileName, threeRecordsOneDeleted());
    rig.openStore();
    EXPECT_EQ(compressMessageFile(rig.program), CompressionEnd::Done) << "the screen is to be cleared";
    EXPECT_EQ(rig.directory.read(kMessageFileName),
              test::messageFile({{"June 1, 1995", "first"}, {"June 2, 1995", "second"}}));
    EXPECT_FALSE(rig.directory.exists(kOldMessageFileName));
    // The status text is gone by the time the call returns, but its colours stay: character 0, not
    // a blank (32), in blinking 14 on 1 across all 80 columns.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(cellAt(rig.console.page(0), 20, c), (Cell{0, 14, 1, true})) << c;
    EXPECT_TRUE(rig.backend.tones().empty());
}

TEST(CompressOnExit, EndsAtOnceWithoutTheStatusWhenTheFileIsGone) {
    CalendarRig rig;
    rig.openStore();
    // Removed only after openStore, so the store has been opened but the compression finds no
    // file. The last check makes sure that it does not create a new one.
    std::filesystem::remove(rig.directory.file(kMessageFileName));
    EXPECT_EQ(compressMessageFile(rig.program), CompressionEnd::NoFile) << "the program ends as it stands";
    EXPECT_EQ(test::rowText(rig.console.page(0), 20), std::string(80, ' '));
    EXPECT_FALSE(rig.directory.exists(kMessageFileName));
}

struct FailureCase {
    int errorNumber;
    std::string boxText;  // followed by the drive; "" when no box shows
    // True when the box stands over a backdrop taken after the status was drawn. It has no effect
    // where boxText is empty, as no box is drawn then.
    bool backdropTaken;
};

class CompressionFailures : public ::testing::TestWithParam<FailureCase> {};

// The backdrop taken before the step shows a marker on row 20, which the status later covers:
// a box over a fresh backdrop shows the status behind it, one over the old backdrop the marker.
TEST_P(CompressionFailures, AreToldByNumberAndKeepEveryMessage) {
    const FailureCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, threeRecordsOneDeleted());
    rig.openStore();
    rig.console.setColor(7, 0);
    // The marker starts in the column where the status will start, so reading the same cells
    // behind the box tells which backdrop was restored.
    rig.console.locate(20, 25);
    rig.console.print("old backdrop");
    rig.toolkit.takeBackdrop();

    const std::string drive = rig.fs.currentDrive();
    bool boxSeen = false;
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.shown();
        SCOPED_TRACE(test::pageText(page));
        const std::string message = c.boxText + drive;
        const auto at = test::findText(page, message);
        // A failed ASSERT leaves only this lambda, not the test; boxSeen then stays false and the
        // check after the call fails as well.
        ASSERT_TRUE(at.has_value()) << message;
        EXPECT_EQ(cellsAt(page, at->row, at->column, static_cast<int>(message.size())), cellsOf(message, 0, 7));
        EXPECT_TRUE(test::findText(page, "Error!").has_value());
        if (c.backdropTaken) {
            EXPECT_EQ(cellsAt(page, 20, 25, 30), cellsOf(kStatus, 14, 1, true));
        } else {
            EXPECT_EQ(test::textAt(page, 20, 25, 12), "old backdrop");
        }
        // The tone has already sounded while the box waits; the same count after the call shows
        // that closing the box adds no second one.
        EXPECT_EQ(rig.backend.tones().size(), 1u);
        boxSeen = true;
    });
    rig.backend.pushKey('\r');

    // With failAt at 1 the look for the file would fail instead, and the compression itself would
    // not be reached.
    rig.fs.arm({.failAt = 2, .errorNumber = c.errorNumber});  // the first file operation after the look for CAL.MSG
    // A silent error ends in Done, just as success does, so the result alone cannot tell them
    // apart; the unchanged file below shows that nothing was compressed.
    if (c.boxText.empty()) {
        EXPECT_EQ(compressMessageFile(rig.program), CompressionEnd::Done) << "the error passes in silence";
        EXPECT_FALSE(boxSeen);
        EXPECT_TRUE(rig.backend.tones().empty());
    } else {
        EXPECT_EQ(compressMessageFile(rig.program), CompressionEnd::Failed) << "the program ends under the box";
        EXPECT_TRUE(boxSeen);
        ASSERT_EQ(rig.backend.tones().size(), 1u);
        EXPECT_EQ(rig.backend.tones()[0].hertz, 100);
        EXPECT_EQ(rig.backend.tones()[0].ticks, 1);
    }
    EXPECT_EQ(rig.directory.read(kMessageFileName), threeRecordsOneDeleted()) << "a message was lost";
    // CAL.MSG must be the only name left: neither CAL.OLD nor a half-written file may remain after
    // a failure.
    EXPECT_EQ(rig.directory.names(), std::vector<std::string>{kMessageFileName}) << "files left beside it";
}

// Four errors of the drive or its name share one text, a full disk has its own, and a refused or
// missing file is passed over without box or tone.
INSTANTIATE_TEST_SUITE_P(CompressOnExit, CompressionFailures,
                         ::testing::Values(FailureCase{err::DeviceIoError, "Error accessing Drive ", true},
                                           FailureCase{err::BadFileName, "Error accessing Drive ", true},
                                           FailureCase{err::DeviceUnavailable, "Error accessing Drive ", true},
                                           FailureCase{err::DiskNotReady, "Error accessing Drive ", true},
                                           FailureCase{err::DiskFull, "Not enough space on Drive ", false},
                                           FailureCase{err::PermissionDenied, "", false},
                                           FailureCase{err::FileNotFound, "", false}));

}  // namespace
}  // namespace bm

namespace bm {
namespace {

struct LeftAloneCase {
    const char* name;
    // Called after openStore and before the compression; a plain function pointer is enough
    // because the directory is passed in.
    void (*change)(const test::TempDirectory&);  // what happens to the files while the calendar runs
    std::vector<std::string> boxLines;           // the box's text, line by line
};

// Writes under another name and renames it over CAL.MSG, so that a different file takes the name;
// writing in place would only change the contents of the file the store opened. The rename also
// leaves no extra name in the directory.
void replaceTheFile(const test::TempDirectory& directory) {
    directory.write("restored", test::messageFile({{"July 1, 1995", "restored"}}));
    std::filesystem::rename(directory.file("restored"), directory.file(kMessageFileName));
}

// The July 4 record is in CAL.OLD alone, so overwriting or deleting that backup would lose a
// message.
void leaveABackupWithMoreMessages(const test::TempDirectory& directory) {
    directory.write(kOldMessageFileName, test::messageFile({{"July 4, 1995", "only in the backup"}}));
}

class FilesLeftAlone : public ::testing::TestWithParam<LeftAloneCase> {};

// The user is told at exit, in a box over the calendar, why the file was not compressed,
// and the program then ends normally with both files as they were.
TEST_P(FilesLeftAlone, AreToldInABoxAtExit) {
    const LeftAloneCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, threeRecordsOneDeleted());
    rig.openStore();
    c.change(rig.directory);
    // Taken after the change, so the comparison at the end is with the replaced file or the added
    // backup, not with the files first written.
    const std::vector<std::string> before = rig.directory.names();
    const std::string fileBefore = rig.directory.read(kMessageFileName);
    bool boxSeen = false;
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.shown();
        SCOPED_TRACE(test::pageText(page));
        // Each line is looked up by itself, since the box breaks its text over rows and findText
        // gives a place within one row.
        for (const std::string& line : c.boxLines) {
            const auto at = test::findText(page, line);
            ASSERT_TRUE(at.has_value()) << line;
            EXPECT_EQ(cellsAt(page, at->row, at->column, static_cast<int>(line.size())), cellsOf(line, 0, 7));
        }
        boxSeen = true;
    });
    rig.backend.pushKey('\r');
    EXPECT_NO_THROW(compressMessageFile(rig.program));
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(rig.backend.scriptEmpty()) << "the program ended before the box was closed";
    // Being left alone is not an error: unlike the failure boxes, this one sounds no tone.
    EXPECT_TRUE(rig.backend.tones().empty());
    EXPECT_EQ(rig.directory.names(), before);
    EXPECT_EQ(rig.directory.read(kMessageFileName), fileBefore);
}

INSTANTIATE_TEST_SUITE_P(
    CompressOnExit, FilesLeftAlone,
    ::testing::Values(LeftAloneCase{"replaced", replaceTheFile, {"CAL.MSG was replaced while Brindlemark ran;", "it was left as it is."}},
                      LeftAloneCase{"backupKept", leaveABackupWithMoreMessages,
                                    {"CAL.OLD holds messages that CAL.MSG lacks;", "CAL.MSG was not compressed"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
