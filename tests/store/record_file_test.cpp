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
    PosixFileSystem fs{dir.path()};
};

TEST_F(RecordFileTest, OpenCreatesAMissingFileEmpty) {
    auto file = fs.open("CAL.MSG");
    EXPECT_EQ(file->length(), 0u);
    EXPECT_TRUE(dir.exists("CAL.MSG"));
}

TEST_F(RecordFileTest, PartlyPresentLastRecordReadsBlankFilledAndStaysUnwritten) {
    const std::string tail = recordBytes("May 2, 1995", "second").substr(0, 300);
    dir.write("CAL.MSG", recordBytes("May 1, 1995", "first") + tail);
    auto file = fs.open("CAL.MSG");
    const MessageRecord second = file->readRecord(2);
    EXPECT_EQ(std::string(second.bytes.data(), kRecordLength), tail + std::string(120, ' '));
    EXPECT_EQ(dir.read("CAL.MSG").size(), 720u);
}

TEST_F(RecordFileTest, WritingPastAPartlyPresentRecordFillsItsGapWithBlanks) {
    const std::string tail = recordBytes("May 2, 1995", "second").substr(0, 300);
    dir.write("CAL.MSG", recordBytes("May 1, 1995", "first") + tail);
    auto file = fs.open("CAL.MSG");
    file->writeRecord(3, MessageRecord::make("May 3, 1995", "third"));
    EXPECT_EQ(dir.read("CAL.MSG"), recordBytes("May 1, 1995", "first") + tail + std::string(120, ' ') +
                                       recordBytes("May 3, 1995", "third"));
}

TEST_F(RecordFileTest, BlockReadsMatchTheFileAcrossBlockBoundaries) {
    const std::string bytes = test::sampleFile(400, 7);
    dir.write("CAL.MSG", bytes);
    auto file = fs.open("CAL.MSG");
    std::vector<MessageRecord> records;
    file->readRecords(150, 200, records);
    ASSERT_EQ(records.size(), 200u);
    EXPECT_EQ(std::string(records.front().bytes.data(), 200 * kRecordLength), bytes.substr(149 * 420, 200 * 420));
}

TEST_F(RecordFileTest, SecondLockOnTheSameFileIsFileAlreadyOpen) {
    auto first = fs.open("CAL.MSG");
    first->lock();
    auto second = fs.open("CAL.MSG");
    EXPECT_EQ(runErrorOf([&] { second->lock(); }), err::FileAlreadyOpen);
    first->close();
    EXPECT_EQ(runErrorOf([&] { second->lock(); }), 0);
}

TEST_F(RecordFileTest, CreateSetsTheGivenPermissionBitsWhateverTheUmask) {
    const mode_t before = ::umask(077);
    fs.create("CAL.NEW", 0654);
    ::umask(before);
    EXPECT_EQ(fs.permissions("CAL.NEW"), 0654u);
}

TEST_F(RecordFileTest, ClosedFileIsBadFileNumber) {
    auto file = fs.open("CAL.MSG");
    file->close();
    EXPECT_EQ(runErrorOf([&] { file->length(); }), err::BadFileNameOrNumber);
}

TEST_F(RecordFileTest, SystemFailuresArriveAsTheirNumbers) {
    dir.write("plain", "x");
    PosixFileSystem inMissing{dir.file("missing")};
    PosixFileSystem underFile{dir.file("plain")};
    EXPECT_EQ(runErrorOf([&] { inMissing.open("CAL.MSG"); }), err::FileNotFound);
    EXPECT_EQ(runErrorOf([&] { underFile.open("CAL.MSG"); }), err::PathNotFound);
    EXPECT_EQ(runErrorOf([&] { fs.rename("nothing", "CAL.OLD"); }), err::FileNotFound);
    EXPECT_EQ(runErrorOf([&] { fs.remove("nothing"); }), err::FileNotFound);
    EXPECT_EQ(runErrorOf([&] { fs.open(std::string(300, 'n')); }), err::BadFileName);
}

TEST(SystemErrorTest, ErrnoValuesMapToTheTable) {
    const std::pair<int, int> cases[] = {
        {ENOSPC, 61}, {EDQUOT, 61}, {ENOENT, 53}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70},
        {ENOTDIR, 76}, {EMFILE, 67}, {ENFILE, 67}, {EIO, 57},   {ENAMETOOLONG, 64}, {EEXIST, 58},
        {EXDEV, 74}, {ENXIO, 68},  {ENODEV, 68}, {ETIMEDOUT, 71}, {EWOULDBLOCK, 55}, {EISDIR, 75},
        {EBADF, 52}, {ENOMEM, 7},  {EPROTO, 57},
    };
    for (const auto& [systemError, number] : cases) EXPECT_EQ(runErrorNumber(systemError), number) << systemError;
}

TEST_F(RecordFileTest, CurrentDriveIsTheMountPointAboveTheDirectory) {
    const std::string drive = fs.currentDrive();
    char* real = ::realpath(dir.path().c_str(), nullptr);
    const std::string resolved(real);
    std::free(real);
    ASSERT_EQ(resolved.rfind(drive, 0), 0u) << drive << " is not above " << resolved;
    struct stat here {}, top {}, above {};
    ASSERT_EQ(::stat(resolved.c_str(), &here), 0);
    ASSERT_EQ(::stat(drive.c_str(), &top), 0);
    EXPECT_EQ(top.st_dev, here.st_dev);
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
        test::TempDirectory dir;
        gone = dir.path();
    }
    PosixFileSystem fs(gone);
    EXPECT_EQ(fs.currentDrive(), gone);
}

}  // namespace
}  // namespace bm
