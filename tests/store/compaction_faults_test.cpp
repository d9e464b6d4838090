// Every operation of the compression failing in turn, or the program stopped dead after
// it: the messages are all there at the next start and the next exit compresses.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <numeric>

#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"
#include "survival.h"

namespace bm {
namespace {

using test::FaultPlan;
using test::runErrorOf;

// Three blocks to read, two to write, a quarter of the records deleted.
const std::string& original() {
    static const std::string bytes = test::sampleFile(340, 4);
    return bytes;
}

std::string joined(const std::vector<std::string>& records) {
    return std::accumulate(records.begin(), records.end(), std::string());
}

// A second name of the file (a hard link) is compressed in place and must keep seeing it.
constexpr const char* kSecondName = "linked.msg";

class CompactionFaultTest : public testing::TestWithParam<bool> {
protected:
    bool linked() const { return GetParam(); }
    std::vector<std::string> namesOfTheFile() const {
        return linked() ? std::vector<std::string>{kMessageFileName, kSecondName}
                        : std::vector<std::string>{kMessageFileName};
    }
    bool isNameOfTheFile(const std::string& name) const {
        const auto names = namesOfTheFile();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    void expectOneFileUnderItsNames() const {
        if (!linked()) return;
        struct stat one {}, other {};
        ASSERT_EQ(::stat(dir.file(kMessageFileName).c_str(), &one), 0);
        ASSERT_EQ(::stat(dir.file(kSecondName).c_str(), &other), 0);
        EXPECT_EQ(one.st_ino, other.st_ino) << "the names lead to two files";
    }

    // Runs the compression with the plan armed once the file is open; returns the error
    // number it ended with (0 for none), or -1 when it was stopped dead.
    int compactWith(FaultPlan plan) {
        for (const std::string& name : dir.names()) std::filesystem::remove(dir.file(name));
        dir.write(kMessageFileName, original());
        if (linked()) ::link(dir.file(kMessageFileName).c_str(), dir.file(kSecondName).c_str());
        test::FaultyFileSystem fs{dir.path()};
        MessageStore store;
        openMessageFile(store, fs);
        armedAt = fs.operations();
        fs.arm(plan);
        try {
            const int number = runErrorOf([&] { compactMessageFile(store, fs); });
            log = fs.log();
            return number;
        } catch (const test::Killed&) {
            log = fs.log();
            return -1;
        }
    }

    int operationsOfACleanRun() {
        EXPECT_EQ(compactWith({}), 0);
        return static_cast<int>(log.size()) - armedAt;
    }

    void expectEveryMessageAtTheNextStartAndANormalExit() {
        PosixFileSystem fs{dir.path()};
        MessageStore store;
        openMessageFile(store, fs);
        EXPECT_EQ(test::liveRecordsOf(joined(test::recordsIn(store))), test::liveRecordsOf(original()));
        // A copy a failing drive kept the run from removing may stay; it is never in the way.
        for (const std::string& name : dir.names()) {
            EXPECT_TRUE(isNameOfTheFile(name) || name.starts_with(std::string(".") + kMessageFileName + "."))
                << name;
        }
        expectOneFileUnderItsNames();
        // That run saves as usual and compresses normally at its exit.
        store.currentDateKey = "December 31, 2099";
        EXPECT_EQ(runErrorOf([&] { saveMessage(store, "after the fault"); }), 0);
        EXPECT_EQ(compactMessageFile(store, fs), Compaction::Done);
        EXPECT_EQ(dir.read(kMessageFileName),
                  test::liveRecordsOf(original()) + test::recordBytes("December 31, 2099", "after the fault"));
        EXPECT_FALSE(dir.exists(kOldMessageFileName));
        expectOneFileUnderItsNames();
    }

    std::string trace(int operation) const {
        const std::size_t at = log.size() - 1;
        return "operation " + std::to_string(operation) + " (last logged: " + (log.empty() ? "" : log[at]) + ")";
    }

    test::TempDirectory dir;
    std::vector<std::string> log;
    int armedAt = 0;
};

TEST_P(CompactionFaultTest, EachOperationFailingLeavesEveryMessage) {
    const int total = operationsOfACleanRun();
    ASSERT_GT(total, 10);
    // The store treats every number alike; the in-place path, with far more operations,
    // runs with two of them.
    const std::vector<int> numbers =
        linked() ? std::vector<int>{err::DeviceIoError, err::DiskFull}
                 : std::vector<int>{err::DeviceIoError, err::DiskFull,     err::BadFileName,
                                    err::DeviceUnavailable, err::DiskNotReady, err::PermissionDenied};
    for (int operation = 1; operation <= total; ++operation) {
        for (const int number : numbers) {
            for (const bool driveGone : {false, true}) {
                const int ended = compactWith({operation, driveGone, number, 0});
                SCOPED_TRACE(trace(operation) + " error " + std::to_string(number) + (driveGone ? " and after" : ""));
                EXPECT_EQ(ended, number);
                if (!driveGone) {
                    // The handler put a complete CAL.MSG back before the error is shown.
                    EXPECT_EQ(test::liveRecordsOf(dir.read(kMessageFileName)), test::liveRecordsOf(original()));
                    // In place, a backup whose removal failed may stay whole beside the file.
                    std::vector<std::string> names = dir.names();
                    if (linked()) std::erase(names, std::string(kOldMessageFileName));
                    EXPECT_EQ(names, namesOfTheFile());
                    expectOneFileUnderItsNames();
                }
                expectEveryMessageAtTheNextStartAndANormalExit();
                if (HasFailure()) return;
            }
        }
    }
}

TEST_P(CompactionFaultTest, StoppedDeadAfterAnyOperationLosesNothing) {
    const int total = operationsOfACleanRun();
    for (int operation = 1; operation < total; ++operation) {
        const int ended = compactWith({0, false, 0, operation});
        SCOPED_TRACE(trace(operation));
        EXPECT_EQ(ended, -1);
        expectEveryMessageAtTheNextStartAndANormalExit();
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, CompactionFaultTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "hardLinked" : "oneName"); });

// A tmpfs far too small for two copies of the file: a real "no space" from the kernel.
class SmallDisk {
public:
    explicit SmallDisk(std::string path) : path_(std::move(path)) {
        ::mkdir(path_.c_str(), 0700);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) reason_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    bool mounted_ = false;
    std::string reason_;
};

TEST(FullDiskTest, NoSpaceDuringTheCopyIsDiskFullAndKeepsTheFile) {
    test::TempDirectory dir;
    const std::string path = dir.file("disk");
    SmallDisk disk(path);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (" << disk.reason() << ")";
    const std::string bytes = test::sampleFile(100, 10);
    PosixFileSystem fs{path};
    {
        auto file = fs.open(kMessageFileName, OpenMode::CreateIfMissing);
        file->writeAt(0, bytes);
    }
    MessageStore store;
    openMessageFile(store, fs);
    EXPECT_EQ(runErrorOf([&] { compactMessageFile(store, fs); }), err::DiskFull);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path), {}), 1) << "files left beside it";
    EXPECT_EQ(joined(test::recordsAtNextStart(path)), bytes);
}

}  // namespace
}  // namespace bm
