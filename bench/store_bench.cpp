// The message store's passes over a full file (32,767 records, 13.7 MB) beside the plain
// system calls that do the same amount of reading or copying.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plain_read.h"
#include "store/message_store.h"

namespace {

// Times a month scan, a failed key search and a compaction of a message file, with a block read
// and a synced copy as yardsticks. All of them share one file, built on first use and kept until
// the process exits. The scan and the search borrow it by renaming it and must give the name back,
// since the other benchmarks open it as "full.msg". Compaction works on a copy, so the shared file
// stays as built.
constexpr int kRecords = 32767;

// A directory holding "full.msg": every tenth record deleted, the rest distinct keys.
struct FullFile {
    std::string dir;
    FullFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindlemark-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::vector<bm::MessageRecord> records;
        // r counts from 1, as does the record number given to writeRecords. The year steps every
        // 336 records: r = 335 falls in 1899, r = 336 gives "March 1, 1900".
        for (int r = 1; r <= kRecords; ++r) {
            records.push_back(r % 10 == 0 ? bm::MessageRecord::deleted()
                                          : bm::MessageRecord::make("March " + std::to_string(r % 28 + 1) + ", " +
                                                                        std::to_string(1899 + r / 336),
                                                                    "Message number " + std::to_string(r)));
        }
        bm::PosixFileSystem fs{dir};
        fs.createExclusive("full.msg")->writeRecords(1, records);
    }
    ~FullFile() { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return dir + "/" + name; }
};

const FullFile& fullFile() {
    static const FullFile file;
    return file;
}

void copyFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buffer(65536);
    for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got) std::abort();
    }
    ::fsync(out);
    ::close(out);
    ::close(in);
}

void plainSequentialRead(benchmark::State& state) {
    const int fd = ::open(fullFile().path("full.msg").c_str(), O_RDONLY);
    std::vector<char> buffer(65520);
    for (auto _ : state) benchmark::DoNotOptimize(bm::bench::readInBlocks(fd, buffer));
    ::close(fd);
}

// A store open on the full file (renamed CAL.MSG in a directory of its own).
struct OpenFull {
    bm::PosixFileSystem fs{fullFile().dir};
    bm::MessageStore store;
    OpenFull() {
        fs.rename("full.msg", bm::kMessageFileName);
        bm::openMessageFile(store, fs);
    }
    // Lets go of the store's open file first, then restores the name that the next user of
    // fullFile() looks for.
    ~OpenFull() {
        store.file.reset();
        fs.rename(bm::kMessageFileName, "full.msg");
    }
};

void scanMonthOfFullFile(benchmark::State& state) {
    OpenFull open;
    for (auto _ : state) {
        // Year 1950 is r / 336 = 51, so the matches lie in records 17136 to 17471, about the
        // middle of the file.
        bm::scanMonth(open.store, 1950, 3);
        benchmark::DoNotOptimize(open.store.dayMarks);
    }
}

void findMessageNotInFullFile(benchmark::State& state) {
    OpenFull open;
    // Each key written is in March, so no record can match and end the search early.
    open.store.currentDateKey = "April 1, 1995";
    for (auto _ : state) {
        benchmark::DoNotOptimize(bm::findMessage(open.store));
    }
}

void plainCopyWithFsync(benchmark::State& state) {
    for (auto _ : state) copyFile(fullFile().path("full.msg"), fullFile().path("copy.msg"));
    std::filesystem::remove(fullFile().path("copy.msg"));
}

void compactFullFile(benchmark::State& state) {
    bm::PosixFileSystem fs{fullFile().dir};
    for (auto _ : state) {
        state.PauseTiming();
        // A new copy each time, as the last compaction has already worked on the old one. Copying
        // and opening stay outside the timing, and copyFile's fsync keeps its unwritten data out
        // of the timed part.
        copyFile(fullFile().path("full.msg"), fullFile().path(bm::kMessageFileName));
        bm::MessageStore store;
        bm::openMessageFile(store, fs);
        state.ResumeTiming();
        bm::compactMessageFile(store, fs);
    }
    std::filesystem::remove(fullFile().path(bm::kMessageFileName));
}

BENCHMARK(plainSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(scanMonthOfFullFile)->Unit(benchmark::kMillisecond);
BENCHMARK(findMessageNotInFullFile)->Unit(benchmark::kMillisecond);
BENCHMARK(plainCopyWithFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(compactFullFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
