// Two runs of the calendar on one directory at once, each in a thread of its own: one is
// stopped before each of its file operations in turn, the other runs meanwhile until it is
// stopped too (before each of its own operations in turn) or ends or waits for the
// directory lock; then the first goes on, then the second. Whatever the interleaving, no
// message is lost and every save a run reported done is in the file.
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <ostream>

#include "message_files.h"
#include "open_store.h"
#include "support/faulty_file_system.h"

namespace bm {
namespace {

using test::recordBytes;

// One calendar run: start-up, a save on a day of its own, the compression at exit.
class CalendarRun {
public:
    CalendarRun(const std::string& directory, std::string day, int stopBefore)
        : fs_(directory), day_(std::move(day)), stopBefore_(stopBefore) {
        fs_.beforeEach([this](int number) {
            if (number != stopBefore_) return;
            std::unique_lock lock(mutex_);
            state_ = State::Stopped;
            changed_.notify_all();
            changed_.wait(lock, [&] { return resumed_; });
        });
    }
    ~CalendarRun() {
        if (thread_.joinable()) thread_.join();
    }

    void start() {
        thread_ = std::thread([this] {
            try {
                MessageStore store;
                openMessageFile(store, fs_);
                store.currentDateKey = day_;
                saveMessage(store, "saved by " + day_);
                saved_ = true;
                compactMessageFile(store, fs_);
            } catch (const RunError& error) {
                error_ = error.number();
            }
            const std::lock_guard lock(mutex_);
            state_ = State::Finished;
            changed_.notify_all();
        });
    }
    // Until this run is stopped, has ended, or waits for the directory lock `other` holds.
    void settle(const CalendarRun& other) {
        std::unique_lock lock(mutex_);
        while (state_ == State::Running &&
               !(fs_.waitingForDirectoryLock() && other.fs_.holdsDirectoryLock())) {
            changed_.wait_for(lock, std::chrono::microseconds(100));
        }
    }
    void resume() {
        const std::lock_guard lock(mutex_);
        resumed_ = true;
        if (state_ == State::Stopped) state_ = State::Running;
        changed_.notify_all();
    }
    void join() { thread_.join(); }

    int operations() const { return fs_.operations(); }
    bool saved() const { return saved_; }
    int error() const { return error_; }
    const std::string& day() const { return day_; }

private:
    enum class State { Running, Stopped, Finished };
    test::FaultyFileSystem fs_;
    std::string day_;
    int stopBefore_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Running;
    bool resumed_ = false;
    bool saved_ = false;
    int error_ = 0;
};

struct Layout {
    const char* name;
    bool messageFile;  // the file is there (else only a backup an interrupted compression left)
};

void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

class TwoRunsTest : public testing::TestWithParam<Layout> {
protected:
    void layOut() {
        for (const std::string& name : dir.names()) std::filesystem::remove(dir.file(name));
        dir.write(GetParam().messageFile ? kMessageFileName : kOldMessageFileName, original);
    }
    int operationsOfOneRun() {
        layOut();
        CalendarRun alone(dir.path(), "May 1, 2000", 0);
        alone.start();
        alone.join();
        EXPECT_EQ(alone.error(), 0);
        return alone.operations();
    }
    void expectNothingLost(const CalendarRun& first, const CalendarRun& second) {
        PosixFileSystem fs{dir.path()};
        MessageStore store;
        openMessageFile(store, fs);
        std::vector<MessageRecord> records;
        store.file->readRecords(1, static_cast<std::size_t>(store.recordCount), records);
        std::string live;
        for (const MessageRecord& record : records) {
            if (record.live()) live.append(record.bytes.data(), kRecordLength);
        }
        std::string expected = test::liveRecordsOf(original);
        for (const CalendarRun* run : {&first, &second}) {
            if (run->saved()) expected += recordBytes(run->day(), "saved by " + run->day());
        }
        // The two saves may stand in either order.
        const std::string swapped = test::liveRecordsOf(original) +
                                    (second.saved() ? recordBytes(second.day(), "saved by " + second.day()) : "") +
                                    (first.saved() ? recordBytes(first.day(), "saved by " + first.day()) : "");
        EXPECT_TRUE(live == expected || live == swapped) << "live records: " << live.size() / 420;
        EXPECT_TRUE(first.saved() || first.error() == err::FileAlreadyOpen) << first.error();
        EXPECT_TRUE(second.saved() || second.error() == err::FileAlreadyOpen) << second.error();
    }

    const std::string original = test::sampleFile(12, 3);
    test::TempDirectory dir;
};

TEST_P(TwoRunsTest, EveryInterleavingLosesNothing) {
    const int total = operationsOfOneRun();
    ASSERT_GT(total, 5);
    for (int first = 1; first <= total; ++first) {
        for (int second = 1; second <= total + 1; ++second) {
            SCOPED_TRACE("first stopped before operation " + std::to_string(first) + ", second before " +
                         std::to_string(second));
            layOut();
            CalendarRun one(dir.path(), "May 1, 2000", first);
            CalendarRun other(dir.path(), "May 2, 2000", second);
            one.start();
            one.settle(other);
            other.start();
            other.settle(one);
            one.resume();
            one.settle(other);
            other.resume();
            one.join();
            other.join();
            expectNothingLost(one, other);
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TwoRunsTest,
                         testing::Values(Layout{"messageFile", true}, Layout{"backupOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
