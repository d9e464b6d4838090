// Every way an open of the message file or of a new copy can fail after a descriptor was
// taken gives that descriptor back: repeated a hundred times, none is left open.

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

#include "open_store.h"
#include "platform/errors/run_error.h"
#include "store/file_system.h"
#include "support/open_descriptors.h"
#include "support/temp_directory.h"

namespace bm {
namespace {

using test::runErrorOf;

constexpr int kTries = 100;

struct FailingOpen {
    const char* what;
    int error;                   // the RunError that shows the failing step was reached
    bool oneDescriptorLeft;      // the process may open one more descriptor, no second
    std::function<void(FileSystem&)> open;
};

void PrintTo(const FailingOpen& c, std::ostream* os) { *os << c.what; }

class DescriptorLeakTest : public testing::TestWithParam<FailingOpen> {};

TEST_P(DescriptorLeakTest, AFailingOpenLeavesNoDescriptorOpen) {
    const FailingOpen& failing = GetParam();
    test::TempDirectory dir;
    dir.write(kMessageFileName, "");
    ASSERT_EQ(::mkdir(dir.file("FOLDER").c_str(), 0755), 0);
    PosixFileSystem fs(dir.path());
    ASSERT_TRUE(fs.statusOf(kMessageFileName));  // the directory's own descriptor, held throughout

    const std::size_t before = test::openDescriptorCount();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::optional<test::OneDescriptorLeft> limit;
        if (failing.oneDescriptorLeft) limit.emplace();
        const int error = runErrorOf([&] { failing.open(fs); });
        limit.reset();
        ASSERT_EQ(error, failing.error) << "attempt " << attempt;
    }
    EXPECT_EQ(test::openDescriptorCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Opens, DescriptorLeakTest,
    testing::Values(
        // The file opened, its directory's copy refused.
        FailingOpen{"FileOpenedNoDescriptorForTheDirectory", err::TooManyFiles, true,
                    [](FileSystem& fs) { fs.open(kMessageFileName, OpenMode::ReadWrite); }},
        // The directory's copy taken, the new file refused.
        FailingOpen{"CopyOverAnExistingName", err::FileAlreadyExists, false,
                    [](FileSystem& fs) { fs.createExclusive(kMessageFileName); }},
        FailingOpen{"DirectoryCopiedNoDescriptorForTheNewFile", err::TooManyFiles, true,
                    [](FileSystem& fs) { fs.createExclusive("NEW.MSG"); }},
        // Refused before anything is opened.
        FailingOpen{"OpenOfAFolder", err::PathFileAccessError, false,
                    [](FileSystem& fs) { fs.open("FOLDER", OpenMode::ReadWrite); }},
        FailingOpen{"OpenOfAMissingFileToRead", err::FileNotFound, false,
                    [](FileSystem& fs) { fs.open("MISSING.MSG", OpenMode::ReadOnly); }}),
    [](const testing::TestParamInfo<FailingOpen>& info) { return std::string(info.param.what); });

// A record file closed by hand gives its descriptor up once: the number, reused by the next
// open, stays open when the closed file goes (with its copy of the directory's descriptor).
TEST(RecordFileOwnershipTest, AClosedFileDoesNotCloseItsDescriptorAgainWhenItGoes) {
    test::TempDirectory dir;
    PosixFileSystem fs(dir.path());
    auto file = fs.open(kMessageFileName, OpenMode::CreateIfMissing);
    file->close();
    auto other = fs.open(kMessageFileName, OpenMode::ReadWrite);
    const std::size_t open = test::openDescriptorCount();
    file.reset();
    EXPECT_EQ(test::openDescriptorCount(), open - 1);
    other->writeRecord(1, MessageRecord::make("May 1, 1995", "still open"));
    EXPECT_EQ(other->length(), kRecordLength);
}

}  // namespace
}  // namespace bm
