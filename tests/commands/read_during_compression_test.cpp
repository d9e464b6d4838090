// Reading commands while another run compresses the message file: at every step of the
// compression that touches the directory, show and list find the whole file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "store/message_files.h"
#include "store/message_store.h"

namespace bm::test {
namespace {

// The files of a directory, with a probe run before and after every operation on names,
// as another program reading the directory at that instant would.
class ProbedFileSystem final : public FileSystem {
public:
    // The probe is called from inside the operations on names, so whatever it captures by
    // reference must live as long as this object.
    ProbedFileSystem(const std::string& directory, std::function<void(const std::string&)> probe)
        : disk_(directory), probe_(std::move(probe)) {}

    // The result leaves through a captured variable, since probed() takes an operation that
    // returns nothing.
    std::unique_ptr<RecordFile> open(std::string_view name, OpenMode mode) override {
        std::unique_ptr<RecordFile> file;
        probed("open " + std::string(name), [&] { file = disk_.open(name, mode); });
        return file;
    }
    std::unique_ptr<RecordFile> createExclusive(std::string_view name) override {
        std::unique_ptr<RecordFile> file;
        probed("create " + std::string(name), [&] { file = disk_.createExclusive(name); });
        return file;
    }
    // Forwarded without a probe, as are the directory's sync and locks, the watch and the drive
    // below: these leave no entry in `operations`.
    std::optional<FileStatus> statusOf(std::string_view name) override { return disk_.statusOf(name); }
    void rename(std::string_view from, std::string_view to) override {
        probed("rename " + std::string(from) + " " + std::string(to), [&] { disk_.rename(from, to); });
    }
    void renameExclusive(std::string_view from, std::string_view to) override {
        probed("rename exclusive " + std::string(from) + " " + std::string(to),
               [&] { disk_.renameExclusive(from, to); });
    }
    void remove(std::string_view name) override {
        probed("remove " + std::string(name), [&] { disk_.remove(name); });
    }
    void syncDirectory() override { disk_.syncDirectory(); }
    void lockDirectory() override { disk_.lockDirectory(); }
    void unlockDirectory() noexcept override { disk_.unlockDirectory(); }
    std::unique_ptr<FileWatch> watch(std::string_view name) override { return disk_.watch(name); }
    std::string currentDrive() override { return disk_.currentDrive(); }

    // What was done, in order. An operation that throws leaves no entry, though its "before" probe
    // has already run.
    std::vector<std::string> operations;

private:
    // Runs the probe, the operation and the probe again, so one completed operation gives two
    // probes. The label tells a failed expectation which step it belongs to and on which side of
    // it.
    void probed(const std::string& what, const std::function<void()>& operation) {
        probe_("before " + what);
        operation();
        operations.push_back(what);
        probe_("after " + what);
    }

    PosixFileSystem disk_;
    std::function<void(const std::string&)> probe_;
};

// The record looked for is the last in the file, so a file cut short at any step would lose it
// first. The commands run inside the probe, in the middle of the compression, not after it.
TEST(ReadDuringCompression, ShowAndListFindTheWholeFileAtEveryStep) {
    CommandHarness harness;
    const std::string last = recordBytes("December 31, 2026", "The last record of the file");
    const std::string bytes = sampleFile(40, 3) + last;
    harness.writeFile(bytes);
    // Taken before the compression starts; each later listing must equal it, so the compression
    // may not change what list prints at any point.
    const std::string listed = harness.run({"list"}).out;
    ASSERT_EQ(harness.run({"show", "2026-12-31"}).out, "The last record of the file\n");

    int probes = 0;
    ProbedFileSystem fs(harness.dir.path(), [&](const std::string& when) {
        ++probes;
        const Outcome shown = harness.run({"show", "2026-12-31"});
        EXPECT_EQ(shown.status, 0) << when << ": " << shown.err;
        EXPECT_EQ(shown.out, "The last record of the file\n") << when;
        EXPECT_EQ(harness.run({"list"}).out, listed) << when;
    });
    MessageStore store;
    // The store is opened through the probed files too, so the names touched while opening count
    // among the probes.
    openMessageFile(store, fs);
    compactMessageFile(store, fs);

    // Six probes are three operations, each seen before and after. Without this bound the test
    // would pass if the compression never went through the probed calls.
    EXPECT_GE(probes, 6) << ::testing::PrintToString(fs.operations);
    // The compression must also have done its work: the file now holds just the live records of
    // the bytes written at first.
    EXPECT_EQ(harness.fileBytes(), liveRecordsOf(bytes));
}

}  // namespace
}  // namespace bm::test
