// list and export over a full message file (32,767 records, one per day from 1 January
// 1899 on), each beside a plain read of the same file in blocks, in the same run.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "plain_read.h"
#include "shell/calendar.h"
#include "shell/calendar_date.h"
#include "shell/commands/commands.h"
#include "store/message_store.h"

namespace {

constexpr int kRecords = 32767;

struct FullFile {
    std::string dir;
    std::string path;
    FullFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindlemark-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        path = dir + "/" + bm::kMessageFileName;
        std::vector<bm::MessageRecord> records;
        bm::CalendarDate day{1899, 1, 1};
        for (int r = 1; r <= kRecords; ++r, day = bm::nextDay(day)) {
            const std::string text = "Message number " + std::to_string(r) +
                                     (r % 3 == 0 ? "\r\nwith a second line, caf\x82 and \xAB cup" : "");
            records.push_back(bm::MessageRecord::make(bm::dateKeyOf(day), text));
        }
        bm::PosixFileSystem fs{dir};
        fs.open(bm::kMessageFileName, bm::OpenMode::CreateIfMissing)->writeRecords(1, records);
    }
    ~FullFile() { std::filesystem::remove_all(dir); }
};

const FullFile& fullFile() {
    static const FullFile file;
    return file;
}

void plainRead(benchmark::State& state) {
    const int fd = ::open(fullFile().path.c_str(), O_RDONLY);
    std::vector<char> buffer(65536);
    for (auto _ : state) benchmark::DoNotOptimize(bm::bench::readInBlocks(fd, buffer));
    ::close(fd);
}

void runCommand(benchmark::State& state, const char* name) {
    std::istringstream in;
    std::size_t printed = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        bm::CommandRun run{in, out, err, fullFile().path, {2026, 12, 31}, 1798718400};
        if (bm::runCommand(run, bm::Command{name, {}, false, false, false}) != 0) state.SkipWithError("failed");
        printed = out.view().size();
    }
    state.counters["bytes_out"] = static_cast<double>(printed);
}

void listAll(benchmark::State& state) { runCommand(state, "list"); }
void exportAll(benchmark::State& state) { runCommand(state, "export"); }

BENCHMARK(plainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(listAll)->Unit(benchmark::kMillisecond);
BENCHMARK(exportAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
