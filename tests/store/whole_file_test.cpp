#include "store/whole_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/errors/run_error.h"
#include "support/open_descriptors.h"
#include "support/temp_directory.h"

namespace bm {
namespace {

int runErrorReading(const std::string& path) {
    try {
        readWholeFile(path);
    } catch (const RunError& error) {
        return error.number();
    }
    return 0;
}

TEST(WholeFileTest, ReadsAFileOfManyBlocksWhole) {
    const test::TempDirectory dir;
    std::string bytes;
    for (int line = 0; bytes.size() < 200000; ++line) bytes += "line " + std::to_string(line) + "\n";
    dir.write("big.ics", bytes);
    EXPECT_EQ(readWholeFile(dir.file("big.ics")), bytes);
}

// A folder opens but cannot be read: the failure after the open gives the descriptor back.
TEST(WholeFileTest, AFailedReadLeavesNoDescriptorOpen) {
    const test::TempDirectory dir;
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    dir.write("small.ics", "x");
    const std::size_t before = test::openDescriptorCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
        ASSERT_EQ(runErrorReading(dir.file("folder")), err::PathFileAccessError);
        ASSERT_EQ(runErrorReading(dir.file("missing.ics")), err::FileNotFound);
        ASSERT_EQ(readWholeFile(dir.file("small.ics")), "x");
    }
    EXPECT_EQ(test::openDescriptorCount(), before);
}

// Only a plain file is read: a link is not followed, even to a plain file, and a FIFO with no
// writer or an endless device is refused at once rather than waited on or read for ever.
TEST(WholeFileTest, AnythingButAPlainFileIsRefusedAtOnce) {
    const test::TempDirectory dir;
    dir.write("plain.txt", "x");
    ASSERT_EQ(::symlink(dir.file("plain.txt").c_str(), dir.file("link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
    for (const char* name : {"link.txt", "zero.txt", "fifo.txt"}) {
        EXPECT_EQ(runErrorReading(dir.file(name)), err::PathFileAccessError) << name;
    }
    EXPECT_EQ(readWholeFile(dir.file("plain.txt")), "x");
}

}  // namespace
}  // namespace bm
