// Files and links that are not this run's own, beside the message file or in its place:
// they are never written through, emptied, removed or replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"

namespace bm {
namespace {

using test::recordBytes;
using test::runErrorOf;

class ForeignFilesTest : public test::OpenStoreTest {
protected:
    // The message file written, opened, one day saved and the file compressed at exit.
    Compaction runOnce(const std::string& bytes) {
        dir.write(kMessageFileName, bytes);
        MessageStore run;
        openMessageFile(run, fs);
        run.currentDateKey = "May 5, 2000";
        saveMessage(run, "saved");
        return compactMessageFile(run, fs);
    }
    const std::string bytes = test::sampleFile(8, 3);
    const std::string compressed = test::liveRecordsOf(bytes) + recordBytes("May 5, 2000", "saved");
};

// Names another version or the user may have beside the file, plain files and links to a
// file of the user's elsewhere: a run neither empties nor removes nor writes through them.
TEST_F(ForeignFilesTest, NamesBesideTheFileAreLeftAsTheyAre) {
    dir.write("victim", "precious");
    ASSERT_EQ(::chmod(dir.file("victim").c_str(), 0600), 0);
    const std::vector<std::string> links = {"CAL.NEW", ".CAL.MSG.new", "CAL.TMP"};
    for (const std::string& name : links) ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file(name).c_str()), 0);
    dir.write("CAL.BAK", "the user's own");
    EXPECT_EQ(runOnce(bytes), Compaction::Done);
    EXPECT_EQ(fileBytes(), compressed);
    EXPECT_EQ(dir.read("victim"), "precious");
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("victim").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "the victim was made accessible";
    EXPECT_EQ(dir.read("CAL.BAK"), "the user's own");
    for (const std::string& name : links) EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
}

// A dangling link as the backup: start-up never creates its target, and the exit leaves
// the link alone (it is no backup of this program's).
TEST_F(ForeignFilesTest, ADanglingBackupLinkCreatesNothing) {
    const std::string outside = dir.file("outside");
    ASSERT_EQ(::symlink(outside.c_str(), dir.file(kOldMessageFileName).c_str()), 0);
    dir.write(kMessageFileName, bytes);
    openMessageFile(store, fs);
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::Done);
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(kOldMessageFileName)));
    EXPECT_EQ(fileBytes(), test::liveRecordsOf(bytes));
}

// The same with the message file missing: the link is not put in the file's place.
TEST_F(ForeignFilesTest, ABackupLinkIsNeverPutInPlaceOfAMissingFile) {
    dir.write("elsewhere", bytes);
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file(kOldMessageFileName).c_str()), 0);
    openMessageFile(store, fs);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file(kMessageFileName)));
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(dir.read("elsewhere"), bytes);
}

// A message file that is no regular file is refused before anything is created or removed.
TEST_F(ForeignFilesTest, AMessageFileThatIsNoRegularFileIsRefused) {
    const std::function<void()> layouts[] = {
        [&] { ASSERT_EQ(::mkfifo(dir.file(kMessageFileName).c_str(), 0600), 0); },
        [&] { ASSERT_EQ(::mkdir(dir.file(kMessageFileName).c_str(), 0700), 0); },
        [&] { ASSERT_EQ(::symlink("/dev/null", dir.file(kMessageFileName).c_str()), 0); },
    };
    for (const auto& layOut : layouts) {
        std::filesystem::remove_all(dir.file(kMessageFileName));
        layOut();
        dir.write(kOldMessageFileName, bytes);
        // The calendar follows a link once first; a link to /dev/null leads to a device.
        const MessageFilePlace place = placeOfMessageFile(dir.file(kMessageFileName));
        PosixFileSystem there{place.directory};
        MessageStore run;
        run.names = place.names;
        const std::vector<std::string> before = dir.names();
        EXPECT_EQ(runErrorOf([&] { openMessageFile(run, there); }), err::PathFileAccessError) << place.names.message;
        EXPECT_EQ(dir.names(), before);
        EXPECT_EQ(dir.read(kOldMessageFileName), bytes);
    }
}

