// list and export over a full message file (32,767 records, one per day from 1 January
// 1899 on), each beside a plain read of the same file in blocks, in the same run; and
// import of 2,000 and of 32,767 days, each new to an empty file.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dated_file.h"
#include "plain_read.h"
#include "calendar/calendar.h"
#include "calendar/calendar_date.h"
#include "commands/commands.h"
#include "store/message_store.h"

namespace {

// Times the commands in process, through bm::runCommand on string streams, so neither starting a
// program nor writing to a terminal counts. The benchmarks share one message file, built at first
// use; import writes its calendar and its own message file into the same folder.
constexpr int kRecords = 32767;

// The static keeps the folder until the program exits, when its destructor removes it.
const bm::bench::DatedFile& fullFile() {
    static const bm::bench::DatedFile file(kRecords, [](int r) {
        // Record 3 gets a second line, records 1 and 2 do not. The space after each hex escape
        // ends it.
        return "Message number " + std::to_string(r) + (r % 3 == 0 ? "\r\nwith a second line, caf\x82 and \xAB cup" : "");
    });
    return file;
}

void plainRead(benchmark::State& state) {
    // Opened once, before the timed loop, as the buffer is.
    const int fd = ::open(fullFile().path.c_str(), O_RDONLY);
    std::vector<char> buffer(65536);
    for (auto _ : state) benchmark::DoNotOptimize(bm::bench::readInBlocks(fd, buffer));
    ::close(fd);
}

void runCommand(benchmark::State& state, const char* name) {
    std::istringstream in;
    std::size_t printed = 0;
    for (auto _ : state) {
        // New streams for each run, or the output would pile up and bytes_out would count more
        // than one run.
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

// A .ics file of `days` all-day events, one a day from 1 January 1899 on.
std::string eventsFile(const std::string& dir, int days) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
    bm::CalendarDate day{1899, 1, 1};
    for (int n = 1; n <= days; ++n, day = bm::nextDay(day)) {
        const std::string start = bm::isoDateText(day);
        // The pieces of the date leave out its hyphens: 1899-01-01 becomes 18990101. The UID
        // carries n, so no two events share one.
        text += "BEGIN:VEVENT\r\nUID:" + std::to_string(n) + "@bench\r\nDTSTAMP:20261231T120000Z\r\n"
                "DTSTART;VALUE=DATE:" + start.substr(0, 4) + start.substr(5, 2) + start.substr(8, 2) +
                "\r\nSUMMARY:Event number " + std::to_string(n) + "\r\nDESCRIPTION:with a second line\r\n"
                "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    const std::string path = dir + "/days-" + std::to_string(days) + ".ics";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // import reads it. Binary mode leaves the CR LF pairs as they are.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void importNewDays(benchmark::State& state) {
    const std::string dir = fullFile().dir;
    const std::string ics = eventsFile(dir, static_cast<int>(state.range(0)));
    const std::string messages = dir + "/IMPORT.MSG";
    std::istringstream in;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later iterations would import into a file that already holds these days.
        // Removing a file that is not there is no error.
        std::filesystem::remove(messages);
        state.ResumeTiming();
        std::ostringstream out;
        std::ostringstream err;
        bm::CommandRun run{in, out, err, messages, {2026, 12, 31}, 1798718400};
        if (bm::runCommand(run, bm::Command{"import", {ics}, false, false, false}) != 0) state.SkipWithError("failed");
    }
    // The size is that of the last import's file, so it must be read before the removal below.
    state.counters["records"] = static_cast<double>(std::filesystem::file_size(messages) / bm::kRecordLength);
    std::filesystem::remove(messages);
}

BENCHMARK(plainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(listAll)->Unit(benchmark::kMillisecond);
BENCHMARK(exportAll)->Unit(benchmark::kMillisecond);
BENCHMARK(importNewDays)->Arg(2000)->Unit(benchmark::kMillisecond);
// Exactly one import is timed; the library does not choose a count.
BENCHMARK(importNewDays)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
