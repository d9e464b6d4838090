/*
 * Checks the file layer below the message store against real files in a temporary directory:
 * opening, locking, record reads and writes, exclusive creation, permissions and the mount point
 * lookup. Each fixture test sets files up through the directory helper, acts through the file
 * system object or a file it opened, then mostly compares raw bytes, permissions or the run error
 * number. Failures are expected as numbered run errors, which runErrorOf turns into plain
 * integers, 0 meaning that none was raised.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "platform/errors/run_error.h"
#include "store/file_system.h"
#include "store/system_error.h"
#include "support/temp_directory.h"

namespace bm {
namespace {

using test::recordBytes;

using test::runErrorOf;

class RecordFileTest : public testing::Test {
protected:
    test::TempDirectory dir;
    // Built from the path of dir, so dir has to stay declared above it: members are initialised in
    // declaration order.
    PosixFileSystem fs{dir.path()};
};

TEST_F(RecordFileTest, OpenCreatesAMissingFileEmpty) {
    auto file = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    EXPECT_EQ(file->length(), 0u);
    EXPECT_TRUE(dir.exists("CAL.MSG"));
}

// Record numbers start at 1. The file holds one whole record of 420 bytes and 300 bytes of a
// second, 720 in all. Reading record 2 supplies the absent 120 bytes as blanks in memory only, so
// the size on disk must still be 720 afterwards.
TEST_F(RecordFileTest, PartlyPresentLastRecordReadsBlankFilledAndStaysUnwritten) {
    const std::string tail = recordBytes("May 2, 1995", "second").substr(0, 300);
    dir.write("CAL.MSG", recordBytes("May 1, 1995", "first") + tail);
    auto file = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    const MessageRecord second = file->readRecord(2);
    EXPECT_EQ(std::string(second.bytes.data(), kRecordLength), tail + std::string(120, ' '));
    EXPECT_EQ(dir.read("CAL.MSG").size(), 720u);
}

TEST_F(RecordFileTest, WritingPastAPartlyPresentRecordFillsItsGapWithBlanks) {
    const std::string tail = recordBytes("May 2, 1995", "second").substr(0, 300);
    dir.write("CAL.MSG", recordBytes("May 1, 1995", "first") + tail);
    auto file = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    // Record 3 starts at byte 840 but the file ends at 720. A plain seek and write would leave
    // bytes 720 to 839 as zeros on a POSIX system, so the writer has to put 120 blanks there
    // itself.
    file->writeRecord(3, MessageRecord::make("May 3, 1995", "third"));
    EXPECT_EQ(dir.read("CAL.MSG"), recordBytes("May 1, 1995", "first") + tail + std::string(120, ' ') +
                                       recordBytes("May 3, 1995", "third"));
}

TEST_F(RecordFileTest, BlockReadsMatchTheFileAcrossBlockBoundaries) {
    const std::string bytes = test::sampleFile(400, 7);
    dir.write("CAL.MSG", bytes);
    auto file = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    std::vector<MessageRecord> records;
    file->readRecords(150, 200, records);
    ASSERT_EQ(records.size(), 200u);
    // Reads the vector's storage as one run of bytes, which needs MessageRecord to be exactly
    // kRecordLength bytes with no padding. Record 150 begins at 149 * 420 = 62580.
    EXPECT_EQ(std::string(records.front().bytes.data(), 200 * kRecordLength), bytes.substr(149 * 420, 200 * 420));
}

// Both handles belong to one process, so the lock has to be held by the opened file; a POSIX lock
// owned by the process would let the second succeed. Closing the first handle releases it.
TEST_F(RecordFileTest, SecondLockOnTheSameFileIsFileAlreadyOpen) {
    auto first = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    first->lock();
    auto second = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    EXPECT_EQ(runErrorOf([&] { second->lock(); }), err::FileAlreadyOpen);
    first->close();
    EXPECT_EQ(runErrorOf([&] { second->lock(); }), 0);
}

TEST_F(RecordFileTest, TakenPermissionsAreExactWhateverTheUmaskAndNeverSetuidSetgidOrSticky) {
    const std::pair<unsigned, unsigned> cases[] = {{0654, 0654}, {04755, 0755}, {02770, 0770}, {01777, 0777}, {07600, 0600}};
    for (const auto& [old, expected] : cases) {
        // The name carries the mode in decimal, so 0654 gives "copy428" and no two cases collide,
        // as exclusive creation requires.
        const std::string name = "copy" + std::to_string(old);
        const mode_t before = ::umask(077);
        auto file = fs.createExclusive(name);
        ::umask(before);
        FileStatus from = file->status();
        // Only the permissions are replaced; the other fields stay the file's own. The expected
        // value is the low nine bits: 04755 loses its setuid bit and becomes 0755.
        from.permissions = old;
        file->takeOwnerAndPermissions(from);
        EXPECT_EQ(fs.statusOf(name)->permissions, expected) << std::oct << old;
    }
}

// Nothing under the name is ever opened or emptied: a file, a link to a file, a dangling
// link (which would create its target elsewhere).
TEST_F(RecordFileTest, ExclusiveCreationRefusesAnyExistingName) {
    dir.write("target", "keep");
    dir.write("taken", "mine");
    ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("dangling").c_str()), 0);
    for (const char* name : {"taken", "link", "dangling"}) {
        EXPECT_EQ(runErrorOf([&] { fs.createExclusive(name); }), err::FileAlreadyExists) << name;
    }
    EXPECT_EQ(dir.read("target"), "keep");
    EXPECT_EQ(dir.read("taken"), "mine");
    EXPECT_FALSE(dir.exists("elsewhere"));
    auto fresh = fs.createExclusive("fresh");
    EXPECT_EQ(fs.statusOf("fresh")->permissions, 0600u) << "readable by others before its bits are set";
}

// Only a regular file is opened; a link, a FIFO or a directory under the name is a file
// access error and nothing is created anywhere.
TEST_F(RecordFileTest, OpenRefusesAnythingButARegularFile) {
    dir.write("target", "keep");
    ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("dangling").c_str()), 0);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so an open
    // that blocks would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    for (const char* name : {"link", "dangling", "fifo", "folder"}) {
        for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::CreateIfMissing, OpenMode::ReadOnly}) {
            EXPECT_EQ(runErrorOf([&] { fs.open(name, mode); }), err::PathFileAccessError) << name;
        }
    }
    EXPECT_FALSE(dir.exists("elsewhere"));
    // Only CreateIfMissing may make a file; the other two modes report the absence and leave the
    // name unused.
    EXPECT_EQ(runErrorOf([&] { fs.open("missing", OpenMode::ReadOnly); }), err::FileNotFound);
    EXPECT_EQ(runErrorOf([&] { fs.open("missing", OpenMode::ReadWrite); }), err::FileNotFound);
    EXPECT_FALSE(dir.exists("missing"));
}

TEST_F(RecordFileTest, ClosedFileIsBadFileNumber) {
    auto file = fs.open("CAL.MSG", OpenMode::CreateIfMissing);
    file->close();
    EXPECT_EQ(runErrorOf([&] { file->length(); }), err::BadFileNameOrNumber);
}

TEST_F(RecordFileTest, SystemFailuresArriveAsTheirNumbers) {
    dir.write("plain", "x");
    // CreateIfMissing makes the file but not its directory, so a missing directory is reported as
    // a missing file. A regular file standing where the directory should be gives a different
    // number, path not found.
    PosixFileSystem inMissing{dir.file("missing")};
    PosixFileSystem underFile{dir.file("plain")};
    EXPECT_EQ(runErrorOf([&] { inMissing.open("CAL.MSG", OpenMode::CreateIfMissing); }), err::FileNotFound);
    EXPECT_EQ(runErrorOf([&] { underFile.open("CAL.MSG", OpenMode::CreateIfMissing); }), err::PathNotFound);
    EXPECT_EQ(runErrorOf([&] { fs.rename("nothing", "CAL.OLD"); }), err::FileNotFound);
    EXPECT_EQ(runErrorOf([&] { fs.remove("nothing"); }), err::FileNotFound);
    // 300 characters exceed the 255-byte limit that common file systems put on one name.
    EXPECT_EQ(runErrorOf([&] { fs.open(std::string(300, 'n'), OpenMode::CreateIfMissing); }), err::BadFileName);
}

TEST(SystemErrorTest, ErrnoValuesMapToTheTable) {
    const std::pair<int, int> cases[] = {
        {ENOSPC, 61}, {EDQUOT, 61}, {ENOENT, 53}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70},
        {ENOTDIR, 76}, {EMFILE, 67}, {ENFILE, 67}, {EIO, 57},   {ENAMETOOLONG, 64}, {EEXIST, 58},
        {EXDEV, 74}, {ENXIO, 68},  {ENODEV, 68}, {ETIMEDOUT, 71}, {EWOULDBLOCK, 55}, {EISDIR, 75},
        {EBADF, 52}, {ENOMEM, 7},  {EPROTO, 57},
    };
    // Several system errors share a number, such as EACCES, EPERM and EROFS at 70, so the errno
    // value is printed to tell which pair failed.
    for (const auto& [systemError, number] : cases) EXPECT_EQ(runErrorNumber(systemError), number) << systemError;
}

TEST_F(RecordFileTest, CurrentDriveIsTheMountPointAboveTheDirectory) {
    const std::string drive = fs.currentDrive();
    // The temporary path may pass through symbolic links, so it is resolved before the prefix
    // comparison. realpath allocates the result, which is copied and then freed.
    char* real = ::realpath(dir.path().c_str(), nullptr);
    const std::string resolved(real);
    std::free(real);
    ASSERT_EQ(resolved.rfind(drive, 0), 0u) << drive << " is not above " << resolved;
    struct stat here {}, top {}, above {};
    ASSERT_EQ(::stat(resolved.c_str(), &here), 0);
    ASSERT_EQ(::stat(drive.c_str(), &top), 0);
    EXPECT_EQ(top.st_dev, here.st_dev);
    // A mount point shares its device with the directory below it and differs from its parent. The
    // root is left out because its parent is itself.
    if (drive != "/") {
        ASSERT_EQ(::stat((drive + "/..").c_str(), &above), 0);
        EXPECT_NE(above.st_dev, top.st_dev);
    }
}

// The drive is asked for while a failure is reported: a directory that is gone must not
// raise a second error inside the first one's handler.
TEST(CurrentDriveTest, NamesAVanishedDirectoryAsGiven) {
    std::string gone;
    {
        // The inner block ends the directory's life before the file system is built, leaving only
        // its path in gone.
        test::TempDirectory dir;
        gone = dir.path();
    }
    PosixFileSystem fs(gone);
    EXPECT_EQ(fs.currentDrive(), gone);
}

}  // namespace
}  // namespace bm