// The new file belongs to the old one's owner and group, which the process (here root)
// may give it; it never becomes a file of whoever ran the program.
TEST_F(ForeignFilesTest, TheCompressedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    dir.write(kMessageFileName, bytes);
    ASSERT_EQ(::chown(dir.file(kMessageFileName).c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(dir.file(kMessageFileName).c_str(), 06640), 0);
    openMessageFile(store, fs);
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::Done);
    struct stat info {};
    ASSERT_EQ(::stat(dir.file(kMessageFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The file replaced under the running program (a backup restored, a sync tool, mv), at
// start or just before the compression puts its copy in place: the replacement stays as
// it is, and the run's stale copy goes nowhere.
TEST_F(ForeignFilesTest, AFileReplacedWhileRunningIsLeftAsItIs) {
    const std::string replacement = recordBytes("June 1, 2001", "restored from a backup");
    const char* moments[] = {"status CAL.OLD", "lock directory"};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        for (const std::string& name : dir.names()) std::filesystem::remove(dir.file(name));
        dir.write(kMessageFileName, bytes);
        test::FaultyFileSystem watched{dir.path()};
        MessageStore run;
        openMessageFile(run, watched);
        run.currentDateKey = "May 5, 2000";
        saveMessage(run, "saved");
        watched.meanwhile(moment, [&] {
            dir.write("restored", replacement);
            std::filesystem::rename(dir.file("restored"), dir.file(kMessageFileName));
        });
        EXPECT_EQ(compactMessageFile(run, watched), Compaction::FileReplaced);
        EXPECT_EQ(fileBytes(), replacement);
        EXPECT_EQ(dir.names(), std::vector<std::string>{kMessageFileName});
    }
}

// Start-up proves a backup redundant and removes it, but a file put under its name while
// the proof ran (a backup restored by the user) is not the file it proved, and stays.
TEST_F(ForeignFilesTest, ABackupReplacedWhileStartUpRunsIsLeft) {
    const std::string restored = recordBytes("June 1, 2001", "restored by the user");
    dir.write(kMessageFileName, test::liveRecordsOf(bytes));
    dir.write(kOldMessageFileName, bytes);
    test::FaultyFileSystem watched{dir.path()};
    watched.meanwhile("read CAL.OLD", [&] {
        dir.write("restored", restored);
        std::filesystem::rename(dir.file("restored"), dir.file(kOldMessageFileName));
    });
    openMessageFile(store, watched);
    EXPECT_EQ(dir.read(kOldMessageFileName), restored);
    EXPECT_EQ(fileBytes(), test::liveRecordsOf(bytes));
}

TEST_F(ForeignFilesTest, ARemovedFileIsNotPutBack) {
    start(bytes);
    std::filesystem::remove(dir.file(kMessageFileName));
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::FileReplaced);
    EXPECT_TRUE(dir.names().empty());
}

// A backup holding a message the file lacks keeps the file uncompressed, run after run,
// and both stay as they are until the user decides; the exit says so.
TEST_F(ForeignFilesTest, ABackupWithMessagesTheFileLacksIsKept) {
    const std::string backup = bytes + recordBytes("July 4, 1999", "only in the backup");
    dir.write(kOldMessageFileName, backup);
    EXPECT_EQ(runOnce(bytes), Compaction::OldFileKept);
    EXPECT_EQ(fileBytes(), bytes + recordBytes("May 5, 2000", "saved"));
    EXPECT_EQ(dir.read(kOldMessageFileName), backup);
}

// Files of the user's under the backup's name that this program cannot have left there:
// text, a file shorter than a record, an empty file, whole records of which one is no
// message record. None is renamed, written or removed, with the message file there or
// not, and start-up says the name was taken.
struct TakenBackupName {
    const char* name;
    std::string bytes;
};

void PrintTo(const TakenBackupName& c, std::ostream* out) { *out << c.name; }

class BackupNameTaken : public test::OpenStoreTest, public testing::WithParamInterface<TakenBackupName> {};

std::string textOf(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "Quarterly report, draft " + std::to_string(text.size()) + "\n";
    return text.substr(0, length);
}

TEST_P(BackupNameTaken, WithTheMessageFileMissingANewOneIsMadeBesideIt) {
    dir.write(kOldMessageFileName, GetParam().bytes);
    const StartUpFindings found = openMessageFile(store, fs);
    EXPECT_TRUE(found.backupNameTaken);
    EXPECT_TRUE(found.messageFileCreated);
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(dir.read(kOldMessageFileName), GetParam().bytes);
    store.currentDateKey = "May 5, 2000";
    saveMessage(store, "saved");
    EXPECT_EQ(dir.read(kOldMessageFileName), GetParam().bytes);
    // The exit compresses the file by a rename and leaves the other file alone.
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::Done);
    EXPECT_EQ(fileBytes(), recordBytes("May 5, 2000", "saved"));
    EXPECT_EQ(dir.read(kOldMessageFileName), GetParam().bytes);
}

TEST_P(BackupNameTaken, BesideTheMessageFileItStays) {
    const std::string messages = test::sampleFile(4, 0);
    dir.write(kMessageFileName, messages);
    dir.write(kOldMessageFileName, GetParam().bytes);
    const StartUpFindings found = openMessageFile(store, fs);
    EXPECT_TRUE(found.backupNameTaken);
    EXPECT_FALSE(found.messageFileCreated);
    EXPECT_EQ(fileBytes(), messages);
    EXPECT_EQ(dir.read(kOldMessageFileName), GetParam().bytes);
}

// A message file with a second name is compressed in place through the backup's name; with
// that name taken it is left uncompressed.
TEST_P(BackupNameTaken, AnInPlaceCompressionLeavesBothAlone) {
    const std::string messages = test::sampleFile(6, 2);
    dir.write(kMessageFileName, messages);
    ASSERT_EQ(::link(dir.file(kMessageFileName).c_str(), dir.file("second name").c_str()), 0);
    dir.write(kOldMessageFileName, GetParam().bytes);
    openMessageFile(store, fs);
    EXPECT_EQ(compactMessageFile(store, fs), Compaction::BackupNameTaken);
    EXPECT_EQ(fileBytes(), messages);
    EXPECT_EQ(dir.read(kOldMessageFileName), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackupNameTaken,
    testing::Values(TakenBackupName{"text680Bytes", textOf(680)}, TakenBackupName{"shorterThanARecord", "todo: milk\n"},
                    TakenBackupName{"empty", ""}, TakenBackupName{"textOfTwoRecordsLength", textOf(840)},
                    TakenBackupName{"aRecordWithoutADateKey",
                                    test::sampleFile(3, 0) + recordBytes("Not a date", "foreign")},
                    TakenBackupName{"aRecordWithAnImpossibleDay", recordBytes("February 30, 2001", "no such day")},
                    TakenBackupName{"recordsAndABitMore", test::sampleFile(2, 0) + "x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
